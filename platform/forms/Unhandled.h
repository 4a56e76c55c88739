#pragma once
// The last stop for a failure that an event handler let pass: it must not unwind through Qt, so it is shown
// in a message box ("Laufzeitfehler" with its number and description) and the program goes on.

#include <exception>
#include <utility>

namespace forms {

void reportUnhandled(std::exception_ptr failure) noexcept;

// Runs f, reporting any failure it lets pass.
template <class F>
void guarded(F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
    reportUnhandled(std::current_exception());
  }
}

}  // namespace forms
