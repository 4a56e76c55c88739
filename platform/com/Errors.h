#pragma once
// Errors across the library edge. A component member catches every exception at its edge (guard) and
// returns a failed HRESULT with the error's number, source and description recorded as the thread's error
// information; the client turns a failed HRESULT back into the same rt::Error (check).

#include <cstdint>
#include <exception>
#include <new>
#include <string_view>

#include "com/Api.h"
#include "com/ErrorNumbers.h"
#include "runtime/Error.h"

namespace com {

// Records the error as the thread's error information; answers the HRESULT to return for it.
inline HRESULT setError(std::int32_t number, std::string_view source, std::string_view description) noexcept {
  const HRESULT hr = hresultFromNumber(number);
  fvcom_error_set(hr, number, source.data(), static_cast<std::uint32_t>(source.size()), description.data(),
                  static_cast<std::uint32_t>(description.size()));
  return hr;
}
inline HRESULT setError(const rt::Error& e) noexcept { return setError(e.number(), e.source(), e.description()); }

// Inside a catch block: records the exception being handled (an rt::Error as it is, memory exhaustion as 7,
// anything else with its text) and answers its HRESULT. Inline because the com library uses it too.
inline HRESULT setErrorFromCurrentException() noexcept {
  try {
    throw;
  } catch (const rt::Error& e) {
    return setError(e);
  } catch (const std::bad_alloc&) {
    return setError(rt::err::OutOfMemory, {}, "Out of memory");
  } catch (const std::exception& e) {
    return setError(E_FAIL, {}, e.what());
  } catch (...) {
    return setError(E_UNEXPECTED, {}, "Catastrophic failure");
  }
}

// Runs a member's body; S_OK, or the failure of the exception it raised.
template <class Body>
HRESULT guard(Body&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (...) {
    return setErrorFromCurrentException();
  }
}

// A pointer parameter the caller must supply; E_POINTER (as an error) when it is null.
template <class T>
T& deref(T* p) {
  if (!p) rt::raise(E_POINTER, {}, "Invalid pointer");
  return *p;
}

// The error a failed call reports: its recorded error information when that belongs to hr, else the number
// the HRESULT stands for with the number's usual description.
rt::Error errorFrom(HRESULT hr);
// Raises errorFrom(hr) when hr is a failure.
inline void check(HRESULT hr) {
  if (FAILED(hr)) throw errorFrom(hr);
}

}  // namespace com
