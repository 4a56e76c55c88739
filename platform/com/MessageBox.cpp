// The process's message box service: one handler, installed by the host program.
#include <cstdio>
#include <mutex>

#include "com/Api.h"

namespace com {

namespace {

// Guards the two variables below as a pair, so that a handler is not called with another handler's
// context.
std::mutex handlerMutex;
MessageBoxHandler installed = nullptr;
void* installedContext = nullptr;

}  // namespace

void fvcom_set_message_box_handler(MessageBoxHandler handler, void* context) {
  const std::lock_guard lock(handlerMutex);
  installed = handler;
  installedContext = context;
}

void fvcom_message_box(const char* text, std::uint32_t textLength, const char* title, std::uint32_t titleLength,
                       std::uint32_t style) {
  MessageBoxHandler handler = nullptr;
  void* context = nullptr;
  {
    // The lock covers only the copying. std::mutex is not recursive, so a handler that installs
    // another one would otherwise lock it twice.
    const std::lock_guard lock(handlerMutex);
    handler = installed;
    context = installedContext;
  }
  if (handler) return handler(context, text ? text : "", text ? textLength : 0, title ? title : "",
                              title ? titleLength : 0, style);
  // Without a handler the message goes to stderr; the precision limits each text to its length, so
  // no terminating NUL is needed.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title ? titleLength : 0), title ? title : "",
               static_cast<int>(text ? textLength : 0), text ? text : "");
}

}  // namespace com
