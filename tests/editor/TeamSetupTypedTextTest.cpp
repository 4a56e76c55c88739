// Text being typed into the editor window's name or description box, the focus still in the box, and then a command
// from a menu, a popup menu or a shortcut that shows the setup again: the text stays, in the box and in the setup.
// On setup 1 of zolserver's demo team 7, named "4-4-2 Grundordnung".

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "FormationTestSupport.h"
#include "TeamSetupFixture.h"
#include "forms/MessageBox.h"
#include "frmMirrorSetup.h"
#include "frmSetupPasteSelective.h"

using editor_test::clickCentre;
using editor_test::TeamSetupFixture;

namespace {

class TypedText : public TeamSetupFixture {};

struct Command {
  const char* name;
  std::function<void(TypedText&, TeamSetup&)> before;  // before the typing
  std::function<void(TypedText&, TeamSetup&)> run;
};

void copyFormation(TypedText&, TeamSetup& w) { w.MenuCopy->trigger(); }

}  // namespace

TEST_F(TypedText, StaysThroughEveryCommandThatShowsTheSetupAgain) {
  const auto nothing = [](TypedText&, TeamSetup&) {};
  const auto answerYes = [](TypedText& t) { t.boxes.queueAnswer(forms::answer::Yes); };
  const Command commands[] = {
      {"Nummer ändern, his own number", nothing,
       [](TypedText& t, TeamSetup& w) {
         t.changeNumber(w.LabelSubstPlayer->item(0), [](frmChangePlayerNumber& d) {
           QTest::keyClick(d.cmbPlayerNumbers, Qt::Key_Return);
         });
       }},
      {"Einfügen", copyFormation,
       [](TypedText&, TeamSetup& w) { TypedText::chooseFromMenu(w, {w.MenuEditMenu}, *w.MenuPaste); }},
      {"für alle Ballpositionen einfügen", copyFormation,
       [](TypedText&, TeamSetup& w) {
         TypedText::chooseFromMenu(w, {w.MenuEditMenu, w.MenuEditPasteExtMenu}, *w.MenuPasteForAllBallPos);
       }},
      {"Selektives Einfügen", copyFormation,
       [](TypedText& t, TeamSetup& w) {
         t.driver.when("frmSetupPasteSelective", [](QWidget& dialog) {
           auto& d = static_cast<frmSetupPasteSelective&>(dialog);
           d.chkPosNo.item(2).value(1);
           clickCentre(*d.btnOK);
         });
         TypedText::chooseFromMenu(w, {w.MenuEditMenu, w.MenuEditPasteExtMenu}, *w.MenuPasteSelektive);
       }},
      {"Offensiv nach Defensiv kopieren", nothing,
       [answerYes](TypedText& t, TeamSetup& w) {
         answerYes(t);
         TypedText::chooseFromMenu(w, {w.MenuEditMenu, w.MenuEditExtFuncMenu}, *w.MenuEditDefAsOff);
       }},
      {"Defensiv nach Offensiv kopieren", nothing,
       [answerYes](TypedText& t, TeamSetup& w) {
         answerYes(t);
         TypedText::chooseFromMenu(w, {w.MenuEditMenu, w.MenuEditExtFuncMenu}, *w.MenuEditOffAsDef);
       }},
      {"spiegeln with Ctrl+M", nothing,
       [answerYes](TypedText& t, TeamSetup&) {
         t.driver.when("frmMirrorSetup", [](QWidget& dialog) {
           auto& d = static_cast<frmMirrorSetup&>(dialog);
           d.chkMirrorPos.item(1).value(1);
           clickCentre(*d.btnOK);
         });
         answerYes(t);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
       }},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    for (const bool description : {false, true}) {
      SCOPED_TRACE(description ? "Beschreibung" : "Taktikname");
      const auto setup = demoSetup(1);
      const std::string name = setup->TacticalSetup()->Name();
      const std::string text = setup->TacticalSetup()->Description();
      editRemote(setup, [&](TeamSetup& w) {
        c.before(*this, w);
        forms::TextBox& box = description ? *w.txtSetupDescription : *w.txtSetupName;
        clickCentre(box.editor());
        QTest::keyClick(&box.editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&box.editor(), " NEU2");
        c.run(*this, w);
        EXPECT_EQ(driver.pending(), 0u) << "the command ran";
        const ClassTacticalSetup& tactics = *w.FormSquadSetup->TacticalSetup();
        EXPECT_EQ(w.txtSetupName->text(), name + (description ? "" : " NEU2"));
        EXPECT_EQ(w.txtSetupDescription->text(), text + (description ? " NEU2" : ""));
        EXPECT_EQ(tactics.Name(), w.txtSetupName->text());
        EXPECT_EQ(tactics.Description(), w.txtSetupDescription->text());
        EXPECT_TRUE(tactics.Changed());
        w.ComCancel->click();
      });
      EXPECT_EQ(setup->TacticalSetup()->Name(), name) << "Abbrechen hands back the setup as passed in";
      EXPECT_EQ(setup->TacticalSetup()->Description(), text);
      takeBoxes();
    }
  }
}
