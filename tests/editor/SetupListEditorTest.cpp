#include <gtest/gtest.h>

#include <QTest>

#include "TeamSetupFixture.h"
#include "forms/ListBox.h"

using editor_test::press;

namespace {

// The setup list of team 7 with the program's own editor window behind create and edit.
class SetupListEditor : public editor_test::EditorTest {
 public:
  void SetUp() override {
    EditorTest::SetUp();
    LoggedInUserName("demo");
    list = std::make_unique<frmSetupMaint>();
    std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
    list->MaintainSetups(7, given);
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    boxes.clear();
  }
  void TearDown() override {
    list.reset();
    EditorTest::TearDown();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < list->lstSetup->listCount(); ++i) out.push_back(list->lstSetup->list(i));
    return out;
  }
  // Types a text into a box of the editor window and leaves it, as a user does.
  static void type(forms::TextBox& box, const std::string& text) {
    box.setFocus();
    box.text(text);
    QTest::keyClick(&box.editor(), Qt::Key_Tab);
  }

  std::unique_ptr<frmSetupMaint> list;
};

}  // namespace

TEST_F(SetupListEditor, CreateOpensTheEditorWindowOnANewSetupAndListsItOnceSaved) {
  bool listDisabled = false;
  editor_test::whenShown(driver, TeamSetupWindow(), [&](TeamSetup& w) {
    listDisabled = !list->isEnabled();
    EXPECT_EQ(w.txtSetupName->text(), "Neue Aufstellung");
    EXPECT_EQ(w.ComOK->caption(), "Speichern");
    type(*w.txtSetupName, "Aus der Liste");
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  press(*list, "btnSetupCreate");
  EXPECT_TRUE(listDisabled);
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"4-4-2 Grundordnung", "3-5-2 Offensiv", "Aus der Liste", "5-3-2 Defensiv"}));
  EXPECT_EQ(value("SELECT Name FROM TeamSetup WHERE TeamID=7 AND SetupNo=3", "Name"), "Aus der Liste");
  EXPECT_TRUE(list->isEnabled());
}

TEST_F(SetupListEditor, BeendenWithJaUploadsTheNewSetupAndTheListShowsIt) {
  editor_test::whenShown(driver, TeamSetupWindow(), [&](TeamSetup& w) {
    type(*w.txtSetupName, "Über Beenden");
    boxes.queueAnswer(forms::answer::Yes);
    w.MenuExit->trigger();
  });
  press(*list, "btnSetupCreate");
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"4-4-2 Grundordnung", "3-5-2 Offensiv", "Über Beenden", "5-3-2 Defensiv"}));
  ASSERT_EQ(boxes.shown().size(), 4u) << "the list's notice, the question, the upload's two";
  EXPECT_EQ(boxes.shown()[1].style, 35);
  EXPECT_EQ(boxes.shown()[3].text, "Die Taktik wurde auf dem Server gespeichert.");
}

TEST_F(SetupListEditor, EditOpensTheSelectedSetupAndRenamesItsEntryOnceSaved) {
  list->lstSetup->listIndex(1);
  editor_test::whenShown(driver, TeamSetupWindow(), [&](TeamSetup& w) {
    EXPECT_EQ(w.txtSetupName->text(), "3-5-2 Offensiv");
    type(*w.txtSetupName, "3-5-2 umbenannt");
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  press(*list, "btnSetupEdit");
  EXPECT_EQ(entries()[1], "3-5-2 umbenannt");
  EXPECT_EQ(value("SELECT Name FROM TeamSetup WHERE TeamID=7 AND SetupNo=2", "Name"), "3-5-2 umbenannt");
}
