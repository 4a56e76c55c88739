// The editor window's controls and menus in their design states.

#include "EditorPictures.h"
#include "TeamSetup.h"
#include "TeamSetupDesign.h"
#include "forms/Designed.h"
#include "forms/Discard.h"
#include "forms/Fonts.h"
#include "forms/MenuBar.h"
#include "forms/Twips.h"

namespace {

constexpr double kDesignWidth = 9915;
constexpr double kDesignHeight = 7950;

forms::CommandButton* makeImageButton(QWidget& parent, const char* name, const forms::TwipRect& place,
                                      const QPixmap& picture, const std::string& tooltip) {
  auto* button = new forms::CommandButton(&parent);
  button->setObjectName(QString::fromLatin1(name));
  button->picture(picture);
  button->setToolTip(QString::fromStdString(tooltip));
  button->setEnabled(false);
  forms::setGeometry(*button, place);
  return button;
}

forms::TextBox* makeTextBox(QWidget& parent, const char* name, const forms::TwipRect& place, bool multiLine,
                            const std::string& tooltip) {
  auto* box = forms::designed(new forms::TextBox(&parent, multiLine), name, place);
  box->setToolTip(QString::fromStdString(tooltip));
  return box;
}

QAction* separator(QMenu& menu, bool visible) {
  QAction* s = menu.addSeparator();
  s->setVisible(visible);
  return s;
}

}  // namespace

