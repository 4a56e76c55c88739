/*
 * Builds the viewer's main window and handles its life from loading to closing, with layout, keys
 * and caption in between. The constructor creates controls, player figures and menus and connects
 * their events last. When the window loads, the view and angle are set before a preset recording
 * is read, so that its first drawing already uses them. InitMatchData then takes over the pitch
 * size, which stays 0 until then and keeps formResize from drawing. Layout works in the
 * coordinates of the current drawing, whose axes may run backwards, so the arranging methods use
 * signs and absolute values throughout.
 */
#include "MatchViewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <cmath>

#include "Figures.h"
#include "Presentation.h"
#include "ShowError.h"
#include "ViewerInfo.h"
#include "forms/Fonts.h"
#include "forms/MenuBar.h"
#include "forms/Twips.h"
#include "frmAppInfo.h"
#include "runtime/Convert.h"

namespace {

// The designed inner size in twips, 1440 to the inch: at 15 twips a pixel this is 735 x 296
// pixels.
constexpr double kDesignWidth = 11025;
constexpr double kDesignHeight = 4440;

// Gives -1, 0 or 1. The layout methods multiply sizes by it to step along an axis in the direction
// it runs, as a drawing may set a scale that grows upwards or to the left.
int sign(double v) { return (v > 0) - (v < 0); }

// A label as the window's labels are: transparent with white text.
forms::Label* makeLabel(QWidget& parent, const char* name, const std::string& caption, const forms::TwipRect& place,
                        const QFont& font) {
  // The parent widget owns the label, so the plain pointers kept in the window are not deleted by
  // hand.
  auto* label = new forms::Label(&parent, caption);
  label->setObjectName(QString::fromLatin1(name));
  label->foreColor(Qt::white);
  label->setFont(font);
  forms::setGeometry(*label, place);
  return label;
}

forms::Slider* makeSlider(QWidget& parent, const char* name, const forms::TwipRect& place, int min, int max, int value,
                          int tickFrequency, int smallChange, int largeChange) {
  auto* slider = new forms::Slider(&parent);
  slider->setObjectName(QString::fromLatin1(name));
  // The range goes in before the value, because a Qt slider clamps a value to the range in force
  // at that moment.
  slider->setRange(min, max);
  slider->setValue(value);
  slider->tickFrequency(tickFrequency);
  slider->smallChange(smallChange);
  slider->largeChange(largeChange);
  forms::setGeometry(*slider, place);
  return slider;
}

// Input that moves a slider's thumb: its keys, the mouse on it, the wheel.
bool movesThumb(const QEvent& e) {
  // Anything not listed, such as painting, focus changes or the Tab key, yields false and so still
  // reaches the slider when eventFilter asks.
  switch (e.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
      return true;
    case QEvent::KeyPress:
      switch (static_cast<const QKeyEvent&>(e).key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

}  // namespace

// The picture box is handed to the base class as the client widget, and surface_ is the same
// object read back through client(), which is why the static_cast holds.
MatchViewer::MatchViewer()
    : forms::Form(nullptr, new forms::PictureBox), surface_(static_cast<forms::PictureBox*>(&client())) {
  setObjectName(QStringLiteral("MatchViewer"));
  setWindowTitle(QStringLiteral("Fulvanto - Spielfeld"));
  setWindowIcon(ProgramIcon());
  keyPreview(true);
  // The order matters: designPlayerControls raises labels that designControls created,
  // connectHandlers dereferences controls and menu items, and the size set below needs the
  // finished menu bar's height.
  designControls();
  designPlayerControls();
  designMenus();
  connectHandlers();
  // The designed size is that of the inner area, below the menu bar.
  forms::setClientSize(*this, kDesignWidth, kDesignHeight + forms::toTwips(menuBar()->sizeHint().height()));
  forms::setLeft(*this, 60);
  forms::setTop(*this, 1635);
  surface_->followSize(true);
  surface_->BackColor(forms::rgb(0, 128, 0));
  surface_->drawing().Cls();
}

MatchViewer::~MatchViewer() = default;

// Places are given as left, top, width and height in twips. Controls that are needed only at times
// start hidden.
void MatchViewer::designControls() {
  QWidget& c = client();
  const QFont bold = forms::designFont("MS Sans Serif", 8.25, true);
  MatchSliderLabel = makeLabel(c, "MatchSliderLabel", "Spielfortschritt:", {0, 0, 1335, 255}, bold);
  MatchSlider = makeSlider(c, "MatchSlider", {1320, 0, 6015, 255}, 0, 100, 0, 10, 1, 5);
  Label1 = makeLabel(c, "Label1", "Spielgeschw.:", {0, 250, 1335, 255}, bold);
  lblGameSpeed = makeLabel(c, "lblGameSpeed", "x 1", {1320, 255, 495, 255}, bold);
  sldGameSpeed = makeSlider(c, "sldGameSpeed", {1800, 270, 975, 225}, -3, 4, 0, 1, 1, 1);
  AlphaLabel = makeLabel(c, "AlphaLabel", "Winkel:", {8160, 0, 735, 255}, bold);
  // The value is the view angle in degrees, from 0 to 60, which AlphaSlider_Click turns into
  // radians.
  AlphaSlider = makeSlider(c, "AlphaSlider", {9000, 0, 2655, 255}, 0, 60, 17, 5, 1, 5);
  PauseEnabled = new forms::CheckBox(&c, QStringLiteral("Pause"));
  PauseEnabled->setObjectName(QStringLiteral("PauseEnabled"));
  forms::setGeometry(*PauseEnabled, {8160, 240, 855, 195});
  // The box is hidden, yet its value holds the pause state that formKeyPress toggles.
  PauseEnabled->hide();
  PauseLabel = makeLabel(c, "PauseLabel", "Pause", {0, 360, 0, 0}, forms::designFont("Tahoma", 36, true));
  PauseLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  PauseLabel->autoSize(true);
  PauseLabel->hide();
  ReplayLabel = makeLabel(c, "ReplayLabel", "R", {13440, 120, 495, 735}, forms::designFont("Tahoma", 24, true));
  ReplayLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  ReplayLabel->hide();
  lblMatchComment = makeLabel(c, "lblMatchComment", "kein Match geladen", {30, 4200, 3615, 255}, bold);
  LoadingLabel = makeLabel(c, "LoadingLabel", "Loading match...", {0, 2760, 1695, 255}, bold);
  LoadingLabel->hide();
  // Shares its place with LoadingLabel, so the two are not meant to be visible together; the
  // progress bar starts at 1680, right beside them.
  UnloadObjProgressLabel = makeLabel(c, "UnloadObjProgressLabel", "Unloading match...", {0, 2760, 1695, 255}, bold);
  UnloadObjProgressLabel->hide();
  ProgressBar = new forms::ProgressBar(&c);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  forms::setGeometry(*ProgressBar, {1680, 2760, 6015, 255});
  ProgressBar->hide();
}

// A MenuItem made from a menu without a text stands for the menu itself, so disabling
// MenuNavigation below disables the whole navigation menu.
void MatchViewer::designMenus() {
  setMenuBar(new forms::MenuBar);
  MenuMatchViewerMenu = menuBar()->addMenu(QStringLiteral("MatchViewer"));
  MenuMatchViewer = std::make_unique<forms::MenuItem>(*MenuMatchViewerMenu);
  MenuLoadMatch = std::make_unique<forms::MenuItem>(*MenuMatchViewerMenu, "Load match", QKeySequence("Ctrl+L"));
  MenuMatchViewerMenu->addSeparator();
  MenuExit = std::make_unique<forms::MenuItem>(*MenuMatchViewerMenu, "Exit", QKeySequence("Ctrl+X"));

  MenuViewMenu = menuBar()->addMenu(QStringLiteral("View"));
  MenuView = std::make_unique<forms::MenuItem>(*MenuViewMenu);
  MenuViewStats = std::make_unique<forms::MenuItem>(*MenuViewMenu, "Match Statistics", QKeySequence(Qt::Key_F2));
  MenuViewMenu->addSeparator();
  MenuViewStrategic = std::make_unique<forms::MenuItem>(*MenuViewMenu, "Strategic", QKeySequence(Qt::Key_F3));
  // Matches the unchecked Pseudo-3D item, from which formLoad picks the first view.
  MenuViewStrategic->checked(true);
  MenuViewPseudo3D = std::make_unique<forms::MenuItem>(*MenuViewMenu, "Pseudo-3D", QKeySequence(Qt::Key_F4));
  MenuViewMenu->addSeparator();
  MenuViewPlayerNames =
      std::make_unique<forms::MenuItem>(*MenuViewMenu, "Spielernamen anzeigen", QKeySequence(Qt::Key_F5));
  MenuViewPlayerNames->checked(true);

  MenuNavigationMenu = menuBar()->addMenu(QStringLiteral("Navigation"));
  MenuNavigation = std::make_unique<forms::MenuItem>(*MenuNavigationMenu);
  MenuPauseMatch = std::make_unique<forms::MenuItem>(*MenuNavigationMenu, "Pause", QKeySequence(Qt::Key_F12));
  MenuNavigationMenu->addSeparator();
  NavPointMenu = std::make_unique<forms::MenuItemArray>(*MenuNavigationMenu, "Start of match");
  NavPointMenu->item(0).enabled(false);
  MenuNavigation->enabled(false);

  MenuHelpMenu = menuBar()->addMenu(QStringLiteral("?"));
  MenuHelp = std::make_unique<forms::MenuItem>(*MenuHelpMenu);
  MenuInfo = std::make_unique<forms::MenuItem>(*MenuHelpMenu, "Info");
}

// Fills one set of figures per squad and creates 22 controls of each kind, hidden until a match
// uses them. Index 13, for example, is 11 * 1 + 2, the third player of squad 1.
void MatchViewer::designPlayerControls() {
  QWidget& c = client();
  for (int s = 0; s < 2; ++s) {
    // The figures are drawn once here, so that playback only has to choose among finished
    // pictures.
    ImgRunningRight[s] = RunningFigure(KitOf(s, false), false);
    ImgRunningLeft[s] = RunningFigure(KitOf(s, false), true);
    ImgGoalieRunningRight[s] = RunningFigure(KitOf(s, true), false);
    ImgGoalieRunningLeft[s] = RunningFigure(KitOf(s, true), true);
    ImgProne[s] = ProneFigure(KitOf(s, false));
    ImgGoalieProne[s] = ProneFigure(KitOf(s, true));
  }
  for (int i = 0; i < kPlayerControls; ++i) {
    shpPlayer[i] = new forms::Shape(&c);
    shpPlayer[i]->setObjectName(QStringLiteral("shpPlayer%1").arg(i));
    shpPlayer[i]->fillColor(i < 11 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    shpPlayer[i]->hide();
    PlrIcon[i] = new forms::Picture(&c);
    PlrIcon[i]->setObjectName(QStringLiteral("PlrIcon%1").arg(i));
    // The size of a running figure; a prone one is 35 x 25.
    PlrIcon[i]->resize(25, 35);
    PlrIcon[i]->hide();
  }
  // Makes the name label for one index. The array receives label 0 ready made and this function
  // for creating others. Each label has both a unique_ptr and a Qt parent, which works because the
  // window's members are destroyed before its child widgets and a deleted child leaves its parent.
  auto makeName = [&c](int index) {
    auto label = std::make_unique<forms::Label>(&c, "lblPlayerName");
    label->setObjectName(QStringLiteral("lblPlayerName%1").arg(index));
    label->foreColor(Qt::white);
    label->setFont(forms::designFont("MS Sans Serif", 8.25));
    label->autoSize(true);
    label->hide();
    return label;
  };
  lblPlayerName = std::make_unique<forms::ControlArray<forms::Label>>(makeName(0), makeName);
  shpBallShadow = new forms::Shape(&c);
  shpBallShadow->setObjectName(QStringLiteral("shpBallShadow"));
  shpBallShadow->fillColor(Qt::black);
  shpBallShadow->resize(5, 5);
  shpBallShadow->hide();
  BallShadowIcon = new forms::Picture(&c);
  BallShadowIcon->setObjectName(QStringLiteral("BallShadowIcon"));
  BallShadowIcon->picture(BallShadowPicture());
  BallShadowIcon->hide();
  BallIcon = new forms::Picture(&c);
  BallIcon->setObjectName(QStringLiteral("BallIcon"));
  BallIcon->picture(BallPicture());
  BallIcon->hide();
  // Labels and sliders lie above the players and the ball.
  for (QWidget* w : {static_cast<QWidget*>(lblMatchComment), static_cast<QWidget*>(LoadingLabel),
                     static_cast<QWidget*>(UnloadObjProgressLabel), static_cast<QWidget*>(ProgressBar),
                     static_cast<QWidget*>(PauseLabel), static_cast<QWidget*>(ReplayLabel)})
    w->raise();
}

// The handlers capture this and use the controls directly, so every control and menu item has to
// exist by now.
void MatchViewer::connectHandlers() {
  GameTick.Timer.connect([this] { GameTick_Timer(); });
  sldGameSpeed->Scroll.connect([this] { sldGameSpeed_Scroll(); });
  PauseEnabled->Click.connect([this] { PauseEnabled_Click(); });
  MenuPauseMatch->Click.connect([this] { MenuPauseMatch_Click(); });
  MatchSlider->Scroll.connect([this] { MatchSlider_Scroll(); });
  MatchSlider->Change.connect([this] { MatchSlider_Change(); });
  // The thumb held from its press to its release: the ticks between two moves of the pointer leave it there.
  QObject::connect(MatchSlider, &QAbstractSlider::sliderPressed, this, [this] { SliderScrolling = true; });
  QObject::connect(MatchSlider, &QAbstractSlider::sliderReleased, this, [this] { SliderScrolling = false; });
  NavPointMenu->Click.connect([this](int index) { NavPointMenu_Click(index); });
  MenuView->Click.connect([this] { MenuView_Click(); });
  MenuViewStats->Click.connect([this] { MenuViewStats_Click(); });
  MenuViewPlayerNames->Click.connect([this] { MenuViewPlayerNames_Click(); });
  // Passes the menu item as a plain pointer; the window keeps the ownership.
  Stats.attachViewer(this, MenuViewStats.get());
  MenuViewStrategic->Click.connect([this] { MenuViewStrategic_Click(); });
  MenuViewPseudo3D->Click.connect([this] { MenuViewPseudo3D_Click(); });
  // Both events lead to the same handler, so the angle follows whichever of them the slider
  // raises.
  AlphaSlider->Change.connect([this] { AlphaSlider_Click(); });
  AlphaSlider->Scroll.connect([this] { AlphaSlider_Click(); });
  MenuLoadMatch->Click.connect([this] { MenuLoadMatch_Click(); });
  MenuExit->Click.connect([this] { unload(); });
  MenuInfo->Click.connect([this] { MenuInfo_Click(); });
}

void MatchViewer::formLoad() {
  // A minimized or maximized window is not moved.
  if (!isMinimized() && !isMaximized()) {
    forms::setLeft(*this, 0);
    forms::setTop(*this, 0);
  }
  // Has to be known before the first drawing, because placeReplayLabel subtracts it from the
  // window's width to find the label's place.
  ReplayLabelOffset = rt::toInt32(forms::width(*this) - forms::left(*ReplayLabel));
  SetStrategicView(!MenuViewPseudo3D->checked());
  ViewAngle = pitch::Pi / 6;
  // Takes the angle from the slider, where 17 gives 17 / 90 * pi / 2, about 0.297 radians, and
  // arranges the controls through formResize.
  AlphaSlider_Click();
  // Comes after the view and the angle, which the drawing of the match depends on.
  if (!RecordingFileName.empty()) LoadMatch(RecordingFileName);
  Pseudo3DView = MenuViewPseudo3D->checked();
}

void MatchViewer::formActivate() {
  try {
    MatchSlider->setFocus();
  } catch (...) {
    // the focus is a convenience
  }
}

// Without a match the match slider keeps its thumb where it is, and keeps the focus, so that its keys move
// nothing else either.
bool MatchViewer::eventFilter(QObject* watched, QEvent* e) {
  // The base class has the first say; an event it consumed is not examined again.
  if (forms::Form::eventFilter(watched, e)) return true;
  return watched == MatchSlider && !FormRecording && movesThumb(*e);
}

void MatchViewer::formKeyPress(int& keyAscii) {
  try {
    if (keyAscii == ' ' || keyAscii == 'P' || keyAscii == 'p') {
      // With the focus on the box itself, the space bar already toggles it, and a second change
      // here would undo the first. Otherwise 1 - value swaps 0 and 1.
      if (QApplication::focusWidget() != PauseEnabled) PauseEnabled->value(1 - PauseEnabled->value());
    } else if (keyAscii == 'r') {
      // Starts a stopped timer again and leaves a running one alone.
      if (!GameTick.enabled()) GameTick.enabled(true);
    }
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

// Arranges the controls first, each step guarded by itself, and then redraws the pitch if there is
// one and no load or unload is under way.
void MatchViewer::formResize() {
  for (auto step : {&MatchViewer::ArrangeStatusLabels, &MatchViewer::ArrangeSliders, &MatchViewer::placeCommentLine}) {
    try {
      (this->*step)();
    } catch (...) {
      // layout failures are ignored; the next step runs regardless
    }
  }
  // DrawField may change the window's size and so cause another resize; ResizeBusy keeps that from
  // starting a nested redraw.
  if (ResizeBusy || PitchWidth == 0 || PitchLength == 0 || busy()) return;
  ResizeBusy = true;
  try {
    // Remembers the width of this view, so that SetStrategicView can restore it after a spell in
    // the other one.
    if (MenuViewPseudo3D->checked()) Pseudo3DWidth = forms::width(*this);
    DrawField();
  } catch (...) {
    // a redraw that fails leaves the last picture
  }
  // Reached after a failure too, since the catch lets nothing through; a flag left set would stop
  // all later redraws.
  ResizeBusy = false;
}

void MatchViewer::placeCommentLine() {
  const forms::ScaleFrame f = frame();
  forms::TwipRect r = placeOf(*lblMatchComment);
  // Sets the line on the bottom edge: with a height of 4440 and a label of 255 the top is 4185.
  // Where the axis runs upwards the height is negative, and the sign turns the step round.
  r.top = f.top() + f.height() - r.height * sign(f.height());
  // Leaves the same gap on the right as on the left: 11025 wide with the label at 30 gives 10965.
  r.width = std::abs(f.width()) - 2 * std::abs(f.left() - r.left);
  place(*lblMatchComment, r);
}

// Puts the progress labels and the bar on the bottom edge, then stretches the bar to the right
// edge, for instance 11025 - 1680 = 9345.
void MatchViewer::ArrangeStatusLabels() {
  const forms::ScaleFrame f = frame();
  for (QWidget* w : {static_cast<QWidget*>(LoadingLabel), static_cast<QWidget*>(UnloadObjProgressLabel),
                     static_cast<QWidget*>(ProgressBar)}) {
    forms::TwipRect r = placeOf(*w);
    r.top = f.top() + f.height() - sign(f.height()) * r.height;
    place(*w, r);
  }
  forms::TwipRect bar = placeOf(*ProgressBar);
  bar.width = std::abs(f.left() + f.width() - bar.left);
  place(*ProgressBar, bar);
}

// Without the angle controls the match slider reaches the right edge. In the pseudo-3D view it
// ends at three quarters of the width, and the angle label and slider share the rest: of 11025
// that is 2756.25, less 735 for the label, leaving 2021.25 for the slider.
void MatchViewer::ArrangeSliders() {
  const forms::ScaleFrame f = frame();
  forms::TwipRect match = placeOf(*MatchSlider);
  if (!MenuViewPseudo3D->checked()) {
    match.width = std::abs(f.left() + f.width() - match.left);
    place(*MatchSlider, match);
    return;
  }
  // Guarded separately, so that a failure here still lets the angle controls be placed.
  try {
    match.width = std::abs(f.left() + 0.75 * f.width() - match.left);
    place(*MatchSlider, match);
  } catch (...) {
  }
  forms::TwipRect label = placeOf(*AlphaLabel);
  label.left = f.left() + 0.75 * f.width();
  place(*AlphaLabel, label);
  forms::TwipRect slider = placeOf(*AlphaSlider);
  slider.left = label.left + sign(f.width()) * label.width;
  // The move is made before the width is touched, so it stands even if the new width fails, as it
  // may when a quarter of the window is narrower than the label.
  place(*AlphaSlider, slider);
  try {
    slider.width = std::abs(f.width()) / 4 - label.width;
    place(*AlphaSlider, slider);
  } catch (...) {
    // a narrow window keeps the slider's last width
  }
}

void MatchViewer::formQueryUnload(bool& cancel, forms::UnloadMode) {
  if (busy()) {  // closing waits until the load or unload under way has ended
    closePending_ = true;
    cancel = true;
    return;
  }
  // Marks the window busy during the unload, so that another close request takes the branch above
  // and a resize does not redraw.
  forms::BusyScope unloading(*this);
  try {
    unloadRecording();
  } catch (...) {
    // The error is shown but cancel stays untouched, so the window still closes.
    ShowError("", 16, "Fehler");
  }
  closeStatistics();
  closePending_ = false;  // a close asked for meanwhile is this one
}

// Needs FormRecording and does nothing without it. The pitch size is taken first because DrawField
// draws nothing for a size that is not positive and finite.
void MatchViewer::InitMatchData() {
  if (!FormRecording) return;
  PitchWidth = FormRecording->FieldWidth();
  PitchLength = FormRecording->FieldLength();
  UpdateCaption(0);
  InitPlayerIcons();
  AlphaSlider_Click();
  // Called directly, because the formResize run by AlphaSlider_Click returns before drawing while
  // the window is busy.
  DrawField();
}

void MatchViewer::UpdateCaption(std::int16_t minute) {
  if (!FormRecording) return;
  std::string caption = FormRecording->TeamName(0) + " - " + FormRecording->TeamName(1) + "  " +
                        std::to_string(FormRecording->CurrentGoals(0)) + ":" +
                        std::to_string(FormRecording->CurrentGoals(1));
  // Minute 0 adds nothing; minute 37 at 2:1 ends the caption with "2:1    37. Spielminute".
  if (minute > 0) caption += "    " + std::to_string(minute) + ". Spielminute";
  setWindowTitle(QString::fromStdString(caption));
}

void MatchViewer::MenuLoadMatch_Click() {
  // LoadMatch takes a reference that it may write to, so the empty name has to be a variable.
  std::string none;
  LoadMatch(none);
}

void MatchViewer::MenuInfo_Click() {
  try {
    // The box can live on the stack because the modal call returns only once it is closed.
    frmAppInfo box(ViewerInfo(), this);
    forms::execModal(box);
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}
