#pragma once
// The tactics editor's main window: edits one squad setup of one team on a drawn pitch, with the position and
// bench lists, the set-piece takers, the distance sliders and the setup's name and description. It works on the
// remote database (a connection) or on a local database (perhaps with a connection beside it).
//
// One object serves the whole program run; its controls are made afresh each time the window loads, so every
// opening starts from the design. Controls and their handlers are therefore made in the design and connect
// functions (designWindow and the design... and connect... functions of each source), never kept across loads.

#include <QColor>
#include <QMenu>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ClassFieldPresentation.h"
#include "ClassSquadSetup.h"
#include "DatabaseKind.h"
#include "SetupBackup.h"
#include "SetupCollections.h"
#include "ZolClient.h"
#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/Line.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/Picture.h"
#include "forms/PictureBox.h"
#include "forms/Slider.h"
#include "forms/StatusBar.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"
#include "runtime/Event.h"

class TeamSetup;
// The program's one editor window, made on first use; it goes when the application object goes.
TeamSetup& TeamSetupWindow();

class TeamSetup : public forms::Form {
 public:
  TeamSetup();
  ~TeamSetup() override;

  // The window's only entry: edits iSquadSetup (none: a new setup of the team) and returns once the window has
  // closed. iSquadSetup then holds the edited setup when the user left with OK ("Speichern"), or one uploaded
  // meanwhile; otherwise the setup is put back as it was and iSquadSetup keeps what the caller passed.
  // iDB none: 2001; a database of another kind: 2009. Later failures go to the error box.
  void EditSetup(const std::optional<tactics::DatabaseKind>& iDB, std::shared_ptr<ClassSquadSetup>& iSquadSetup,
                 std::int32_t iTeamID = -1, const std::string& iTeamName = {},
                 const zol::clsZolConnection& iZolDB = {});

  // The team's standard setup: loaded again (the snapshot stays as it was), or the edited setup stored as it. In
  // remote mode the stored setup of the same number is loaded again and the save is the upload. A setup without a
  // team (a local standard setup loaded alone) is taken as the window's team's. No command runs them; each reports
  // its own failures, and a failed reload leaves window, setup and snapshot as they were.
  void ReloadStandardSetup();
  void SaveStandardSetup();

  // The window's state.
  bool FormCalledViaEditSetup = false;
  std::string FormFileName;
  std::shared_ptr<dao::Database> FormDB;
  std::int32_t FormTeamID = -1;
  std::string FormTeamName;
  std::shared_ptr<ClassSquadSetup> FormSquadSetup;
  std::unique_ptr<ClassFieldPresentation> FormFieldPresentation;
  bool FormResultOK = false;
  std::string MenuPlayerID;
  std::string DraggedPlayerID;
  std::int32_t HighlightedRow = -1;
  QWidget* DragSource = nullptr;
  QColor NormalRowColor;
  double DragOffsetX = 0;
  double DragOffsetY = 0;
  std::optional<tactics::SetupBackup> FormSetupBackup;
  // Set through setFormZolDB, which also connects or drops the window's handlers of its events.
  zol::clsZolConnection FormZolDB;
  std::optional<tactics::PosCollection> CopyBuffer;
  std::shared_ptr<tactics::MirrorSettings> MirrorSettings;
  std::shared_ptr<tactics::PosToCopyCollection> PosToCopyCollection;
  QColor HighlightColor;
  std::string LoginPassword;

  // Controls.
  forms::Label* lblMasterData;
  forms::Label* lblSetupName;
  forms::TextBox* txtSetupName;
  forms::Label* lblSetupDescription;
  forms::TextBox* txtSetupDescription;
  forms::Label* lblDefaultLineUp;
  forms::PictureBox* picPlayers;
  forms::Label* lblSubstitutes;
  forms::PictureBox* picSubstitutes;
  forms::Label* lblTacticalSettings;
  forms::Frame* fmePossession;
  forms::OptionButton* optSelfPoss;
  forms::OptionButton* optOppPoss;
  forms::Frame* fmeFormation;
  forms::CommandButton* btnCopy;
  forms::CommandButton* btnPaste;
  forms::CommandButton* btnPasteSpecial;
  forms::CommandButton* btnExtFunc;
  forms::CommandButton* comRestoreOriginal;
  forms::PictureBox* PicField;
  forms::CommandButton* ComOK;
  forms::CommandButton* ComCancel;
  forms::StatusBar* sbrStatus;

