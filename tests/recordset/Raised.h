#pragma once
// What a call raised: number, source and description of the rt::Error, or number 0 when it returned.

#include <cstdint>
#include <string>

#include "runtime/Error.h"

namespace testing_support {

struct Raised {
  std::int32_t number = 0;
  std::string source;
  std::string description;
};

template <class F>
Raised raisedBy(F&& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return {e.number(), e.source(), e.description()};
  }
  return {};
}

}  // namespace testing_support
