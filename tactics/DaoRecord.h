#pragma once
// The current row of a local record set as the tactics model's record.

#include "Record.h"
#include "dao/Recordset.h"

namespace tactics {

class DaoRecord : public Record {
 public:
  explicit DaoRecord(dao::Recordset& rs) : rs_(rs) {}

  rt::Variant value(std::string_view column) const override { return rs_.Fields(column).Value(); }
  void value(std::string_view column, const rt::Variant& newValue) override { rs_.Fields(column).Value(newValue); }

 private:
  dao::Recordset& rs_;
};

}  // namespace tactics
