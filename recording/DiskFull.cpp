/*
 * Keeps one program-wide prompt, created on first use so that setPrompt can run during static
 * initialization.
 */
#include "DiskFull.h"

namespace diskfull {
namespace {
Prompt& installed() {
  static Prompt prompt;
  return prompt;
}
}  // namespace

void setPrompt(Prompt prompt) { installed() = std::move(prompt); }

bool askRetry() {
  const Prompt& prompt = installed();
  return prompt && prompt(kTitle, kText);
}

}  // namespace diskfull
