#pragma once
// A numbered failure with a source and a description, as every layer of the system raises it.

#include <cstdint>
#include <exception>
#include <string>

namespace rt {

// The platform error numbers the system relies on.
namespace err {
inline constexpr std::int32_t InvalidArgument = 5;
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t OutOfMemory = 7;
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t DivisionByZero = 11;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t BadFileName = 52;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t DiskFull = 61;
inline constexpr std::int32_t InputPastEnd = 62;
inline constexpr std::int32_t PermissionDenied = 70;
inline constexpr std::int32_t PathFileAccess = 75;
inline constexpr std::int32_t PathNotFound = 76;
inline constexpr std::int32_t ObjectNotSet = 91;
inline constexpr std::int32_t InvalidUseOfNull = 94;
inline constexpr std::int32_t ControlArrayElementMissing = 340;
inline constexpr std::int32_t ObjectAlreadyLoaded = 360;
inline constexpr std::int32_t DesignTimeControl = 362;
inline constexpr std::int32_t InvalidPropertyValue = 380;
inline constexpr std::int32_t InvalidPropertyArrayIndex = 381;
inline constexpr std::int32_t ModelessFromModal = 401;
inline constexpr std::int32_t CannotCreateObject = 429;
inline constexpr std::int32_t NoAutomationInterface = 430;
inline constexpr std::int32_t MemberNotSupported = 438;
inline constexpr std::int32_t NamedArgumentsNotSupported = 446;
inline constexpr std::int32_t ArgumentNotOptional = 449;
inline constexpr std::int32_t WrongArgumentCount = 450;
inline constexpr std::int32_t DuplicateKey = 457;
}  // namespace err

// Base of the numbers that objects add their own error codes to.
inline constexpr std::int32_t ObjectErrorBase = static_cast<std::int32_t>(0x80040000u);

// The usual English description of a platform error number ("Application-defined or object-defined error" otherwise).
std::string describe(std::int32_t number);

class Error : public std::exception {
 public:
  Error(std::int32_t number, std::string source, std::string description);
  // A platform error with its usual description.
  Error(std::int32_t number, std::string source = {});

  std::int32_t number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  std::int32_t number_;
  std::string source_;
  std::string description_;
};

[[noreturn]] void raise(std::int32_t number, std::string source, std::string description);
[[noreturn]] void raise(std::int32_t number, std::string source = {});

}  // namespace rt
