/*
 * Checks the choice of a file at three points: the translation of filter strings into Qt's form,
 * the scripted responder that answers in place of a dialog, and the real QFileDialog worked by key
 * strokes. While a ScopedFileDialogService lives, chooseFile goes to its responder, which hands
 * out the queued answers in order. The last test calls QtFileDialog directly. That call returns
 * only when the dialog has closed, so the ModalDriver step that types and confirms has to be
 * registered beforehand.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "ErrorOf.h"
#include "TempDir.h"
#include "forms/FileDialog.h"
#include "forms/ModalDriver.h"

using namespace forms;

TEST(FileDialog, FiltersBecomeQtFilters) {
  struct Row {
    const char* name;
    const char* filter;
    const char* qt;
  };
  // The string alternates description and patterns, split at "|". Semicolons between patterns
  // become spaces, entries are joined by ";;", and patterns are put in brackets only where the
  // description does not show them yet. A description with no patterns after it yields no entry.
  const Row rows[] = {
      {"patterns shown already", "Fulvanto Recordings (*.fvr)|*.fvr", "Fulvanto Recordings (*.fvr)"},
      {"patterns not shown", "Setups|*.fvs", "Setups (*.fvs)"},
      {"two entries, several patterns", "Bilder (*.bmp;*.gif)|*.bmp;*.gif|Alle|*.*",
       "Bilder (*.bmp *.gif);;Alle (*.*)"},
      {"empty", "", ""},
      {"description without patterns", "Nur Text", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(qtNameFilter(row.filter), row.qt);
  }
}

TEST(FileDialog, TheScriptedResponderRecordsAndAnswersInTurn) {
  ScriptedFileDialog responder;
  ScopedFileDialogService scope(responder);
  responder.queuePath("/tmp/a.fvr");
  responder.queuePath("");
  responder.queueFailure(rt::Error(32755, "CommonDialog", "Cancel was selected."));
  const FileDialogRequest request{FileDialogRequest::Kind::Open, "", "F (*.fvr)|*.fvr", "/tmp", "Match laden", 260};
  EXPECT_EQ(chooseFile(request), "/tmp/a.fvr");
  EXPECT_EQ(chooseFile(request), "");
  EXPECT_EQ(testing_support::errorOf([&] { chooseFile(request); }), 32755);
  EXPECT_EQ(chooseFile(request), "") << "nothing queued: cancelled";
  // Calls that fail or find nothing queued are recorded too, which makes four. The ASSERT guards
  // the index on the next line.
  ASSERT_EQ(responder.requests().size(), 4u);
  EXPECT_EQ(responder.requests()[0], request);
}

// The request keeps its default limit, under which 259 characters pass and 260 raise the error.
TEST(FileDialog, ANameLongerThanTheLongestFileNameFails) {
  ScriptedFileDialog responder;
  ScopedFileDialogService scope(responder);
  responder.queuePath(std::string(259, 'a'));
  responder.queuePath(std::string(260, 'a'));
  FileDialogRequest request;
  EXPECT_EQ(chooseFile(request).size(), 259u);
  EXPECT_EQ(testing_support::errorOf([&] { chooseFile(request); }), FileNameBufferTooSmall);
}

// The platform's dialogs: an open dialog takes a missing file, a save dialog replaces a file without a question
// and adds no extension.
TEST(FileDialog, OnScreenItOpensInTheFolderWithTheFilterAndTakesTheNameAsTyped) {
  testing_support::TempDir dir;
  // Only this file exists, so the "saved over" row would bring up a question if the dialog asked
  // one.
  testing_support::writeBytes(dir.file("spiel.fvr"), "x");
  using Kind = FileDialogRequest::Kind;
  struct Row {
    const char* name;
    Kind kind;
    std::string typed;
    bool accept;
    std::string result;
  };
  const Row rows[] = {
      {"existing file", Kind::Open, "spiel.fvr", true, dir.file("spiel.fvr")},
      {"missing file", Kind::Open, "fehlt.fvr", true, dir.file("fehlt.fvr")},
      {"cancelled", Kind::Open, "spiel.fvr", false, ""},
      {"saved over an existing file", Kind::Save, "spiel.fvr", true, dir.file("spiel.fvr")},
      {"saved without extension", Kind::Save, "neu", true, dir.file("neu")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ModalDriver driver;
    QString title, folder, filter, preset;
    driver.when("QFileDialog", [&](QWidget& w) {
      auto& dialog = static_cast<QFileDialog&>(w);
      title = dialog.windowTitle();
      folder = dialog.directory().absolutePath();
      filter = dialog.selectedNameFilter();
      // This is the object name Qt gives the name field of its own dialog; a native dialog would
      // have no such child.
      QLineEdit* name = dialog.findChild<QLineEdit*>("fileNameEdit");
      // Read before the typing below replaces it, so it still shows the name that the request
      // proposed.
      preset = name->text();
      if (!row.accept) return dialog.reject();
      name->setText(QString::fromStdString(row.typed));
      QTest::keyClick(name, Qt::Key_Return);
      // Without this, choose would not return and the test would hang; rejected, the dialog yields
      // an empty result and the row fails.
      if (dialog.isVisible()) dialog.reject();  // a question kept it open
    });
    const FileDialogRequest request{
        row.kind, "vorher.fvr", "Fulvanto Recordings (*.fvr)|*.fvr", dir.path().string(), "Match laden", 260};
    EXPECT_EQ(QtFileDialog().choose(request), row.result);
    EXPECT_EQ(title.toStdString(), "Match laden");
    EXPECT_EQ(folder.toStdString(), dir.path().string());
    EXPECT_EQ(filter.toStdString(), "Fulvanto Recordings (*.fvr)");
    EXPECT_EQ(preset.toStdString(), "vorher.fvr");
    EXPECT_TRUE(driver.unexpected().empty()) << "no question";
  }
}
