#pragma once
// The statistics window of a loaded match: how often the ball was in each cell of a 21 x 15 grid over the
// pitch, shaded in green under the pitch markings, and the match counters of one team's first eleven players.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <QPointer>

#include "ClassMatchRecording.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/PictureBox.h"

class QComboBox;
class QGroupBox;

namespace stats {

// The shade of a grid cell the ball was in n times: RGB(0, g, 0) with g = 4 n + 64 up to 15 times, n + 112
// from 16 on, at most 255.
forms::Colour cellColour(std::int32_t n);
// A success count a against a failure count b as the table shows it: "---" without any, else the whole per
// cent of successes rounded down and " %" ("66 %" for 2 of 3).
std::string percentText(std::int32_t a, std::int32_t b);
// A number with its decimals (up to fifteen significant digits) and the user's decimal separator.
std::string userNumberText(double value);

}  // namespace stats

class MatchStats : public forms::Form {
 public:
  static constexpr int kTableRows = 11;
  using RowLabels = std::array<forms::Label*, kTableRows>;

  MatchStats();

  // The viewer window this one opens beside, and its menu item "Match Statistics", whose check mark this
  // window clears when it unloads. Either may be null.
  void attachViewer(QWidget* viewer, forms::MenuItem* statsItem);

  // Opens the window for the recording. True when it is shown without blocking the caller; false when the
  // recording is null (nothing opens) or when a modal window forced it to be shown modally, in which case it
  // has been closed again by the time this returns. Any other failure passes unchanged.
  bool ShowBallPosDistribution(std::shared_ptr<ClassMatchRecording> Recording);

  // The window's state.
  bool FormCalledViaShowBallPosDistribution = false;
  std::shared_ptr<ClassMatchRecording> StatsRecording;
  ClassMatchRecording::BallGrid BallPosCounts{};

  // Controls.
  forms::Label* Label1;
  forms::PictureBox* picField;
  QGroupBox* fmePlayerStats;
  forms::Label* Label10;
  QComboBox* cmbTeam;
  std::array<forms::Label*, 8> lblColumnHeader;
  RowLabels lblPlayerName;
  RowLabels lblDribblings;
  RowLabels lblTacklings;
  RowLabels lblPasses;
  RowLabels lblStops;
  RowLabels lblShots;
  RowLabels lblGoals;
  RowLabels lblCondition;

 protected:
  void formLoad() override;
  void formResize() override;
  void formUnload() override;

 private:
  void designControls();
  void placeControls();
  void placeColumns();
  double columnWidth(std::size_t column) const;
  void placeBesideViewer();
  void picField_Paint();
  void picField_MouseMove(double X, double Y);
  void FillTeamList();
  void ShowPlayerStats();
  void fillRow(int row, const ClassPlayerMatchStats* player);

  QPointer<QWidget> viewer_;
  forms::MenuItem* statsItem_ = nullptr;
};
