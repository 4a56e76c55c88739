#include "frmChangePlayerNumber.h"

#include "ClassSquadSetup.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Fonts.h"
#include "forms/Label.h"
#include "forms/MessageBox.h"
#include "forms/Designed.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

namespace {

constexpr const char* kDesignText = "Rückennummer für #0 angeben:";
forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, forms::TwipRect place) {
  return forms::designed(new forms::CommandButton(parent, caption), name, place);
}

// Every occurrence of what in text replaced by with.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

frmChangePlayerNumber::frmChangePlayerNumber(QWidget* owner) : forms::Form(owner) {
  setObjectName(QStringLiteral("frmChangePlayerNumber"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Rückennummer einstellen"));
  QWidget& c = client();
  c.setFont(forms::designFont("MS Sans Serif", 8.25));
  lblText = new forms::Label(&c, kDesignText);
  lblText->setObjectName(QStringLiteral("lblText"));
  forms::setGeometry(*lblText, {120, 120, 4215, 255});
  cmbPlayerNumbers = new forms::ComboBox(&c);
  cmbPlayerNumbers->setObjectName(QStringLiteral("cmbPlayerNumbers"));
  forms::setGeometry(*cmbPlayerNumbers, {120, 360, 4815, 315});
  btnOK = button(&c, "btnOK", "OK", {1440, 840, 975, 375});
  bntCancel = button(&c, "bntCancel", "Cancel", {2520, 840, 975, 375});
  btnOK->Click.connect([this] { btnOK_Click(); });
  bntCancel->Click.connect([this] { bntCancel_Click(); });
  defaultButton(btnOK);
  cancelButton(bntCancel);
}

std::int16_t frmChangePlayerNumber::GetNumber(const ClassSquadSetup& iSquadSetup, const ClassPlayerFile& iPlayer) {
  FormCalledViaGetNumber = true;
  FormChosenNumber = 0;
  FormSquadSetup = &iSquadSetup;
  FormPlayer = &iPlayer;
  lblText->caption(replaced(kDesignText, "#0", iPlayer.PlayerName()));
  FillNumberList();
  forms::setFixedClientSize(*this, 5040, 1290);
  if (parentWidget()) forms::centreOnOwner(*this);
  showModal();
  return FormChosenNumber;
}

void frmChangePlayerNumber::FillNumberList() {
  cmbPlayerNumbers->clearItems();
  for (std::int16_t n = 1; n <= 99; ++n) {
    const std::shared_ptr<ClassPlayerFile> wearer = FormSquadSetup->GetPlayerByNumber(n);
    cmbPlayerNumbers->addItem(std::to_string(n) + (wearer ? " (" + wearer->PlayerName() + ")" : " (frei)"));
    cmbPlayerNumbers->itemData(cmbPlayerNumbers->listCount() - 1, n);
  }
  const std::int16_t own = FormPlayer->PlayerNumber();
  if (own >= 1 && own <= 99) cmbPlayerNumbers->listIndex(own - 1);
}

void frmChangePlayerNumber::formLoad() {
  if (!FormCalledViaGetNumber)
    rt::raise(2009, "frmChangePlayerNumber", "Form must be called via GetNumber() method!");
}

void frmChangePlayerNumber::formUnload() { FormCalledViaGetNumber = false; }

void frmChangePlayerNumber::btnOK_Click() {
  const int chosen = cmbPlayerNumbers->listIndex();
  if (chosen < 0) {
    forms::msgBox("Sie haben noch keine Nummer ausgewählt!");
    return;
  }
  FormChosenNumber = static_cast<std::int16_t>(cmbPlayerNumbers->itemData(chosen));
  unload();
}

void frmChangePlayerNumber::bntCancel_Click() { unload(); }