  // The pitch: position icon i stands for position i + 1.
  std::unique_ptr<forms::ControlArray<forms::Picture>> NumberIcon;
  forms::PictureBox* BallIcon;
  // The guide lines of the ball grid (through the ball cells' centres) and of the player grid (its snap points).
  std::unique_ptr<forms::LineArray> linBallX;
  std::unique_ptr<forms::LineArray> linBallY;
  std::unique_ptr<forms::LineArray> linPlayerX;
  std::unique_ptr<forms::LineArray> linPlayerY;
  // Hidden and always checked: drops snap to the grids.
  forms::CheckBox* chkFieldRaster;

  // Position row i shows position i + 1.
  static constexpr int kRows = 11;
  std::array<forms::Picture*, kRows> NrIcon{};
  std::array<forms::Label*, kRows> LabelPlayer{};
  std::array<forms::Label*, kRows> FitnessLabel{};
  std::array<forms::Label*, kRows> TeamSkillLabel{};
  std::array<forms::Label*, kRows> OffensiveLabel{};
  std::array<forms::Label*, kRows> BallControlLabel{};
  std::array<forms::Label*, kRows> DefensiveLabel{};
  std::array<forms::Label*, kRows> GoalieLabel{};
  // The bench rows: seven arrays with the same indexes.
  using LabelArray = forms::ControlArray<forms::Label>;
  std::unique_ptr<LabelArray> LabelSubstPlayer;
  std::unique_ptr<LabelArray> FitnessSubstLabel;
  std::unique_ptr<LabelArray> TeamSkillSubstLabel;
  std::unique_ptr<LabelArray> OffensiveSubstLabel;
  std::unique_ptr<LabelArray> BallControlSubstLabel;
  std::unique_ptr<LabelArray> DefensiveSubstLabel;
  std::unique_ptr<LabelArray> GoalieSubstLabel;
  // Hidden and transparent: moved over a list row and dragged, so that the outline has the row's place and size.
  forms::Label* DragLabel;

  // Set-piece takers: button i (1..10) of a column stands for position i + 1; index 0 is unused.
  using TakerButtons = std::array<forms::OptionButton*, 11>;
  forms::Label* lblKickOff;
  forms::Label* lblCorner;
  QWidget* picKickOff1;
  QWidget* picKickOff2;
  QWidget* picCornerLeft;
  QWidget* picCornerRight;
  TakerButtons optKickOff1{};
  TakerButtons optKickOff2{};
  TakerButtons optCornerLeft{};
  TakerButtons optCornerRight{};
  std::array<forms::Picture*, kRows> picTakerNumber{};
  // Distances.
  forms::Label* lblPassLengthCaption;
  forms::Label* lblPassLength;
  forms::Slider* SliderPassLength;
  forms::Label* lblMaxShotDistCaption;
  forms::Label* lblMaxShotDist;
  forms::Slider* SliderMaxShotDist;

  // Menus.
  QMenu* MenuSetupMenu;
  QMenu* MenuInternetMenu;
  QMenu* MenuFileMenu;
  QMenu* MenuEditMenu;
  QMenu* MenuEditPasteExtMenu;
  QMenu* MenuEditExtFuncMenu;
  QMenu* MenuHelpMenu;
  std::unique_ptr<QMenu> MenuPlayerMenu;  // opened as a popup, never in the bar
  std::unique_ptr<forms::MenuItem> MenuSetup;
  std::unique_ptr<forms::MenuItem> MenuSetupCreate;
  QAction* MenuSetupSep1;
  std::unique_ptr<forms::MenuItem> MenuInternet;
  std::unique_ptr<forms::MenuItem> MenuInternetDownload;
  std::unique_ptr<forms::MenuItem> MenuInternetUpload;
  QAction* MenuSetupSep2;
  std::unique_ptr<forms::MenuItem> MenuFile;
  std::unique_ptr<forms::MenuItem> MenuFileLoad;
  std::unique_ptr<forms::MenuItem> MenuFileSave;
  QAction* MenuSetupSep3;
  std::unique_ptr<forms::MenuItem> MenuExit;
  std::unique_ptr<forms::MenuItem> MenuEdit;
  std::unique_ptr<forms::MenuItem> MenuCopy;
  std::unique_ptr<forms::MenuItem> MenuPaste;
  std::unique_ptr<forms::MenuItem> MenuPasteSpecial;
  std::unique_ptr<forms::MenuItem> MenuPasteSelektive;
  std::unique_ptr<forms::MenuItem> MenuPasteForAllBallPos;
  std::unique_ptr<forms::MenuItem> MenuEditExtFunc;
  std::unique_ptr<forms::MenuItem> MenuEditMirrorBallPos;
  std::unique_ptr<forms::MenuItem> MenuEditMirrorToLeft;
  std::unique_ptr<forms::MenuItem> MenuEditOffAsDef;
  std::unique_ptr<forms::MenuItem> MenuEditDefAsOff;
  std::unique_ptr<forms::MenuItem> MenuPlayer;
  std::unique_ptr<forms::MenuItem> MenuPlayerChangeNumber;
  std::unique_ptr<forms::MenuItem> MenuHelp;
  std::unique_ptr<forms::MenuItem> MenuInfo;
  QAction* MenuHelpSep;

