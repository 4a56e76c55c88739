#pragma once
// The component's error numbers (the object-error base plus the component's own code) and how it raises them.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Error.h"

namespace zol {

// Source of every error the component raises unless a member names another.
inline constexpr const char* Source = "ZolRecordSet";

namespace err {
inline constexpr std::int32_t TagContent = rt::ObjectErrorBase + 2003;
inline constexpr std::int32_t EditAfterAddNew = rt::ObjectErrorBase + 2004;
inline constexpr std::int32_t NotInEditMode = rt::ObjectErrorBase + 2005;
inline constexpr std::int32_t NoEditCycle = rt::ObjectErrorBase + 2006;
inline constexpr std::int32_t InvalidState = rt::ObjectErrorBase + 2007;  // record state, framing, rows
inline constexpr std::int32_t ServerError = rt::ObjectErrorBase + 2008;
inline constexpr std::int32_t Busy = rt::ObjectErrorBase + 2009;
inline constexpr std::int32_t NoSession = rt::ObjectErrorBase + 2010;
inline constexpr std::int32_t SessionTimeout = rt::ObjectErrorBase + 2011;
inline constexpr std::int32_t FieldIndex = rt::ObjectErrorBase + 2030;
inline constexpr std::int32_t FieldAttributes = rt::ObjectErrorBase + 2080;
inline constexpr std::int32_t NoHttp = rt::ObjectErrorBase + 2090;
inline constexpr std::int32_t FilesNotFound = rt::ObjectErrorBase + 2091;
inline constexpr std::int32_t HttpError = rt::ObjectErrorBase + 2092;
inline constexpr std::int32_t Timeout = rt::ObjectErrorBase + 2093;
inline constexpr std::int32_t Cancelled = rt::ObjectErrorBase + 2094;
inline constexpr std::int32_t AnswerTooLarge = rt::ObjectErrorBase + 2095;
inline constexpr std::int32_t NoApplication = rt::ObjectErrorBase + 2096;  // no event loop to wait in
inline constexpr std::int32_t NotSupported = rt::ObjectErrorBase + 2099;
// Plain number (no base) of the criteria parser's refusals.
inline constexpr std::int32_t Criteria = 2009;
}  // namespace err

// Raises `number` with the component's source.
[[noreturn]] void raise(std::int32_t number, std::string description);

// Answer bytes quoted in an error text: cut at 1 KiB (marked with "..."), turned into UTF-8.
std::string quoteAnswer(std::string_view bytes);

}  // namespace zol
