#pragma once
// A find criteria text of the form `column = value` (a number, or a text in single quotes with '' for a quote).

#include <string>
#include <string_view>

#include "runtime/Variant.h"

namespace dao {

struct FindCriteria {
  std::string column;
  rt::Variant value;  // a Double or a String

  // 3077 for any other form.
  static FindCriteria parse(std::string_view text);
  // Whether a column value meets the criteria: numbers by value, texts without regard to case; Null never does.
  bool matches(const rt::Variant& columnValue) const;
};

}  // namespace dao