  // The skill colour of a value: red at 0, yellow at 0.5, green at 1; values beyond count as the nearest end.
  static QColor SkillColor(double v);
  // The ball's place on the pitch in relative coordinates, and the possession side shown.
  double relBallX() const;
  double relBallY() const;
  bool ownPossession() const { return optSelfPoss->value(); }

  // The pitch's procedures (the window's own; public for tests).
  void CreateGridLines();
  void ShowGridLines(bool iPlayerGrid, bool iVisible);
  void CreateNumberIcons();
  std::shared_ptr<ClassCoordinates> IconCoordinates(std::int16_t iIndex);
  void ShowFormation(double iRelBallPosX, double iRelBallPosY, bool iOwnPossession);
  // The clock that times an upload; tests replace it.
  std::function<std::chrono::steady_clock::time_point()> uploadClock = [] { return std::chrono::steady_clock::now(); };
  // True while a command of the window waits for the server.
  bool waitingForServer() const { return serverWaits_ > 0; }

 protected:
  void formLoad() override;
  void formResize() override;
  void formQueryUnload(bool& cancel, forms::UnloadMode mode) override;
  void formUnload() override;

 private:
  // While alive: the window's controls and menus refuse input, the hourglass shows and closing is refused.
  class ServerWait {
   public:
    explicit ServerWait(TeamSetup& window);
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

   private:
    TeamSetup& window_;
  };

  // Layout: the controls and menus in their design states, made afresh.
  void designWindow();
  void discardWindow();
  void designLeftColumn();
  void designMiddleColumn();
  void designButtons();
  void designDistances();
  void designMenus();
  void designSetupMenu();
  void designEditMenu();
  void connectHandlers();

  // State, closing and the buttons.
  void setFormZolDB(const zol::clsZolConnection& connection);
  void MenuSetupCreate_Click();
  void ComOK_Click();
  void ComCancel_Click();
  void comRestoreOriginal_Click();
  void txtSetupName_Validate(bool& cancel);
  void txtSetupDescription_Validate(bool& cancel);
  // What the name and description boxes hold goes into the setup, as their validation does.
  void takeSetupTexts();
  void FormZolDB_Progress();
  void FormZolDB_StopDataTransfer(std::int32_t ErrNumber, const std::string& ErrDescription);
  void status(const std::string& text) { sbrStatus->text(text); }

  // Makes incoming the setup edited and shows it; with clear, the window is emptied first. The setup it replaces
  // goes back to its snapshot before it is dropped, so that whoever holds it (EditSetup's caller) has it as it was.
  // The snapshot is left to the caller.
  void replaceSquadSetup(std::shared_ptr<ClassSquadSetup> incoming, bool clear);

  // The whole-window refresh.
  void ClearEditor();
  void ShowSquadSetup();
  void showEmptySetup();
  void showLoadedSetup();
  void enableSetupControls(bool on);

  // The pitch.
  void designPitch();
  void designGridLines();
  void NumberIcon_Paint(int index);
  void centreBall();

  // Dragging icons and the ball, and the hover highlight.
  void connectDragHandlers();
  void connectNumberIcon(forms::Picture& icon, int Index);
  void dragStep(const std::function<void()>& step);
  void NumberIcon_MouseDown(int Index, double X, double Y);
  void BallIcon_MouseDown(double X, double Y);
  void pickUp(QWidget& control, double X, double Y);
  void PicField_DragOver(QWidget& Source, double X, double Y);
  void previewOver(QWidget& C, QWidget& Source, double X, double Y);
  void BallIcon_DragDrop(QWidget& Source, double X, double Y);
  // The pitch drop: (X, Y) in the pitch box's frame.
  void PitchDrop(QWidget& Source, double X, double Y);
  void NumberIcon_DragDrop(int Index, QWidget& Source, double X, double Y);
  void recordMove(QWidget& icon);
  int numberIconIndex(const QWidget& control) const;
  void dragEnded(QWidget& Source);
  void Form_DragOver(QWidget& Source, int State);
  void Form_DragDrop(QWidget& Source);
  void NumberIcon_MouseMove(int Index);
  void removeHighlight();

