#pragma once
// The viewer's main window: loads a recorded match and plays it back over a drawing of the pitch.

#include <QMenu>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClassMatchLog.h"
#include "ClassMatchRecording.h"
#include "MatchStats.h"
#include "forms/CheckBox.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/IntervalTimer.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/MenuItemArray.h"
#include "forms/Picture.h"
#include "forms/PictureBox.h"
#include "forms/ProgressBar.h"
#include "forms/ScaleFrame.h"
#include "forms/Shape.h"
#include "forms/Slider.h"
#include "runtime/Event.h"

class MatchViewer : public forms::Form {
 public:
  MatchViewer();
  ~MatchViewer() override;

  // Stores the file that the window's load handling will load; loads nothing itself.
  void SetRecordingFile(const std::string& iFileName) { RecordingFileName = iFileName; }

  // Brings caption, match slider, commentary line, players and ball in line with the playback cursor.
  void ScreenUpdate();
  void InitMatchData();

  // The window's state.
  std::shared_ptr<ClassMatchRecording> FormRecording;
  std::shared_ptr<ClassMatchLog> FormMatchLog;
  std::string RecordingFileName;
  std::string LogFileName;
  double PitchWidth = 0;
  double PitchLength = 0;
  double ViewAngle = 0;
  bool Pseudo3DView = false;
  double Pseudo3DWidth = 0;
  double DrawScale = 0;
  std::int32_t ReplayLabelOffset = 0;
  bool SliderScrolling = false;
  bool SliderUpdating = false;
  bool ResizeBusy = false;
  bool ScreenUpdateBusy = false;

  // Controls.
  forms::Label* MatchSliderLabel;
  forms::Slider* MatchSlider;
  forms::Label* Label1;
  forms::Label* lblGameSpeed;
  forms::Slider* sldGameSpeed;
  forms::Label* AlphaLabel;
  forms::Slider* AlphaSlider;
  forms::CheckBox* PauseEnabled;
  forms::Label* PauseLabel;
  forms::Label* ReplayLabel;
  forms::Label* lblMatchComment;
  forms::Label* LoadingLabel;
  forms::Label* UnloadObjProgressLabel;
  forms::ProgressBar* ProgressBar;
  forms::IntervalTimer GameTick{nullptr, 100};
  // Players and ball: index 11 * squad + k for the k-th active player of a squad.
  static constexpr int kPlayerControls = 22;
  std::array<forms::Picture*, kPlayerControls> PlrIcon{};
  std::array<forms::Shape*, kPlayerControls> shpPlayer{};
  std::unique_ptr<forms::ControlArray<forms::Label>> lblPlayerName;
  forms::Picture* BallIcon;
  forms::Picture* BallShadowIcon;
  forms::Shape* shpBallShadow;
  // The figures by squad.
  std::array<QPixmap, 2> ImgRunningRight, ImgRunningLeft, ImgGoalieRunningRight, ImgGoalieRunningLeft, ImgProne,
      ImgGoalieProne;

  // Menus.
  QMenu* MenuMatchViewerMenu;
  QMenu* MenuViewMenu;
  QMenu* MenuNavigationMenu;
  QMenu* MenuHelpMenu;
  std::unique_ptr<forms::MenuItem> MenuMatchViewer;
  std::unique_ptr<forms::MenuItem> MenuLoadMatch;
  std::unique_ptr<forms::MenuItem> MenuExit;
  std::unique_ptr<forms::MenuItem> MenuView;
  std::unique_ptr<forms::MenuItem> MenuViewStats;
  std::unique_ptr<forms::MenuItem> MenuViewStrategic;
  std::unique_ptr<forms::MenuItem> MenuViewPseudo3D;
  std::unique_ptr<forms::MenuItem> MenuViewPlayerNames;
  std::unique_ptr<forms::MenuItem> MenuNavigation;
  std::unique_ptr<forms::MenuItem> MenuPauseMatch;
  std::unique_ptr<forms::MenuItemArray> NavPointMenu;
  std::unique_ptr<forms::MenuItem> MenuHelp;
  std::unique_ptr<forms::MenuItem> MenuInfo;

