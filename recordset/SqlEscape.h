#pragma once
// Backslash escaping of a text for an SQL string literal, the same for the component and its clients.

#include <string>
#include <string_view>

namespace zol {

// Each \ ' and " gets a backslash before it; NUL becomes \0.
std::string EscapeSQLString(std::string_view text);

}  // namespace zol
