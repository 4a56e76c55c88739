// Moving players between the position and bench lists with the mouse, and the player menu's number change.

#include <QFontMetrics>

#include "ShowError.h"
#include "TeamSetup.h"
#include "forms/ControlEvents.h"
#include "forms/Drag.h"
#include "forms/MousePointer.h"
#include "forms/PopupMenu.h"
#include "forms/Tag.h"
#include "forms/Twips.h"
#include "forms/Unhandled.h"
#include "frmChangePlayerNumber.h"
#include "runtime/Convert.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kNoDrop = 12;

}  // namespace

void TeamSetup::listHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ShowError("", 16, "Fehler");
    // Whatever an inconsistent setup left half moved, the lists show the model's line-up again.
    if (FormSquadSetup) forms::guarded([this] { showLineUp(); });
  }
}

// The position row the drag started from, or none (a bench or pitch drag).
int TeamSetup::dragSourceRow() const {
  for (int i = 0; i < kRows; ++i)
    if (DragSource == LabelPlayer[i]) return i;
  return -1;
}

bool TeamSetup::takesPlayers(int row) const { return FormSquadSetup && row < FormSquadSetup->AllowedPlayers(); }

void TeamSetup::startRowDrag(forms::Label& row, QWidget& source, const forms::TwipRect& outline) {
  row.backColor(HighlightColor);
  forms::setGeometry(*DragLabel, outline);
  forms::mousePointer(*DragLabel, 0);  // a drop on the bench may have left it showing the no-drop sign
  DragSource = &source;
  DraggedPlayerID = forms::tag(row);
  forms::drag(*DragLabel);
}

void TeamSetup::popupPlayerMenu(const forms::Label& row) {
  MenuPlayerID = forms::tag(row);
  forms::popupMenu(*MenuPlayerMenu, forms::popup::CenterAlign);
}

void TeamSetup::LabelPlayer_MouseDown(int Index, int Button) {
  listHandler([&] {
    forms::Label& row = *LabelPlayer[Index];
    if (row.caption().empty() || !takesPlayers(Index)) return;
    if (Button == kLeftButton) {
      const forms::TwipRect r = forms::geometry(row);
      startRowDrag(row, row, {forms::left(*picPlayers) + r.left, forms::top(*picPlayers) + r.top, r.width, r.height});
    } else if (Button == kRightButton) {
      popupPlayerMenu(row);
    }
  });
}

void TeamSetup::LabelSubstPlayer_MouseDown(int Index, int Button, double Y) {
  listHandler([&] {
    forms::Label& row = LabelSubstPlayer->item(Index);
    if (row.caption().empty()) return;
    if (Button == kLeftButton) {
      const forms::TwipRect r = forms::geometry(row);
      // One line of the font the window's controls were designed with, not of the desktop's.
      const double h = forms::toTwips(QFontMetrics(client().font()).height());
      startRowDrag(row, *picSubstitutes,
                   {forms::left(*picSubstitutes) + r.left, forms::top(*picSubstitutes) + r.top + Y - h / 2, r.width, h});
    } else if (Button == kRightButton) {
      popupPlayerMenu(row);
    }
  });
}

void TeamSetup::LabelPlayer_DragOver(int Index, QWidget& Source, int State) {
  listHandler([&] {
    if (!DragSource || State == forms::DragMove || !takesPlayers(Index)) return;
    if (DragSource == PicField) forms::mousePointer(Source, State == forms::DragEnter ? kNoDrop : 0);
    forms::Label& row = *LabelPlayer[Index];
    const int from = dragSourceRow();
    if (State == forms::DragLeave)
      row.backColor(NormalRowColor);
    else if (from < 0 || row.caption() != LabelPlayer[from]->caption())
      row.backColor(HighlightColor);
  });
}

void TeamSetup::LabelSubstPlayer_DragOver(int Index, QWidget& Source, int State) {
  listHandler([&] {
    if (!DragSource || State == forms::DragMove) return;
    benchDragPointer(Source, State);
    LabelSubstPlayer->item(Index).backColor(State == forms::DragEnter ? HighlightColor : NormalRowColor);
  });
}

void TeamSetup::picSubstitutes_DragOver(QWidget& Source, int State) {
  listHandler([&] {
    if (!DragSource || State == forms::DragMove) return;
    benchDragPointer(Source, State);
  });
}

void TeamSetup::benchDragPointer(QWidget& source, int state) {
  if (DragSource == PicField || DragSource == picSubstitutes)
    forms::mousePointer(source, state == forms::DragEnter ? kNoDrop : 0);
}

