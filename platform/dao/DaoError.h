#pragma once
// The local database engine's error numbers and their usual English descriptions.

#include <cstdint>
#include <string>

namespace dao {

namespace err {
inline constexpr std::int32_t EngineFailure = 3000;  // the file engine refused a statement
inline constexpr std::int32_t InvalidArgument = 3001;
inline constexpr std::int32_t UpdateWithoutEdit = 3020;
inline constexpr std::int32_t NoCurrentRecord = 3021;
inline constexpr std::int32_t FileNotFound = 3024;
inline constexpr std::int32_t ReadOnly = 3027;
inline constexpr std::int32_t NoTransaction = 3034;
inline constexpr std::int32_t UnknownFieldName = 3070;
inline constexpr std::int32_t ExpressionSyntax = 3077;
inline constexpr std::int32_t OdbcCallFailed = 3146;  // the data source refused a statement
inline constexpr std::int32_t RecordDeleted = 3167;
inline constexpr std::int32_t AlreadyExists = 3204;
inline constexpr std::int32_t NotSupported = 3251;
inline constexpr std::int32_t ItemNotFound = 3265;
inline constexpr std::int32_t UnrecognizedFormat = 3343;
inline constexpr std::int32_t ObjectClosed = 3420;
}  // namespace err

// The engine's description of one of the numbers above; `subject` fills the name or path some of them quote,
// and for engine and data-source failures it is the driver's own message.
std::string describe(std::int32_t number, const std::string& subject = {});

[[noreturn]] void raise(std::int32_t number, const std::string& source, const std::string& subject = {});

}  // namespace dao