  // The window's persistent drawing, and its coordinates (twips of the inner area until a drawing sets its own).
  forms::PictureBox& surface() const { return *surface_; }
  forms::ScaleFrame frame() const { return surface_->frame(); }

 protected:
  void formLoad() override;
  void formActivate() override;
  void formKeyPress(int& keyAscii) override;
  void formResize() override;
  void formQueryUnload(bool& cancel, forms::UnloadMode mode) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void designControls();
  void designPlayerControls();
  void designMenus();
  void connectHandlers();

  // Loading (an empty name asks with the open dialog).
  void LoadMatch(std::string& name);
  bool askForRecording();
  void loadInto(const std::string& path, std::shared_ptr<ClassMatchRecording>& recording,
                std::shared_ptr<ClassMatchLog>& log, std::string& logName);
  void unloadRecording();
  void takeMatch(std::shared_ptr<ClassMatchRecording> recording, std::shared_ptr<ClassMatchLog> log,
                 const std::string& path, const std::string& logName);
  void buildNavigationMenu();
  void prepareMatchSlider();
  void showProgress(forms::Label* label);
  void OnProgress(double& Percentage);
  void endLoad();

  // Drawing and views.
  void DrawField();
  void DrawStrategicField();
  void drawPseudo3DField();
  void placeReplayLabel();
  void SetStrategicView(bool strategic);
  void ShowViewControls();
  void AlphaSlider_Click();
  void MenuViewStrategic_Click();
  void MenuViewPseudo3D_Click();

  // Players and ball.
  void InitPlayerIcons();
  void DrawPlayersPseudo3D();
  void DrawPlayersStrategic();
  void DrawBall();
  using PlayerPlacement =
      std::function<void(std::int16_t squad, int k, const std::string& id, const ClassReplayTick& tick)>;
  void forEachShownPlayer(const char* source, const PlayerPlacement& place);
  forms::Label& playerName(int index);
  // How many players of the squad the current scene puts on the pitch (eleven at most have controls).
  int shownPlayers(int squad) const;
  void nameScenePlayers();
  void followScene();
  void moveTo(QWidget& control, double left, double top);
  const QPixmap& playerPicture(std::int16_t s, bool keeper, bool prone, const ClassVector& v,
                               const ClassCoordinates& p) const;
  static void showPicture(forms::Picture& icon, const QPixmap& picture);
  double widthOf(const QWidget& control) const { return frame().unitsX(forms::width(control)); }
  double heightOf(const QWidget& control) const { return frame().unitsY(forms::height(control)); }

  void UpdateCaption(std::int16_t minute);
  void ArrangeStatusLabels();
  void ArrangeSliders();
  void placeCommentLine();

  // Playback.
  void GameTick_Timer();
  void sldGameSpeed_Scroll();
  void PauseEnabled_Click();
  void MenuPauseMatch_Click();
  void MatchSlider_Scroll();
  void MatchSlider_Change();
  void seekTo(std::int32_t tick);
  void NavPointMenu_Click(int index);
  void connectRecording();
  void FormRecording_Goal();
  void FormRecording_ThrowIn();
  void FormRecording_FirstHalfOver();
  void FormRecording_MatchOver();

  // Menus and the commentary line.
  void MenuLoadMatch_Click();
  void MenuInfo_Click();
  void MenuView_Click();
  void MenuViewStats_Click();
  void MenuViewPlayerNames_Click();
  void ShowComment(std::int32_t tick);
  void showCursorComment();
  void ShowNoMatchText();
  void closeStatistics();

  forms::TwipRect placeOf(const QWidget& control) const { return forms::placeIn(control, frame()); }
  void place(QWidget& control, const forms::TwipRect& r) { forms::placeIn(control, frame(), r); }

  forms::PictureBox* surface_;
  // The scene whose players the controls show (names, tooltips, which controls are in use).
  std::shared_ptr<ClassMatchScene> namedScene_;
  bool closePending_ = false;
  bool tickBusy_ = false;
  // The tick the match slider's last Scroll sought, until the Change of the same action.
  std::optional<std::int32_t> scrollSeekTick_;
  rt::ScopedConnection progressConnection_;
  std::vector<rt::ScopedConnection> recordingConnections_;
  MatchStats Stats;
};
