#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "QtTranslation.h"
#include "Screenshot.h"
#include "TeamSetupFixture.h"

namespace {

// Qt's German translation, installed before the editor window is built, as the program's main does it.
struct QtGermanInstalled {
  QTranslator translator;
  bool installed = installQtGerman(translator);
};

class QtGerman : public QtGermanInstalled, public editor_test::TeamSetupFixture {
 protected:
  void SetUp() override {
    TeamSetupFixture::SetUp();
    if (!installed) GTEST_SKIP() << "Qt's German translation is not installed (Debian: qt6-translations-l10n)";
  }
};

std::string keys(const forms::MenuItem& entry) {
  return entry.action()->shortcut().toString(QKeySequence::NativeText).toStdString();
}

}  // namespace

TEST_F(QtGerman, MenusShowGermanKeyNamesBesideTheirOwnCaptions) {
  editRemote(demoSetup(), [&](TeamSetup& w) {
    struct Row {
      const char* name;
      const forms::MenuItem& entry;
      std::string caption;
      std::string keys;
    };
    const Row rows[] = {
        {"copy", *w.MenuCopy, "&Kopieren", "Strg+C"},
        {"paste", *w.MenuPaste, "E&infügen", "Strg+V"},
        {"exit", *w.MenuExit, "Be&enden", "Strg+X"},
        {"download", *w.MenuInternetDownload, "Aufstellung he&runterladen", "Strg+D"},
        {"mirror", *w.MenuEditMirrorBallPos, "Aktuelle Ball-&Position spiegeln", "Strg+M"},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(row.entry.caption(), row.caption);
      EXPECT_EQ(keys(row.entry), row.keys);
    }
    EXPECT_EQ(w.windowTitle().toStdString(), "Mannschaftstaktik für FC Beispiel");
    EXPECT_EQ(w.MenuEditMenu->title().toStdString(), "&Bearbeiten");
    w.MenuEditMenu->popup(w.mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.MenuEditMenu));
    testing_support::screenshot(*w.MenuEditMenu, "TeamSetup_menu_edit_german");
    w.MenuEditMenu->hide();
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(QtGerman, QtsFileDialogSpeaksGermanUnderTheProgramsTitle) {
  std::string title, accept, cancel, fileName;
  driver.when("QFileDialog", [&](QWidget& w) {
    auto& dialog = static_cast<QFileDialog&>(w);
    title = dialog.windowTitle().toStdString();
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    accept = buttons->button(QDialogButtonBox::Open)->text().toStdString();
    cancel = buttons->button(QDialogButtonBox::Cancel)->text().toStdString();
    fileName = dialog.findChild<QLabel*>("fileNameLabel")->text().toStdString();
    testing_support::screenshot(dialog, "TeamSetup_file_dialog_german");
    dialog.reject();
  });
  editLocal(localSetup(), db, [&](TeamSetup& w) {
    boxes.queueAnswer(forms::answer::No);  // the file as a new setup
    w.MenuFileLoad->trigger();
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(title, "Taktik laden");
  EXPECT_EQ(accept, "&Öffnen");
  EXPECT_EQ(cancel, "Abbrechen");
  EXPECT_EQ(fileName, "Datei&name:");
}
