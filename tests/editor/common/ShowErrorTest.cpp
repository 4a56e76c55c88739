/*
 * Checks the text, style and title that ShowError hands to the message box, and the answer it
 * returns. A scripted responder stands in for the box, so nothing waits for a user. ShowError gets
 * no error as an argument: it finds the one being handled, and so the table rows throw first and
 * call it inside the catch block.
 */
#include <gtest/gtest.h>

#include <new>

#include "ShowError.h"
#include "forms/MessageBox.h"
#include "runtime/Error.h"

TEST(ShowError, TheBoxTellsTheCaughtErrorAfterTheMessage) {
  forms::ScriptedMessageBox responder;
  forms::ScopedMessageBoxService scope(responder);
  struct Row {
    const char* name;
    std::function<void()> fail;
    std::string message;
    std::string text;
  };
  // An empty message selects the default first line. Error numbers print as signed 32-bit values:
  // 0x800407D8 is 2147747800 unsigned, less 4294967296 gives -2147219496.
  const Row rows[] = {
      {"default message", [] { rt::raise(2009, "ClassSquadSetup.Load()", "Setup not found!"); }, "",
       "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r2009: Setup not found!"},
      {"own message", [] { rt::raise(rt::err::FileNotFound); }, "Die Datei 'x.fvr' konnte nicht gefunden werden.",
       "Die Datei 'x.fvr' konnte nicht gefunden werden.\r\rTechnische Informationen:\r53: File not found"},
      {"component error", [] { rt::raise(static_cast<std::int32_t>(0x800407D8), "clsZolConnection", "denied"); }, "",
       "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r-2147219496: denied"},
      {"out of memory", [] { throw std::bad_alloc(); }, "",
       "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r7: Out of memory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    responder.clear();
    try {
      row.fail();
    } catch (...) {
      EXPECT_EQ(ShowError(row.message, 16, "Fehler"), forms::answer::Ok);
    }
    // Also catches a row that throws nothing: the list was cleared above and would still be empty.
    ASSERT_EQ(responder.shown().size(), 1u);
    EXPECT_EQ(responder.shown()[0], (forms::MessageRequest{row.text, 16, "Fehler"}));
  }
}

TEST(ShowError, OutsideAHandlerTheTechnicalLineIsEmptyAndTheAnswerComesBack) {
  forms::ScriptedMessageBox responder;
  forms::ScopedMessageBoxService scope(responder);
  responder.queueAnswer(forms::answer::Cancel);
  // The style reaches the box as one number, 5 + 48 = 53, and the queued answer comes back
  // unchanged.
  EXPECT_EQ(ShowError("", 5 + 48, "Datenquelle"), forms::answer::Cancel);
  EXPECT_EQ(responder.shown()[0].text, "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r0: ");
  EXPECT_EQ(responder.shown()[0].style, 53);
}
