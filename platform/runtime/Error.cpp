/*
 * Builds and throws the numbered errors that the rest of the runtime reports failures with. Both
 * raise overloads construct an Error and throw it by value, so control never returns to their
 * caller. The long form carries the caller's own description; the short one looks the text up by
 * number through describe. The text is stored in the exception itself, so what() stays valid for
 * as long as the caught object lives.
 */
#include "Error.h"

#include <utility>

namespace rt {

// Accepts any number: one without a case, such as 1000, gets the default text instead of failing.
// A constant added to err needs a case here too, or its errors will carry that default text.
std::string describe(std::int32_t number) {
  switch (number) {
    case err::InvalidArgument: return "Invalid procedure call or argument";
    case err::Overflow: return "Overflow";
    case err::OutOfMemory: return "Out of memory";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case err::DivisionByZero: return "Division by zero";
    case err::TypeMismatch: return "Type mismatch";
    case err::BadFileName: return "Bad file name or number";
    case err::FileNotFound: return "File not found";
    case err::DiskFull: return "Disk full";
    case err::InputPastEnd: return "Input past end of file";
    case err::PermissionDenied: return "Permission denied";
    case err::PathFileAccess: return "Path/File access error";
    case err::PathNotFound: return "Path not found";
    case err::ObjectNotSet: return "Object variable or With block variable not set";
    case err::InvalidUseOfNull: return "Invalid use of Null";
    case err::ControlArrayElementMissing: return "Control array element doesn't exist";
    case err::ObjectAlreadyLoaded: return "Object already loaded";
    case err::DesignTimeControl: return "Can't unload controls created at design time";
    case err::InvalidPropertyValue: return "Invalid property value";
    case err::InvalidPropertyArrayIndex: return "Invalid property array index";
    case err::ModelessFromModal: return "Can't show non-modal form when modal form is displayed";
    case err::CannotCreateObject: return "ActiveX component can't create object";
    case err::NoAutomationInterface: return "Class does not support Automation or does not support expected interface";
    case err::MemberNotSupported: return "Object doesn't support this property or method";
    case err::NamedArgumentsNotSupported: return "Object doesn't support named arguments";
    case err::ArgumentNotOptional: return "Argument not optional";
    case err::WrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
    case err::DuplicateKey: return "This key is already associated with an element of this collection";
    default: return "Application-defined or object-defined error";
  }
}

Error::Error(std::int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {}

// Delegates to the full constructor, so a looked-up description is stored exactly like one passed
// in. With err::Overflow and no source, the result holds 6, an empty source and "Overflow".
Error::Error(std::int32_t number, std::string source)
    : Error(number, std::move(source), describe(number)) {}

void raise(std::int32_t number, std::string source, std::string description) {
  throw Error(number, std::move(source), std::move(description));
}

void raise(std::int32_t number, std::string source) { throw Error(number, std::move(source)); }

}  // namespace rt
