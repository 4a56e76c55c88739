/*
 * Splits a style number into button set, icon and default button, and has the current service
 * answer the request. msgBox checks the style and fills in the title before the service sees it.
 * The screen service builds its buttons from answersOf, while the scripted one replays queued
 * answers. Both fall back on defaultAnswer, so they agree on a style's default.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "Form.h"
#include "OwnerCentred.h"
#include "runtime/Error.h"

namespace forms {

namespace {

MessageBoxService& current() { return ScopedMessageBoxService::current<QtMessageBox>(); }

// The ampersand marks the access key.
const char* germanText(int answer) {
  switch (answer) {
    case answer::Ok:
      return "OK";
    case answer::Cancel:
      return "Abbrechen";
    case answer::Abort:
      return "&Abbrechen";
    case answer::Retry:
      return "&Wiederholen";
    case answer::Ignore:
      return "&Ignorieren";
    case answer::Yes:
      return "&Ja";
    default:
      return "&Nein";
  }
}

// The icon is compared as a whole masked value, not bit by bit, since 48 contains both 16 and 32.
// Style 36 masks to 32, the question icon, and leaves 4, the Yes/No set.
QMessageBox::Icon iconOf(int style) {
  switch (style & 0x70) {
    case style::Critical:
      return QMessageBox::Critical;
    case style::Question:
      return QMessageBox::Question;
    case style::Exclamation:
      return QMessageBox::Warning;
    case style::Information:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Esc (and the close box) answer Cancel where there is one, OK on an OK-only box, and nothing otherwise.
int escapeAnswer(int style) {
  switch (style & 0x0F) {
    case style::OkOnly:
      return answer::Ok;
    case style::OkCancel:
    case style::YesNoCancel:
    case style::RetryCancel:
      return answer::Cancel;
    default:
      // No answer has the number 0, so it can stand for a box without an escape button.
      return 0;
  }
}

// Carriage returns, line feeds and their pairs each break the line, as on the original platform.
QString plainLines(const std::string& text) {
  QString s = QString::fromStdString(text);
  // Pairs go first; replaced singly, a pair would break the line twice.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

}  // namespace

// The order counts: defaultAnswer picks by position in this list.
std::vector<int> answersOf(int style) {
  switch (style & 0x0F) {
    case style::OkOnly:
      return {answer::Ok};
    case style::OkCancel:
      return {answer::Ok, answer::Cancel};
    case style::AbortRetryIgnore:
      return {answer::Abort, answer::Retry, answer::Ignore};
    case style::YesNoCancel:
      return {answer::Yes, answer::No, answer::Cancel};
    case style::YesNo:
      return {answer::Yes, answer::No};
    case style::RetryCancel:
      return {answer::Retry, answer::Cancel};
    default:
      rt::raise(rt::err::InvalidArgument, "MsgBox");
  }
}

int defaultAnswer(int style) {
  const std::vector<int> answers = answersOf(style);
  // Style 259 (3 + 256) wants position 1 of Yes, No, Cancel and gives No. Style 516 (4 + 512)
  // wants position 2 of only two answers, so it falls back to the first, Yes.
  const std::size_t wanted = (style & style::DefaultButton3) ? 2 : (style & style::DefaultButton2) ? 1 : 0;
  return answers[wanted < answers.size() ? wanted : 0];
}

int msgBox(const std::string& text, int style, const std::string& title) {
  // Called only for its check, so an unknown button set raises the error whichever service is
  // current.
  answersOf(style);
  MessageRequest request{text, style, title};
  if (request.title.empty()) request.title = QCoreApplication::applicationName().toStdString();
  return current().show(request);
}

int QtMessageBox::show(const MessageRequest& request) {
  OwnerCentred<QMessageBox> box(iconOf(request.style), QString::fromStdString(request.title),
                                plainLines(request.text), QMessageBox::NoButton, commandWindow());
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // A window disables itself while it waits for a command, and may show a box meanwhile: the box is usable.
  box.setEnabled(true);
  const int def = defaultAnswer(request.style);
  const int esc = escapeAnswer(request.style);
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (int a : answersOf(request.style)) {
    // With one accepting role for all, Qt finds no reject or no button to use for Esc by itself.
    // The buttons are not standard ones, so each is kept with its answer to be recognised after
    // exec.
    QPushButton* b = box.addButton(QString::fromUtf8(germanText(a)), QMessageBox::AcceptRole);
    buttons.emplace_back(b, a);
    if (a == def) box.setDefaultButton(b);
    if (a == esc) box.setEscapeButton(b);
  }
  box.exec();
  for (const auto& [button, a] : buttons)
    if (button == box.clickedButton()) return a;
  // Reached when the box ended without one of its buttons being clicked.
  return esc ? esc : def;
}

int ScriptedMessageBox::show(const MessageRequest& request) {
  shown_.push_back(request);
  if (whileShown_) whileShown_(request);
  // Looked at after the action has run, so an answer the action queues already counts for this
  // box.
  if (answers_.empty()) return defaultAnswer(request.style);
  const int a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace forms
