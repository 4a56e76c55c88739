#include "frmSetupPasteSelective.h"

#include "ClassSquadSetup.h"
#include "forms/Frame.h"
#include "forms/OptionButton.h"
#include "forms/Twips.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

using tactics::text;

namespace {

std::unique_ptr<forms::Label> playerLabel(QWidget* parent, bool hidden) {
  auto label = std::make_unique<forms::Label>(parent);
  forms::setGeometry(*label, {705, 495, 0, 0});
  label->autoSize(true);
  if (hidden) label->hide();
  return label;
}

forms::OptionButton* option(QWidget* parent, const char* caption, double top) {
  auto* button = new forms::OptionButton(parent, caption);
  forms::setGeometry(*button, {120, top, 2415, 195});
  return button;
}

}  // namespace

frmSetupPasteSelective::frmSetupPasteSelective(QWidget* owner)
    : PositionDialog(owner, "frmSetupPasteSelective", "Selektives Einfügen",
                     {rt::ObjectErrorBase + 2009, "frmSetupPasteSelective",
                      "Form must be called via the GetSettings()-method!"}),
      chkPosNo(rowCheck(false), [this](int) { return rowCheck(true); }),
      lblPosPlayer(playerLabel(&client(), false), [this](int) { return playerLabel(&client(), true); }) {
  lblPosHeader = headerLabel("Pos.", 120);
  lblPlayerHeader = headerLabel("Spieler", 705);
  fraPasteFor = new forms::Frame(&client(), "Einfügen für");
  forms::setGeometry(*fraPasteFor, {120, 3330, 2655, 600});
  optCurrentBallPos = option(fraPasteFor, "a&ktuelle Ballposition", 180);
  optAllBallPos = option(fraPasteFor, "&alle Ballpositionen", 375);
  optCurrentBallPos->value(true);
}

std::shared_ptr<tactics::PosToCopyCollection> frmSetupPasteSelective::GetSetting(
    const ClassSquadSetup& iSquadFile, bool& oForAllBallPos, const tactics::PosToCopyCollection* iSettings,
    double iPosLeft, double iPosTop) {
  openedAt(iPosLeft, iPosTop);
  result_.reset();
  FillRows(iSquadFile, iSettings);
  optCurrentBallPos->value(true);
  showModal();
  if (result_) oForAllBallPos = forAllBallPos_;
  return std::move(result_);
}

void frmSetupPasteSelective::FillRows(const ClassSquadSetup& squad, const tactics::PosToCopyCollection* iSettings) {
  load();
  for (int i = 0; i < squad.AllowedPlayers(); ++i) {
    if (!chkPosNo.exists(i)) {
      const forms::CheckBox& previousBox = chkPosNo.item(i - 1);
      forms::CheckBox& box = chkPosNo.load(i);
      forms::setTop(box, forms::top(previousBox) + forms::height(previousBox));
      box.show();
      forms::Label& label = lblPosPlayer.load(i);
      forms::setTop(label, forms::top(lblPosPlayer.item(i - 1)) + forms::height(previousBox));
    }
    const std::string position = text(i + 1);
    chkPosNo.item(i).setText(QString::fromStdString(position));
    const auto player = squad.GetPositionPlayer(rt::toInt16(static_cast<std::int64_t>(i + 1)));
    forms::Label& label = lblPosPlayer.item(i);
    label.caption(player ? player->PlayerName() : std::string());
    label.show();
    chkPosNo.item(i).value(iSettings && iSettings->contains(position) ? 1 : 0);
  }
}

void frmSetupPasteSelective::btnOK_Click() {
  auto chosen = std::make_shared<tactics::PosToCopyCollection>();
  for (int i : chkPosNo.indexes()) {
    if (chkPosNo.item(i).value() != 1) continue;
    const std::int16_t position = rt::toInt16(static_cast<std::int64_t>(i + 1));
    chosen->add(position, text(position));
  }
  forAllBallPos_ = optAllBallPos->value();
  result_ = std::move(chosen);
  unload();
}

// The rows of the next opening are built anew.
void frmSetupPasteSelective::formUnload() {
  PositionDialog::formUnload();
  for (int i : chkPosNo.indexes())
    if (i > 0) {
      chkPosNo.unload(i);
      lblPosPlayer.unload(i);
    }
}
