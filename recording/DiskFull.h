#pragma once
// The Retry/Cancel question a writer asks when the disk is full; the program installs the real box.

#include <functional>
#include <string>

#include "runtime/Error.h"

namespace diskfull {

// Shown with the critical icon and the buttons Retry and Cancel; answers true for Retry.
using Prompt = std::function<bool(const std::string& title, const std::string& text)>;

inline const std::string kTitle = "Saving not possible";
inline const std::string kText =
    "There is not enough space left on the drive!\rTime for a spring clean: delete some of your old files and try "
    "again.";

// Without an installed prompt the answer is Cancel.
void setPrompt(Prompt prompt);
bool askRetry();

// Runs the step; when it fails with a full disk, asks and repeats it on Retry, passes the error on after Cancel.
template <class Step>
void retry(Step&& step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const rt::Error& e) {
      if (e.number() != rt::err::DiskFull || !askRetry()) throw;
    }
  }
}

}  // namespace diskfull
