#include "MatchStats.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

#include "ShowError.h"
#include "forms/ControlEvents.h"
#include "forms/Fonts.h"
#include "forms/Twips.h"
#include "forms/Unhandled.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace stats {

forms::Colour cellColour(std::int32_t n) {
  const std::int64_t count = n;
  const std::int64_t green = count <= 15 ? 4 * count + 64 : count + 112;
  return forms::rgb(0, static_cast<std::uint8_t>(std::clamp<std::int64_t>(green, 0, 255)), 0);
}

std::string percentText(std::int32_t a, std::int32_t b) {
  const std::int64_t total = std::int64_t{a} + b;
  if (total == 0) return "---";
  // Whole per cent rounded down, in integers, so that 29 of 100 is 29 and not 28.
  const std::int64_t scaled = 100 * std::int64_t{a};
  std::int64_t percent = scaled / total;
  if (scaled % total != 0 && (scaled < 0) != (total < 0)) --percent;
  return std::to_string(percent) + " %";
}

std::string userNumberText(double value) {
  // Fifteen significant digits, as the platform writes a number: a sum such as 0.1 + 0.2 reads "0.3".
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
  const double shown = std::isfinite(value) && ec == std::errc() ? rt::parseDouble({digits, end}) : value;
  std::string text = rt::formatPlainDouble(shown);
  if (const auto point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, QLocale().decimalPoint().toStdString());
  return text;
}

}  // namespace stats

namespace {

constexpr double kMargin = 105;  // twips between the grid, the window's bottom edge and the table
constexpr double kDesignWidth = 8820;
constexpr double kDesignHeight = 3600;

// The grid's scale: 15 cells across, 21 along the pitch, one unit per cell.
constexpr int kAcross = ClassMatchRecording::kGridRows;
constexpr int kAlong = ClassMatchRecording::kGridColumns;
// Pitch markings in cells per metre: the upper bound of the index along the pitch, over 100.
constexpr double kCellsPerMetre = (kAlong - 1) / 100.0;

struct Column {
  const char* header;
  double left;
  MatchStats::RowLabels MatchStats::*labels;
  const char* design;
};

constexpr double kValueWidth = 495;
constexpr double kNameWidth = 2000;
constexpr double kHeaderTop = 480;
constexpr double kFirstRowTop = 720;
constexpr double kRowStep = 240;
constexpr double kRowHeight = 255;
constexpr double kFrameWidth = 6495;
constexpr double kFrameRightMargin = 45;  // between the frame and the window's right edge, as designed
constexpr double kTextGap = 60;           // at the least between a text and the next column

const Column kColumns[] = {
    {"Spieler", 120, &MatchStats::lblPlayerName, "SpielerName"}, {"Dribb.", 2040, &MatchStats::lblDribblings, "0 %"},
    {"Tackl.", 2640, &MatchStats::lblTacklings, "0 %"},          {"Pass.", 3240, &MatchStats::lblPasses, "0 %"},
    {"Stops", 3840, &MatchStats::lblStops, "0 %"},               {"Schü.", 4440, &MatchStats::lblShots, "0 %"},
    {"Tore", 5160, &MatchStats::lblGoals, "0"},                  {"Kond.", 5880, &MatchStats::lblCondition, "0"},
};

bool isNameColumn(const Column& column) { return column.labels == &MatchStats::lblPlayerName; }
double designWidth(const Column& column) { return isNameColumn(column) ? kNameWidth : kValueWidth; }

// Runs one step whose failure is to be ignored.
template <class F>
void ignoringFailure(F&& step) {
  try {
    step();
  } catch (const rt::Error&) {
  }
}

forms::Label* designLabel(QWidget* parent, const char* caption, bool bold = false) {
  auto* label = new forms::Label(parent, caption);
  label->setFont(forms::designFont("MS Sans Serif", 8.25, bold));
  return label;
}

}  // namespace

