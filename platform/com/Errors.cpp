/*
 * Turns a failed HRESULT into an rt::Error, which uses up the thread's error record even when that
 * record belongs to another HRESULT.
 */
#include "Errors.h"

#include <string>

#include "com/Bstr.h"

namespace com {

rt::Error errorFrom(HRESULT hr) {
  std::int32_t number = 0;
  BSTR source = nullptr;
  BSTR description = nullptr;
  if (fvcom_error_take(hr, &number, &source, &description)) {
    const Bstr s = Bstr::adopt(source);
    const Bstr d = Bstr::adopt(description);
    return rt::Error(number, s.str(), d.str());
  }
  return rt::Error(numberFromHresult(hr));
}

}  // namespace com
