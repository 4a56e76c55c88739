#pragma once
// An owned automation string, and the passage between automation strings and UTF-8 std::string.

#include <string>
#include <string_view>

#include "com/Types.h"

namespace com {

// A new automation string with the text's bytes; std::bad_alloc when memory runs out.
BSTR allocString(std::string_view text);
// The string's bytes (empty for null); valid while the string lives.
std::string_view view(BSTR s);
inline std::string toUtf8(BSTR s) { return std::string(view(s)); }
// For an [in, out] string parameter: frees the old string and stores a new one.
void assign(BSTR* target, std::string_view text);

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::string_view text) : s_(allocString(text)) {}
  Bstr(const Bstr& other) : s_(other.s_ ? allocString(other.view()) : nullptr) {}
  Bstr(Bstr&& other) noexcept : s_(other.detach()) {}
  ~Bstr() { reset(); }
  Bstr& operator=(Bstr other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }

  // Takes ownership of a string a call handed out.
  static Bstr adopt(BSTR s) {
    Bstr b;
    b.s_ = s;
    return b;
  }
  BSTR detach() noexcept {
    BSTR s = s_;
    s_ = nullptr;
    return s;
  }
  void reset() noexcept;

  BSTR get() const { return s_; }
  // For an [in, out] parameter: the callee may free the string and store another one here.
  BSTR* ref() { return &s_; }
  // For a result parameter: frees the current string first.
  BSTR* out() {
    reset();
    return &s_;
  }
  std::string_view view() const { return com::view(s_); }
  std::string str() const { return std::string(view()); }

 private:
  BSTR s_ = nullptr;
};

}  // namespace com