MatchStats::MatchStats() {
  setObjectName("MatchStats");
  setWindowTitle("Match-Statistiken");
  designControls();
  forms::events(*picField).MouseMove.connect([this](int, int, double X, double Y) { picField_MouseMove(X, Y); });
  QObject::connect(cmbTeam, &QComboBox::currentIndexChanged, cmbTeam,
                   [this] { forms::guarded([this] { ShowPlayerStats(); }); });
}

void MatchStats::designControls() {
  QWidget* area = &client();
  Label1 = designLabel(area, "Ballverteilung:");
  picField = new forms::PictureBox(area);
  picField->BackColor(forms::rgb(0, 128, 0));
  picField->ForeColor(forms::White);
  fmePlayerStats = new QGroupBox(area);
  fmePlayerStats->setFont(forms::designFont("MS Sans Serif", 8.25));
  Label10 = designLabel(fmePlayerStats, "Mannschaft auswählen:");
  cmbTeam = new QComboBox(fmePlayerStats);
  cmbTeam->setEditable(false);
  int c = 0;
  for (const Column& column : kColumns) {
    lblColumnHeader[c++] = designLabel(fmePlayerStats, column.header, true);
    for (forms::Label*& label : this->*column.labels) label = designLabel(fmePlayerStats, column.design);
  }
  placeControls();
}

