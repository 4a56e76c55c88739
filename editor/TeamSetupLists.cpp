// The position and bench lists: one row per position, one per bench player in shirt-number order, each with the
// player's name and number and six skill labels coloured by his summary skills.

#include <algorithm>
#include <cmath>

#include "EditorPictures.h"
#include "TeamSetup.h"
#include "TeamSetupDesign.h"
#include "forms/CopyingArray.h"
#include "forms/Fonts.h"
#include "forms/Tag.h"
#include "runtime/Error.h"

namespace {

const QColor kRowGreen(0, 128, 0);
const QColor kSkillDesign(255, 255, 128);

struct SkillColumn {
  const char* name;
  const char* caption;
  const char* tooltip;
  double positionLeft;
  double benchLeft;
};

// In the order in which the skills are read: Fitness, OffensiveSkill, DefensiveSkill, MidfieldSkill, TeamSkill,
// GoalieSkill.
constexpr SkillColumn kSkills[6] = {
    {"Fitness", "Ftn", "Fitness", 2880, 2865},
    {"Offensive", "Off", "Offensivfähigkeit", 3480, 3465},
    {"Defensive", "Def", "Defensivfähigkeit", 3960, 3945},
    {"BallControl", "Mdf", "Ballbeherrschung", 3720, 3705},
    {"TeamSkill", "Tm", "Teamspielfähigkeit", 3120, 3105},
    {"Goalie", "Gl", "Torwartfähigkeit", 4200, 4185},
};

forms::Label* makeRowLabel(QWidget& panel, const QString& name, const forms::TwipRect& place) {
  auto* label = new forms::Label(&panel);
  label->setObjectName(name);
  label->backColor(kRowGreen);
  label->foreColor(Qt::white);
  label->setFont(forms::designFont("MS Sans Serif", 9.75, true));
  forms::setGeometry(*label, place);
  return label;
}

forms::Label* makeSkillLabel(QWidget& panel, const QString& name, const SkillColumn& column, double left,
                             double top) {
  auto* label = new forms::Label(&panel, column.caption);
  label->setObjectName(name);
  label->setToolTip(QString::fromUtf8(column.tooltip));
  label->backColor(kSkillDesign);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(forms::designFont("MS Sans Serif", 6.75));
  forms::setGeometry(*label, {left, top, 255, 240});
  return label;
}

std::string playerText(const ClassPlayerFile& player) {
  return player.PlayerName() + " (" + std::to_string(player.PlayerNumber()) + ")";
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void checkRow(int row) {
  if (row < 0 || row >= TeamSetup::kRows) rt::raise(rt::err::ControlArrayElementMissing, "TeamSetup");
}

}  // namespace

QColor TeamSetup::SkillColor(double v) {
  v = std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0);
  const double d = v * 511;
  const auto channel = [](double c) { return std::min(255, static_cast<int>(std::nearbyint(c))); };
  if (v > 0.5) return QColor(channel(511 - d), 255, 0);
  return QColor(255, channel(d), 0);
}

void TeamSetup::designPositionRows() {
  for (int i = 0; i < kRows; ++i) {
    const double top = 240.0 * i;
    NrIcon[i] = new forms::Picture(picPlayers);
    NrIcon[i]->setObjectName(QStringLiteral("NrIcon%1").arg(i));
    forms::setGeometry(*NrIcon[i], {0, top, 285, 315});
    NrIcon[i]->picture(PositionNumberPicture(i + 1, NrIcon[i]->size()));
    NrIcon[i]->hide();
    LabelPlayer[i] = makeRowLabel(*picPlayers, QStringLiteral("LabelPlayer%1").arg(i),
                                  {255, i == 0 ? 30 : top, 2625, 240});
    std::array<forms::Label*, kRows>* columns[6] = {&FitnessLabel,   &OffensiveLabel, &DefensiveLabel,
                                                    &BallControlLabel, &TeamSkillLabel, &GoalieLabel};
    for (int k = 0; k < 6; ++k) {
      const SkillColumn& column = kSkills[k];
      (*columns[k])[i] = makeSkillLabel(*picPlayers, QStringLiteral("%1Label%2").arg(column.name).arg(i), column,
                                        column.positionLeft, top);
    }
  }
}

