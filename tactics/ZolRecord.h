#pragma once
// The current row of a remote record set as the tactics model's record, and the query every remote member of
// the tactics model sends.

#include <string>
#include <string_view>

#include "Record.h"
#include "ZolClient.h"

namespace tactics {

class ZolRecord : public Record {
 public:
  explicit ZolRecord(zol::clsZolRecordSet rs) : rs_(std::move(rs)) {}

  rt::Variant value(std::string_view column) const override { return field(column).Value(); }
  void value(std::string_view column, const rt::Variant& newValue) override { field(column).Value(newValue); }

 private:
  zol::clsField field(std::string_view column) const { return rs_.Fields().Item(rt::Variant(column)); }

  zol::clsZolRecordSet rs_;
};

// The record set of the query, standing on its first row. Where the connection gives no record set, because
// the request timed out or was cancelled, this raises the component's timeout or cancel error instead.
zol::clsZolRecordSet executeQuery(const zol::clsZolConnection& db, const std::string& sql);

}  // namespace tactics
