#pragma once
// The number of the error a call raises, 0 when it raises none; or the whole error (number 0 when none).

#include "runtime/Error.h"

namespace testing_support {

int errorOf(auto&& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

rt::Error errorFrom(auto&& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e;
  }
  return rt::Error(0, "", "no error");
}

}  // namespace testing_support
