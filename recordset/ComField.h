/*
 * Wraps one shared field for COM clients, both through the interface's own methods and by name
 * through the member table. It keeps no copy of the value: reads and writes go straight to the
 * wrapped field, so a change made elsewhere shows at the next read.
 */
#pragma once
// clsField as a COM object: one column of a record set, a live view of its value.

#include <memory>

#include "ZolInterfaces.h"
#include "clsField.h"
#include "com/Dispatch.h"
#include "com/Object.h"

namespace zolcom {

using com::BSTR;
using com::HRESULT;
using com::VARIANT;
using com::VARIANT_BOOL;

class ComField final : public com::Object<ComField, com::Dual<ComField, zol::_clsField>> {
 public:
  static constexpr com::CLSID clsid = zol::CLSID_clsField;
  static const com::MemberTable<zol::_clsField>& members();

  // The field must not be null, because the members use it without a check.
  explicit ComField(std::shared_ptr<clsField> field) : field_(std::move(field)) {}

  HRESULT get_Name(BSTR* result) override;
  HRESULT get_SourceTable(BSTR* result) override;
  HRESULT get_NotNull(VARIANT_BOOL* result) override;
  HRESULT get_FieldFlags(BSTR* result) override;
  HRESULT get_OriginalValue(VARIANT* result) override;
  HRESULT get_Value(VARIANT* result) override;
  HRESULT put_Value(VARIANT* iValue) override;
  HRESULT get_IsPrimaryKey(VARIANT_BOOL* result) override;
  HRESULT get_FieldType(BSTR* result) override;

 private:
  // Shared ownership keeps the field alive for as long as a client holds this object.
  std::shared_ptr<clsField> field_;
};

}  // namespace zolcom
