#pragma once
// The name=value pairs of a query string or an url-encoded form body.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolserver {

struct FormField {
  std::string name;
  std::string value;
};

// Splits at "&" and at the first "=" of each pair, then decodes "%XX" and "+" (a blank) in names and values;
// the bytes are kept as they are (no code page is applied). Empty pairs are skipped.
// Nothing for a "%" that is not followed by two hexadecimal digits.
std::optional<std::vector<FormField>> decodeForm(std::string_view text);

// The value of the first field of that name (exact case), or nothing.
const std::string* findField(const std::vector<FormField>& fields, std::string_view name);

}  // namespace zolserver