void TeamSetup::LabelPlayer_DragDrop(int Index) {
  listHandler([&] {
    forms::Label& target = *LabelPlayer[Index];
    target.backColor(NormalRowColor);
    if (!takesPlayers(Index)) return;
    const int from = dragSourceRow();
    if (from == Index || (from < 0 && DragSource != picSubstitutes)) return;
    const std::string holder = forms::tag(target);
    const auto& players = FormSquadSetup->Players();
    const auto& bench = FormSquadSetup->Substitutes();
    const auto b = holder.empty() ? nullptr : players.item(holder);
    if (from >= 0) {
      const auto a = players.item(DraggedPlayerID);
      if (b) PositionToSubstitutes(b, Index + 1);
      PositionToSubstitutes(a, from + 1);
      SubstituteToPosition(bench.item(DraggedPlayerID), Index + 1);
      if (b) SubstituteToPosition(bench.item(holder), from + 1);
    } else {
      const auto a = bench.item(DraggedPlayerID);
      if (b) PositionToSubstitutes(b, Index + 1);
      SubstituteToPosition(a, Index + 1);
    }
    comRestoreOriginal->setEnabled(true);
  });
}

void TeamSetup::LabelSubstPlayer_DragDrop(int Index) {
  listHandler([&] {
    forms::Label& target = LabelSubstPlayer->item(Index);
    target.backColor(NormalRowColor);
    const int from = dragSourceRow();
    if (from < 0) return;
    const auto s = FormSquadSetup->Substitutes().item(std::string(rt::trimBlanks(forms::tag(target))));
    PositionToSubstitutes(FormSquadSetup->Players().item(DraggedPlayerID), from + 1);
    SubstituteToPosition(s, from + 1);
    comRestoreOriginal->setEnabled(true);
  });
}

void TeamSetup::picSubstitutes_DragDrop(QWidget& Source) {
  listHandler([&] {
    forms::mousePointer(Source, 0);
    const int from = dragSourceRow();
    if (from < 0) return;
    PositionToSubstitutes(FormSquadSetup->Players().item(forms::tag(*LabelPlayer[from])), from + 1);
    comRestoreOriginal->setEnabled(true);
  });
}

void TeamSetup::LabelPlayer_DblClick(int Index) {
  listHandler([&] {
    const std::string id = forms::tag(*LabelPlayer[Index]);
    if (id.empty() || !takesPlayers(Index)) return;
    PositionToSubstitutes(FormSquadSetup->Players().item(id), Index + 1);
  });
}

void TeamSetup::LabelSubstPlayer_DblClick(int Index) {
  listHandler([&] {
    const std::string id = forms::tag(LabelSubstPlayer->item(Index));
    if (id.empty()) return;
    for (std::int16_t p = 1; p <= FormSquadSetup->AllowedPlayers(); ++p)
      if (!FormSquadSetup->GetPositionPlayer(p))
        return SubstituteToPosition(FormSquadSetup->Substitutes().item(id), p);
  });
}

void TeamSetup::MenuPlayerChangeNumber_Click() {
  if (!FormSquadSetup) return;
  const auto& players = FormSquadSetup->Players();
  const auto& bench = FormSquadSetup->Substitutes();
  const auto player = players.contains(MenuPlayerID) ? players.item(MenuPlayerID)
                      : bench.contains(MenuPlayerID) ? bench.item(MenuPlayerID)
                                                     : nullptr;
  if (!player) return MenuPlayerID.clear();
  try {
    frmChangePlayerNumber dialog(this);
    const std::int16_t n = dialog.GetNumber(*FormSquadSetup, *player);
    if (n > 0) {
      {
        ServerWait wait(*this);
        FormSquadSetup->changePlayerNumber(player, n, FormZolDB, FormDB);
      }
      ShowSquadSetup();
    }
    MenuPlayerID.clear();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::designDragLabel() {
  DragLabel = new forms::Label(&client());
  DragLabel->setObjectName(QStringLiteral("DragLabel"));
  DragLabel->hide();
}

void TeamSetup::connectListHandlers() {
  for (int i = 0; i < kRows; ++i) {
    forms::ControlEvents& row = forms::events(*LabelPlayer[i]);
    row.MouseDown.connect([this, i](int button, int, double, double) { LabelPlayer_MouseDown(i, button); });
    row.DragOver.connect([this, i](QWidget& source, double, double, int state) { LabelPlayer_DragOver(i, source, state); });
    row.DragDrop.connect([this, i](QWidget&, double, double) { LabelPlayer_DragDrop(i); });
    row.DblClick.connect([this, i] { LabelPlayer_DblClick(i); });
  }
  forms::ControlEvents& bench = forms::events(*picSubstitutes);
  bench.DragOver.connect([this](QWidget& source, double, double, int state) { picSubstitutes_DragOver(source, state); });
  bench.DragDrop.connect([this](QWidget& source, double, double) { picSubstitutes_DragDrop(source); });
  MenuPlayerChangeNumber->Click.connect([this] { MenuPlayerChangeNumber_Click(); });
}

void TeamSetup::connectBenchRow(forms::Label& row, int index) {
  forms::ControlEvents& e = forms::events(row);
  e.MouseDown.connect([this, index](int button, int, double, double y) { LabelSubstPlayer_MouseDown(index, button, y); });
  e.DragOver.connect([this, index](QWidget& source, double, double, int state) {
    LabelSubstPlayer_DragOver(index, source, state);
  });
  e.DragDrop.connect([this, index](QWidget&, double, double) { LabelSubstPlayer_DragDrop(index); });
  e.DblClick.connect([this, index] { LabelSubstPlayer_DblClick(index); });
}
