#pragma once
// One column of a record set: its name and its value in the current row (or in the row being edited).

#include <string>

#include "runtime/Variant.h"

namespace dao {

class Recordset;

class Field {
 public:
  Field(Recordset& owner, int index, std::string name) : owner_(&owner), index_(index), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // 3021 without a current row, 3167 on a deleted one.
  rt::Variant Value() const;
  // Only between Edit or AddNew and Update (3020 otherwise); Empty is stored as Null.
  void Value(const rt::Variant& value);

 private:
  Recordset* owner_;
  int index_;
  std::string name_;
};

}  // namespace dao