// Every load shows the window as designed.
void MatchStats::placeControls() {
  forms::setClientSize(*this, kDesignWidth, kDesignHeight);
  forms::setGeometry(*Label1, {0, 120, 2175, 255});
  forms::setGeometry(*picField, {0, 360, 2175, 3135});
  forms::setGeometry(*fmePlayerStats, {2280, 0, kFrameWidth, 3495});
  forms::setGeometry(*Label10, {105, 165, 1755, 255});
  forms::setGeometry(*cmbTeam, {1920, 120, 3735, 315});
  int c = 0;
  for (const Column& column : kColumns) {
    const Qt::Alignment align = (isNameColumn(column) ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop;
    lblColumnHeader[c++]->setAlignment(align);
    for (forms::Label* label : this->*column.labels) {
      label->setAlignment(align);
      // As a window created anew has them: the columns are worked out from these, not from an earlier opening's.
      label->caption(column.design);
      label->setToolTip({});
      label->setHidden(false);
    }
  }
  picField->setToolTip({});
  placeColumns();
  // The window's inner area follows its new size at once, not only when it is next shown.
  if (layout()) layout()->activate();
}

// A column whose widest shown text needs more room than designed grows by the difference. The name column's room
// ends a little before the next column begins (they overlap as designed).
double MatchStats::columnWidth(std::size_t c) const {
  const Column& column = kColumns[c];
  double needed = forms::toTwips(lblColumnHeader[c]->sizeHint().width());
  for (const forms::Label* label : this->*column.labels)
    if (!label->isHidden()) needed = std::max(needed, forms::toTwips(label->sizeHint().width()));
  const double room = c + 1 < std::size(kColumns)
                          ? std::min(designWidth(column), kColumns[c + 1].left - column.left - kTextGap)
                          : designWidth(column);
  return designWidth(column) + std::max(0.0, needed - room);
}

// A wider column moves the columns right of it along; the frame and the window grow with them, so that no value
// is cut.
void MatchStats::placeColumns() {
  double moved = 0;
  for (std::size_t c = 0; c < std::size(kColumns); ++c) {
    const Column& column = kColumns[c];
    const double width = columnWidth(c);
    const double left = column.left + moved;
    forms::setGeometry(*lblColumnHeader[c], {left, kHeaderTop, width, kRowHeight});
    for (int r = 0; r < kTableRows; ++r)
      forms::setGeometry(*(this->*column.labels)[r], {left, kFirstRowTop + kRowStep * r, width, kRowHeight});
    moved += width - designWidth(column);
  }
  forms::setWidth(*fmePlayerStats, kFrameWidth + moved);
  const double needed = forms::left(*fmePlayerStats) + forms::width(*fmePlayerStats) + kFrameRightMargin;
  if (moved > 0 && forms::width(client()) < needed) forms::setClientSize(*this, needed, forms::toTwips(height()));
}

void MatchStats::attachViewer(QWidget* viewer, forms::MenuItem* statsItem) {
  viewer_ = viewer;
  statsItem_ = statsItem;
}

bool MatchStats::ShowBallPosDistribution(std::shared_ptr<ClassMatchRecording> Recording) {
  if (!Recording) return false;
  const ClassMatchRecording::BallGrid counts = Recording->BallPos();
  FormCalledViaShowBallPosDistribution = true;
  bool result = true;
  StatsRecording = std::move(Recording);
  BallPosCounts = counts;
  load();
  placeBesideViewer();
  FillTeamList();
  try {
    showModeless();
  } catch (const rt::Error& e) {
    if (e.number() != rt::err::ModelessFromModal) throw;
    result = false;
    showModal();
  }
  return result;
}

void MatchStats::placeBesideViewer() {
  if (!viewer_ || (viewer_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  forms::move(*this, forms::left(*viewer_) + forms::width(*viewer_), forms::top(*viewer_));
}

void MatchStats::formLoad() {
  if (!FormCalledViaShowBallPosDistribution)
    rt::raise(2009, "MatchStats", "Form must be called via ShowBallDistribution()");
  placeControls();
  formResize();
}

void MatchStats::formResize() {
  ignoringFailure([&] {
    forms::setHeight(*picField, forms::height(client()) - forms::top(*picField) - kMargin);
  });
  ignoringFailure([&] {
    if (!StatsRecording) rt::raise(rt::err::ObjectNotSet, "MatchStats");
    if (StatsRecording->FieldLength() == 0) rt::raise(rt::err::DivisionByZero, "MatchStats");
    forms::setWidth(*picField, forms::height(*picField) * StatsRecording->FieldWidth() / StatsRecording->FieldLength());
  });
  // 15 at the left edge to 0 at the right, 21 at the top to 0 at the bottom: x across the pitch to the left,
  // y along it upwards, as the viewer's strategic view lies.
  ignoringFailure([&] { picField->scale(kAcross, kAlong).Scale(kAcross, kAlong, 0, 0); });
  ignoringFailure([&] { forms::setLeft(*fmePlayerStats, forms::left(*picField) + forms::width(*picField) + kMargin); });
  ignoringFailure([&] { picField_Paint(); });
}

void MatchStats::formUnload() {
  FormCalledViaShowBallPosDistribution = false;
  StatsRecording.reset();
  if (statsItem_) statsItem_->checked(false);
}

void MatchStats::picField_Paint() {
  forms::PictureSurface* s = picField->surface();
  if (!StatsRecording || !s) return;
  for (int i = 0; i < kAlong; ++i)
    for (int j = 0; j < kAcross; ++j)
      s->Line(j, i, j + 1, i + 1, stats::cellColour(BallPosCounts[i][j]), forms::LineStyle::FilledBox);
  s->DrawWidth(1);
  s->ForeColor(forms::White);
  s->FillStyle(forms::Fill::Transparent);
  auto outline = [s](double X1, double Y1, double X2, double Y2) {
    s->Line(X1, Y1, X2, Y2, std::nullopt, forms::LineStyle::Box);
  };
  const double middle = kAcross / 2.0;
  const double halfway = kAlong / 2.0;
  // Lines on the grid's edges go on its outermost pixels: exactly on the edge they would fall outside the picture.
  const double edgeX = 0.5 * kAcross / s->image().width();
  const double edgeY = 0.5 * kAlong / s->image().height();
  outline(edgeX, edgeY, kAcross - edgeX, kAlong - edgeY);
  s->Line(0, halfway, kAcross, halfway);
  s->Circle(middle, halfway, 9.15 * kCellsPerMetre);
  const double penaltyWidth = 20.16 * kCellsPerMetre;
  const double penaltyDepth = 16.5 * kCellsPerMetre;
  outline(middle - penaltyWidth, 0, middle + penaltyWidth, penaltyDepth);
  outline(middle - penaltyWidth, kAlong, middle + penaltyWidth, kAlong - penaltyDepth);
  const double goalAreaWidth = 9.16 * kCellsPerMetre;
  const double goalAreaDepth = 5.5 * kCellsPerMetre;
  outline(middle - goalAreaWidth, 0, middle + goalAreaWidth, goalAreaDepth);
  outline(middle - goalAreaWidth, kAlong, middle + goalAreaWidth, kAlong - goalAreaDepth);
  const double goalWidth = 3.66 * kCellsPerMetre;
  for (const double Y : {edgeY, kAlong - edgeY}) s->Line(middle - goalWidth, Y, middle + goalWidth, Y, forms::Black);
  picField->update();
}

void MatchStats::picField_MouseMove(double X, double Y) {
  const auto along = static_cast<std::int64_t>(std::floor(Y));
  const auto across = static_cast<std::int64_t>(std::floor(X));
  // Outside the grid (its outermost left and top border lines) the tip keeps its text.
  if (!(std::isfinite(X) && std::isfinite(Y)) || along < 0 || along >= kAlong || across < 0 || across >= kAcross) return;
  picField->setToolTip(QString::fromStdString("Gezählte Ballaufenthalte: " + std::to_string(BallPosCounts[along][across])));
}

void MatchStats::FillTeamList() {
  {
    const QSignalBlocker quiet(cmbTeam);
    cmbTeam->clear();
    for (std::int16_t squad = 0; squad < 2; ++squad)
      cmbTeam->addItem(QString::fromStdString(StatsRecording->TeamName(squad)));
    cmbTeam->setCurrentIndex(-1);
  }
  cmbTeam->setCurrentIndex(0);  // its selection fills the table
}

void MatchStats::ShowPlayerStats() {
  try {
    const int squad = cmbTeam->currentIndex();
    for (int r = 0; r < kTableRows; ++r) {
      std::shared_ptr<ClassPlayerMatchStats> player;
      try {
        player = StatsRecording->PlayerStats(static_cast<std::int16_t>(squad)).item(r + 1);
      } catch (const rt::Error&) {
        // the squad has fewer players
      }
      fillRow(r, player.get());
    }
  } catch (const rt::Error&) {
    ShowError("", 16, "Fehler");
  }
  placeColumns();
}

void MatchStats::fillRow(int r, const ClassPlayerMatchStats* player) {
  for (const Column& column : kColumns) (this->*column.labels)[r]->setVisible(player != nullptr);
  if (!player) return;
  lblPlayerName[r]->caption(player->PlayerName() + " (" + std::to_string(player->PlayerNumber()) + ")");
  const struct {
    forms::Label* label;
    std::int32_t success;
    std::int32_t failure;
  } shares[] = {
      {lblTacklings[r], player->BallsWon(), player->BallsNotWon()},
      {lblDribblings[r], player->BallsKept(), player->BallsLost()},
      {lblPasses[r], player->GoodPasses(), player->BadPasses()},
      {lblStops[r], player->BallsStopped(), player->BallsNotStopped()},
  };
  for (const auto& share : shares) {
    share.label->caption(stats::percentText(share.success, share.failure));
    share.label->setToolTip(
        QString::fromStdString(std::to_string(std::int64_t{share.success} + share.failure) + " gesamt"));
  }
  lblShots[r]->caption(std::to_string(player->ShotsOnGoal()));
  lblGoals[r]->caption(std::to_string(player->GoalsScored()));
  lblCondition[r]->caption(stats::userNumberText(player->ConditionUsed()));
}
