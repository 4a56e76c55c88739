#pragma once
// The number of the error a call raises, 0 when it raises none.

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

}  // namespace testing_support