void TeamSetup::designBenchRows() {
  const auto named = [](const char* base) {
    return [base](forms::Label& label, int index) {
      label.setObjectName(QStringLiteral("%1%2").arg(QLatin1String(base)).arg(index));
    };
  };
  auto first = std::unique_ptr<forms::Label>(makeRowLabel(*picSubstitutes, {}, {0, 0, 2865, 240}));
  first->hide();
  LabelSubstPlayer = forms::copyingArray<forms::Label>(
      std::move(first), [this, name = named("LabelSubstPlayer")](forms::Label& row, int index) {
        name(row, index);
        connectBenchRow(row, index);
      });
  std::unique_ptr<LabelArray>* columns[6] = {&FitnessSubstLabel,     &OffensiveSubstLabel, &DefensiveSubstLabel,
                                             &BallControlSubstLabel, &TeamSkillSubstLabel, &GoalieSubstLabel};
  const char* names[6] = {"FitnessSubstLabel",     "OffensiveSubstLabel", "DefensiveSubstLabel",
                          "BallControlSubstLabel", "TeamSkillSubstLabel", "GoalieSubstLabel"};
  for (int k = 0; k < 6; ++k) {
    auto label = std::unique_ptr<forms::Label>(makeSkillLabel(*picSubstitutes, {}, kSkills[k], kSkills[k].benchLeft, 0));
    label->hide();
    *columns[k] = forms::copyingArray<forms::Label>(std::move(label), named(names[k]));
  }
}

std::array<forms::Label*, 6> TeamSetup::positionSkillLabels(int row) const {
  checkRow(row);
  return {FitnessLabel[row], OffensiveLabel[row],   DefensiveLabel[row],
          BallControlLabel[row], TeamSkillLabel[row], GoalieLabel[row]};
}

std::array<forms::Label*, 6> TeamSetup::benchSkillLabels(int row) const {
  return {&FitnessSubstLabel->item(row),     &OffensiveSubstLabel->item(row), &DefensiveSubstLabel->item(row),
          &BallControlSubstLabel->item(row), &TeamSkillSubstLabel->item(row), &GoalieSubstLabel->item(row)};
}

void TeamSetup::ShowSkillLabels(int row, bool onBench, const ClassPlayerFile* player) {
  const auto labels = onBench ? benchSkillLabels(row) : positionSkillLabels(row);
  for (forms::Label* label : labels) label->hide();
  if (!player) return;
  const double skills[6] = {player->Fitness(),       player->OffensiveSkill(), player->DefensiveSkill(),
                            player->MidfieldSkill(), player->TeamSkill(),      player->GoalieSkill()};
  for (int k = 0; k < 6; ++k) labels[k]->backColor(SkillColor(skills[k]));
  for (forms::Label* label : labels) label->show();
}

void TeamSetup::ShowPositionPlayer(const ClassPlayerFile* player, int position) {
  const int i = position - 1;
  checkRow(i);
  const std::string text = player ? playerText(*player) : std::string();
  const std::string id = player ? trimmed(player->PlayerID()) : std::string();
  LabelPlayer[i]->caption(text);
  forms::tag(*LabelPlayer[i], id);
  ShowSkillLabels(i, false, player);
  forms::Picture& icon = NumberIcon->item(i);
  icon.setToolTip(QString::fromStdString(text));
  forms::tag(icon, id);
  icon.show();
}

void TeamSetup::AddSubstitute(const std::shared_ptr<ClassPlayerFile>& player) {
  int n = 0;
  if (!LabelSubstPlayer->item(0).isHidden()) {
    n = LabelSubstPlayer->ubound() + 1;
    const forms::Label& above = LabelSubstPlayer->item(n - 1);
    const double top = forms::top(above) + forms::height(above);
    forms::setTop(LabelSubstPlayer->load(n), top);
    for (auto* column : {&FitnessSubstLabel, &TeamSkillSubstLabel, &OffensiveSubstLabel, &BallControlSubstLabel,
                         &DefensiveSubstLabel, &GoalieSubstLabel})
      forms::setTop((*column)->load(n), top);
  }
  showBenchRow(n, true);
  for (int d = LabelSubstPlayer->ubound() - 1; d >= 0; --d) {
    const std::int16_t h =
        FormSquadSetup->Substitutes().item(forms::tag(LabelSubstPlayer->item(d)))->PlayerNumber();
    if (player->PlayerNumber() >= h) {
      writeBenchRow(d + 1, *player);
      return;
    }
    copyBenchRow(d, d + 1);
  }
  writeBenchRow(0, *player);
}

