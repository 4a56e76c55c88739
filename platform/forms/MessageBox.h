#pragma once
// Message boxes with the platform's style numbers and answers. Every box goes through the current service:
// on screen a QMessageBox with German button texts, in tests a scripted responder.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ScopedService.h"

namespace forms {

// Style: one button set plus one icon plus at most one default-button choice.
namespace style {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
}  // namespace style

// The number of the button pressed.
namespace answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace answer

struct MessageRequest {
  std::string text;
  int style = 0;
  std::string title;
  bool operator==(const MessageRequest&) const = default;
};

// The answers a style offers, in button order; 5 for a style whose button set is unknown.
std::vector<int> answersOf(int style);
// The answer of the style's default button.
int defaultAnswer(int style);

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Shows the box (title already filled in) and returns the answer.
  virtual int show(const MessageRequest& request) = 0;
};

// Shows text with the style; an empty title gives the program's title (the application name).
// 5 for an unknown button set.
int msgBox(const std::string& text, int style = style::OkOnly, const std::string& title = {});

// The box on screen: application-modal, owned by and centred on the window whose command shows it.
class QtMessageBox final : public MessageBoxService {
 public:
  int show(const MessageRequest& request) override;
};

using ScopedMessageBoxService = ScopedService<MessageBoxService>;

// For tests: records every box and answers with the queued answers, then with each box's default button.
// While a box "is shown", the optional action runs (for instance to let timers fire as a real box would).
class ScriptedMessageBox final : public MessageBoxService {
 public:
  int show(const MessageRequest& request) override;

  void queueAnswer(int answer) { answers_.push_back(answer); }
  void whileShown(std::function<void(const MessageRequest&)> action) { whileShown_ = std::move(action); }
  const std::vector<MessageRequest>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<MessageRequest> shown_;
  std::function<void(const MessageRequest&)> whileShown_;
};

}  // namespace forms