namespace teamsetup_design {

forms::Label* makeLabel(QWidget& parent, const char* name, const std::string& caption, const forms::TwipRect& place,
                        bool bold, const std::string& tooltip) {
  auto* label = new forms::Label(&parent, caption);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(forms::designFont("MS Sans Serif", 8.25, bold));
  label->setToolTip(QString::fromStdString(tooltip));
  if (place.width > 0) {
    forms::setGeometry(*label, place);
  } else {
    forms::setGeometry(*label, {place.left, place.top, 0, 0});
    label->autoSize(true);
  }
  return label;
}

forms::PictureBox* makePanel(QWidget& parent, const char* name, const forms::TwipRect& place, forms::Colour back) {
  auto* panel = new forms::PictureBox(&parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->BackColor(back);
  forms::setGeometry(*panel, place);
  panel->drawing().Cls();
  return panel;
}

}  // namespace teamsetup_design

using teamsetup_design::makeLabel;
using teamsetup_design::makePanel;

void TeamSetup::designWindow() {
  discardWindow();
  setWindowTitle(QStringLiteral("Mannschaftstaktik"));
  client().setFont(forms::designFont("MS Sans Serif", 8.25));
  designLeftColumn();
  designMiddleColumn();
  designButtons();
  designDistances();
  designTakers();
  sbrStatus = new forms::StatusBar(&client());
  sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
  sbrStatus->text("Bereit.");
  designMenus();
  forms::setClientSize(*this, kDesignWidth, kDesignHeight);
  connectHandlers();
  designFresh_ = true;
}

// The arrays own their elements, which are children of the panels: they go first. Everything is discarded, not
// deleted, so that the window may be made afresh from inside an event of one of its controls.
void TeamSetup::discardWindow() {
  for (auto* array : {&LabelSubstPlayer, &FitnessSubstLabel, &TeamSkillSubstLabel, &OffensiveSubstLabel,
                      &BallControlSubstLabel, &DefensiveSubstLabel, &GoalieSubstLabel})
    array->reset();
  NumberIcon.reset();
  for (auto* lines : {&linBallX, &linBallY, &linPlayerX, &linPlayerY}) lines->reset();
  for (QWidget* w : client().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) forms::discard(*w);
  for (auto* item : {&MenuSetup, &MenuSetupCreate, &MenuInternet, &MenuInternetDownload, &MenuInternetUpload,
                     &MenuFile, &MenuFileLoad, &MenuFileSave, &MenuExit, &MenuEdit, &MenuCopy, &MenuPaste,
                     &MenuPasteSpecial, &MenuPasteSelektive, &MenuPasteForAllBallPos, &MenuEditExtFunc,
                     &MenuEditMirrorBallPos, &MenuEditMirrorToLeft, &MenuEditOffAsDef, &MenuEditDefAsOff, &MenuPlayer,
                     &MenuPlayerChangeNumber, &MenuHelp, &MenuInfo})
    item->reset();
  MenuPlayerMenu.reset();
}

void TeamSetup::designLeftColumn() {
  QWidget& c = client();
  lblMasterData = makeLabel(c, "lblMasterData", "Stammdaten:", {120, 120, 0, 0}, true);
  lblSetupName = makeLabel(c, "lblSetupName", "Taktikname:", {120, 480, 0, 0});
  txtSetupName = makeTextBox(c, "txtSetupName", {1560, 480, 3015, 285}, false,
                             "Aussagekräftiger Name für diese Taktik");
  lblSetupDescription = makeLabel(c, "lblSetupDescription", "Beschreibung:", {120, 840, 0, 0});
  txtSetupDescription = makeTextBox(c, "txtSetupDescription", {1560, 840, 3015, 1245}, true,
                                    "Detaillierte Beschreibung der Taktik");
  lblDefaultLineUp = makeLabel(c, "lblDefaultLineUp", "Standardaufstellung:", {120, 2160, 0, 0}, true,
                               "Spieler die standardmäßig für diese Taktik eingesetzt werden");
  picPlayers = makePanel(c, "picPlayers", {120, 2400, 4455, 2655}, forms::rgb(0, 128, 0));
  lblSubstitutes = makeLabel(c, "lblSubstitutes", "Ersatzspieler mit der Maus in die Aufstellung ziehen:",
                             {120, 5160, 4455, 255});
  picSubstitutes = makePanel(c, "picSubstitutes", {120, 5400, 4455, 2175}, forms::rgb(0, 128, 0));
  designPositionRows();
  designBenchRows();
  designDragLabel();
}

void TeamSetup::designMiddleColumn() {
  QWidget& c = client();
  lblTacticalSettings = makeLabel(c, "lblTacticalSettings", "Taktische Einstellungen:", {4920, 120, 0, 0}, true);
  fmePossession = new forms::Frame(&c, "Ballbesitz");
  fmePossession->setObjectName(QStringLiteral("fmePossession"));
  fmePossession->setToolTip(
      QStringLiteral("Umschalten zwischen der Formation für eigenen oder gegnerischen Ballbesitz"));
  forms::setGeometry(*fmePossession, {4920, 480, 1215, 855});
  optSelfPoss = new forms::OptionButton(fmePossession, "Selbst");
  optSelfPoss->setObjectName(QStringLiteral("optSelfPoss"));
  forms::setGeometry(*optSelfPoss, {120, 240, 975, 315});
  optSelfPoss->value(true);
  optOppPoss = new forms::OptionButton(fmePossession, "Gegner");
  optOppPoss->setObjectName(QStringLiteral("optOppPoss"));
  forms::setGeometry(*optOppPoss, {120, 480, 975, 315});

  fmeFormation = new forms::Frame(&c, "Formation bearbeiten");
  fmeFormation->setObjectName(QStringLiteral("fmeFormation"));
  fmeFormation->setToolTip(QStringLiteral("Funktionen für die Bearbeitung der Formation"));
  forms::setGeometry(*fmeFormation, {4920, 1440, 3015, 735});
  QWidget& f = *fmeFormation;
  btnCopy = makeImageButton(f, "btnCopy", {120, 240, 375, 375}, CopyPicture(),
                            "aktuell angezeigte Formation in den Zwischenspeicher kopieren");
  btnPaste = makeImageButton(f, "btnPaste", {480, 240, 375, 375}, PastePicture(),
                             "Formation aus dem Zwischenspeicher übernehmen");
  btnPasteSpecial = makeImageButton(f, "btnPasteSpecial", {840, 240, 135, 375}, DropDownPicture(),
                                    "Formation aus dem Zwischenspeicher übernehmen");
  btnExtFunc = makeImageButton(f, "btnExtFunc", {1080, 240, 375, 375}, ExtFuncPicture(), "Erweiterte Funktionen...");
  comRestoreOriginal =
      makeImageButton(f, "comRestoreOriginal", {2520, 240, 375, 375}, RestorePicture(),
                      "Formationen und Spieler auf den zuletzt gespeicherten Stand zurück setzen");
  designPitch();
}

void TeamSetup::designButtons() {
  QWidget& c = client();
  ComOK = new forms::CommandButton(&c, "OK");
  ComOK->setObjectName(QStringLiteral("ComOK"));
  forms::setGeometry(*ComOK, {8520, 120, 1215, 495});
  ComCancel = new forms::CommandButton(&c, "Abbrechen");
  ComCancel->setObjectName(QStringLiteral("ComCancel"));
  forms::setGeometry(*ComCancel, {8520, 720, 1215, 495});
  defaultButton(ComOK);
  cancelButton(ComCancel);
}

void TeamSetup::designMenus() {
  auto* bar = new forms::MenuBar;
  setMenuBar(bar);  // the menu bar of the last opening goes with its menus
  designSetupMenu();
  designEditMenu();
  MenuPlayerMenu = std::make_unique<QMenu>(QStringLiteral("Spieler"));
  MenuPlayer = std::make_unique<forms::MenuItem>(*MenuPlayerMenu);
  MenuPlayerChangeNumber = std::make_unique<forms::MenuItem>(*MenuPlayerMenu, "&Nummer ändern");
  MenuHelpMenu = bar->addMenu(QStringLiteral("?"));
  MenuHelp = std::make_unique<forms::MenuItem>(*MenuHelpMenu);
  MenuInfo = std::make_unique<forms::MenuItem>(*MenuHelpMenu, "Info");
  MenuHelpSep = separator(*MenuHelpMenu, false);
}

void TeamSetup::designSetupMenu() {
  MenuSetupMenu = menuBar()->addMenu(QStringLiteral("&Taktik"));
  MenuSetup = std::make_unique<forms::MenuItem>(*MenuSetupMenu);
  MenuSetupCreate = std::make_unique<forms::MenuItem>(*MenuSetupMenu, "&Neu", QKeySequence("Ctrl+N"));
  MenuSetupCreate->visible(false);
  MenuSetupSep1 = separator(*MenuSetupMenu, false);
  MenuInternetMenu = MenuSetupMenu->addMenu(QStringLiteral("&Internet"));
  MenuInternet = std::make_unique<forms::MenuItem>(*MenuInternetMenu);
  MenuInternet->visible(false);
  MenuInternetDownload =
      std::make_unique<forms::MenuItem>(*MenuInternetMenu, "Aufstellung he&runterladen", QKeySequence("Ctrl+D"));
  MenuInternetUpload =
      std::make_unique<forms::MenuItem>(*MenuInternetMenu, "Aufstellung &hochladen", QKeySequence("Ctrl+U"));
  MenuInternetUpload->enabled(false);
  MenuSetupSep2 = separator(*MenuSetupMenu, false);
  MenuFileMenu = MenuSetupMenu->addMenu(QStringLiteral("&Datei"));
  MenuFile = std::make_unique<forms::MenuItem>(*MenuFileMenu);
  MenuFileLoad = std::make_unique<forms::MenuItem>(*MenuFileMenu, "&Laden", QKeySequence("Ctrl+L"));
  MenuFileSave = std::make_unique<forms::MenuItem>(*MenuFileMenu, "&Speichern", QKeySequence("Ctrl+S"));
  MenuFileSave->enabled(false);
  MenuSetupSep3 = separator(*MenuSetupMenu, true);
  MenuExit = std::make_unique<forms::MenuItem>(*MenuSetupMenu, "Be&enden", QKeySequence("Ctrl+X"));
}

void TeamSetup::designEditMenu() {
  MenuEditMenu = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  MenuEdit = std::make_unique<forms::MenuItem>(*MenuEditMenu);
  MenuCopy = std::make_unique<forms::MenuItem>(*MenuEditMenu, "&Kopieren", QKeySequence("Ctrl+C"));
  MenuPaste = std::make_unique<forms::MenuItem>(*MenuEditMenu, "E&infügen", QKeySequence("Ctrl+V"));
  MenuEditMenu->addSeparator();
  MenuEditPasteExtMenu = MenuEditMenu->addMenu(QStringLiteral("Er&weitertes Einfügen"));
  MenuPasteSpecial = std::make_unique<forms::MenuItem>(*MenuEditPasteExtMenu);
  MenuPasteSelektive = std::make_unique<forms::MenuItem>(*MenuEditPasteExtMenu, "&Selektives Einfügen");
  MenuPasteForAllBallPos = std::make_unique<forms::MenuItem>(*MenuEditPasteExtMenu, "für &alle Ballpositionen einfügen");
  MenuEditExtFuncMenu = MenuEditMenu->addMenu(QStringLiteral("Erweiterte &Funktionen"));
  MenuEditExtFunc = std::make_unique<forms::MenuItem>(*MenuEditExtFuncMenu);
  MenuEditMirrorBallPos =
      std::make_unique<forms::MenuItem>(*MenuEditExtFuncMenu, "Aktuelle Ball-&Position spiegeln", QKeySequence("Ctrl+M"));
  MenuEditMirrorToLeft = std::make_unique<forms::MenuItem>(*MenuEditExtFuncMenu, "");
  MenuEditExtFuncMenu->addSeparator();
  MenuEditOffAsDef = std::make_unique<forms::MenuItem>(*MenuEditExtFuncMenu, "Defensiv nach &Offensiv kopieren");
  MenuEditDefAsOff = std::make_unique<forms::MenuItem>(*MenuEditExtFuncMenu, "Offensiv nach &Defensiv kopieren");
  // The two special pastes are always enabled, reachable once their submenu is.
  for (auto* item : {MenuCopy.get(), MenuPaste.get(), MenuPasteSpecial.get(), MenuEditExtFunc.get()})
    item->enabled(false);
}