  // The position and bench lists.
  void designPositionRows();
  void designBenchRows();
  std::array<forms::Label*, 6> positionSkillLabels(int row) const;
  std::array<forms::Label*, 6> benchSkillLabels(int row) const;
  void ShowSkillLabels(int row, bool onBench, const ClassPlayerFile* player);
  void ShowPositionPlayer(const ClassPlayerFile* player, int position);
  void AddSubstitute(const std::shared_ptr<ClassPlayerFile>& player);
  void ClearSubstitutes();
  void writeBenchRow(int row, const ClassPlayerFile& player);
  void copyBenchRow(int from, int to);
  void showBenchRow(int row, bool visible);
  // Both lists as the setup's line-up says.
  void showLineUp();
  void RemovePositionPlayer(const ClassPlayerFile& player);
  // Closes the player's bench row up; nothing happens when he has none.
  void RemoveSubstitute(const ClassPlayerFile& player);
  // Moves in the setup and in the lists at once; the position must be empty. The player is held by value: the
  // collections that hand him out change under the move.
  void SubstituteToPosition(std::shared_ptr<ClassPlayerFile> player, int position);
  void PositionToSubstitutes(std::shared_ptr<ClassPlayerFile> player, int position);

  // Moving players with the mouse, and the player menu.
  void designDragLabel();
  void connectListHandlers();
  void connectBenchRow(forms::Label& row, int index);
  // Runs a handler of the lists; a failure goes to the error box, and the lists show the line-up again.
  void listHandler(const std::function<void()>& handler);
  // The position row a drag started from; -1 for a drag from the bench or the pitch.
  int dragSourceRow() const;
  // Rows from the setup's number of positions on take no player.
  bool takesPlayers(int row) const;
  void startRowDrag(forms::Label& row, QWidget& source, const forms::TwipRect& outline);
  void popupPlayerMenu(const forms::Label& row);
  void benchDragPointer(QWidget& source, int state);
  void LabelPlayer_MouseDown(int Index, int Button);
  void LabelSubstPlayer_MouseDown(int Index, int Button, double Y);
  void LabelPlayer_DragOver(int Index, QWidget& Source, int State);
  void LabelSubstPlayer_DragOver(int Index, QWidget& Source, int State);
  void picSubstitutes_DragOver(QWidget& Source, int State);
  void LabelPlayer_DragDrop(int Index);
  void LabelSubstPlayer_DragDrop(int Index);
  void picSubstitutes_DragDrop(QWidget& Source);
  void LabelPlayer_DblClick(int Index);
  void LabelSubstPlayer_DblClick(int Index);
  void MenuPlayerChangeNumber_Click();

  // Set-piece takers, possession and distances.
  void designTakers();
  void connectTakerHandlers();
  void showTakers();
  void possession_Click();
  void showSliderValue(forms::Slider& slider, forms::Label& label);
  // A stored distance beyond the slider's range puts the slider at the nearest end and the label at the value.
  void showDistance(forms::Slider& slider, forms::Label& label, std::int32_t metres);
  void SliderPassLength_Click();
  void SliderMaxShotDist_Click();

  // Exit, setup files and the about box.
  void connectFileHandlers();
  void MenuExit_Click();
  void MenuFileLoad_Click();
  void MenuFileSave_Click();
  void MenuInfo_Click();

  // The download.
  void MenuInternetDownload_Click();
  // Loads the team's stored setup and makes it the one edited; the window changes only when the load succeeded.
  void DownloadSetup(std::int32_t n);

  // Copy and paste.
  void connectClipboardHandlers();
  void EnablePaste();
  void MenuCopy_Click();
  void MenuPaste_Click();
  void MenuPasteSelektive_Click();
  void MenuPasteForAllBallPos_Click();
  // Runs a paste from the copy buffer; when it went ahead (true), enables the restore button and shows the result.
  void pasteCommand(const std::function<bool(const tactics::PosCollection&)>& paste);
  // Runs a command on the formation shown, nothing without one; a failure shows the error box.
  void formationCommand(const std::function<void()>& command);

  // Mirroring and the possession copies.
  void connectMirrorHandlers();
  void MenuEditMirrorBallPos_Click();
  // Asks the question (52) and on Yes runs the copy, then shows the result.
  void copySides(const char* question, const char* title, void (ClassSquadSetup::*copy)());

  // The team of the standard commands: the setup's, or the window's for a setup without one (91 without a setup).
  std::int32_t standardTeam() const;

  // The login check and the upload.
  bool EnsureLogin(const std::string& notice);
  void MenuInternetUpload_Click();
  void upload();

  bool designFresh_ = true;
  int serverWaits_ = 0;
  // The setup object an upload stored while the window was open.
  std::shared_ptr<ClassSquadSetup> uploadedSetup_;
  // True once an icon or ball drag needs nothing more at its end.
  bool dragSettled_ = true;
  std::array<rt::ScopedConnection, 4> surfaceConnections_;
  rt::ScopedConnection progressConnection_;
  rt::ScopedConnection stopConnection_;
};
