#pragma once
// One row of a record set as the tactics model reads and writes it: its fields by column name.
// The remote record set and the local database's record set each offer it over their current row.

#include <string_view>

#include "runtime/Variant.h"

namespace tactics {

class Record {
 public:
  virtual ~Record() = default;
  // The column's value on the current row, rt::Null where the column is Null. A column the row lacks
  // fails with the record set's own error.
  virtual rt::Variant value(std::string_view column) const = 0;
  // Assigns the column on the row being edited (after Edit or AddNew); the record set converts the value
  // to the column's type and raises its own error when it cannot.
  virtual void value(std::string_view column, const rt::Variant& newValue) = 0;
};

}  // namespace tactics