void TeamSetup::ClearSubstitutes() {
  for (int i = LabelSubstPlayer->ubound(); i >= 1; --i) {
    for (auto* column : {&LabelSubstPlayer, &FitnessSubstLabel, &TeamSkillSubstLabel, &OffensiveSubstLabel,
                         &BallControlSubstLabel, &DefensiveSubstLabel, &GoalieSubstLabel})
      (*column)->unload(i);
  }
  LabelSubstPlayer->item(0).caption("");
  forms::tag(LabelSubstPlayer->item(0), "");
  showBenchRow(0, false);
}

void TeamSetup::writeBenchRow(int row, const ClassPlayerFile& player) {
  forms::Label& label = LabelSubstPlayer->item(row);
  label.caption(playerText(player));
  forms::tag(label, player.PlayerID());
  ShowSkillLabels(row, true, &player);
}

void TeamSetup::copyBenchRow(int from, int to) {
  forms::Label& source = LabelSubstPlayer->item(from);
  forms::Label& target = LabelSubstPlayer->item(to);
  target.caption(source.caption());
  forms::tag(target, forms::tag(source));
  const auto sourceSkills = benchSkillLabels(from);
  const auto targetSkills = benchSkillLabels(to);
  for (int k = 0; k < 6; ++k) targetSkills[k]->backColor(sourceSkills[k]->backColor());
}

void TeamSetup::showBenchRow(int row, bool visible) {
  LabelSubstPlayer->item(row).setVisible(visible);
  for (forms::Label* label : benchSkillLabels(row)) label->setVisible(visible);
}

// Rows beyond the setup's positions show no skills either: they would read as those of a missing player.
void TeamSetup::showLineUp() {
  const ClassSquadSetup& setup = *FormSquadSetup;
  for (int i = 0; i < kRows; ++i) {
    ShowSkillLabels(i, false, nullptr);
    if (i < setup.AllowedPlayers())
      ShowPositionPlayer(setup.GetPositionPlayer(static_cast<std::int16_t>(i + 1)).get(), i + 1);
  }
  ClearSubstitutes();
  for (const auto& player : setup.Substitutes()) AddSubstitute(player);
}

void TeamSetup::RemovePositionPlayer(const ClassPlayerFile& player) {
  const std::string id = trimmed(player.PlayerID());
  for (int i = 0; i < kRows; ++i) {
    if (forms::tag(*LabelPlayer[i]) != id) continue;
    LabelPlayer[i]->caption("");
    forms::tag(*LabelPlayer[i], "");
    ShowSkillLabels(i, false, nullptr);
    forms::Picture& icon = NumberIcon->item(i);
    icon.setToolTip({});
    forms::tag(icon, "");
  }
}

void TeamSetup::RemoveSubstitute(const ClassPlayerFile& player) {
  const int last = LabelSubstPlayer->ubound();
  int row = 0;
  while (row <= last && forms::tag(LabelSubstPlayer->item(row)) != player.PlayerID()) ++row;
  if (row > last) return;  // no bench row of his: nothing to close up
  for (; row < last; ++row) copyBenchRow(row + 1, row);
  if (last == 0) return showBenchRow(0, false);
  for (auto* column : {&LabelSubstPlayer, &FitnessSubstLabel, &TeamSkillSubstLabel, &OffensiveSubstLabel,
                       &BallControlSubstLabel, &DefensiveSubstLabel, &GoalieSubstLabel})
    (*column)->unload(last);
}

// The model first: it refuses a position it cannot take before anything moves, and the lists stay as they are.
void TeamSetup::SubstituteToPosition(std::shared_ptr<ClassPlayerFile> player, int position) {
  FormSquadSetup->MoveSubstituteToPlayer(rt::Variant(player->PlayerID()).toInt32(),
                                         static_cast<std::int16_t>(position));
  RemoveSubstitute(*player);
  ShowPositionPlayer(player.get(), position);
}

void TeamSetup::PositionToSubstitutes(std::shared_ptr<ClassPlayerFile> player, int position) {
  RemovePositionPlayer(*player);
  FormSquadSetup->MovePlayerToSubstitute(static_cast<std::int16_t>(position));
  AddSubstitute(player);
}
