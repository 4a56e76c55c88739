/*
 * Passes each COM property call on to the shared field object and converts between its C++ values
 * and the COM types. Every body runs inside guard, which supplies the HRESULT, and writes its
 * result through the caller's pointer. The member table ties the names and dispatch ids that
 * late-bound clients use to these same methods.
 */
#include "ComField.h"

#include "com/Errors.h"
#include "com/Var.h"

namespace zolcom {

using namespace com;
using zol::_clsField;

const MemberTable<_clsField>& ComField::members() {
  // Value stands here twice under DISPID_VALUE, for reading and for writing. That id marks the
  // default member, so a client can use the field itself where it means its value.
  static const MemberTable<_clsField> table{
      propertyGet<&_clsField::get_Name>("Name", 0x68030007),
      propertyGet<&_clsField::get_SourceTable>("SourceTable", 0x68030006),
      propertyGet<&_clsField::get_NotNull>("NotNull", 0x68030005),
      propertyGet<&_clsField::get_FieldFlags>("FieldFlags", 0x68030004),
      propertyGet<&_clsField::get_OriginalValue>("OriginalValue", 0x68030003),
      propertyGet<&_clsField::get_Value>("Value", DISPID_VALUE),
      propertyPut<&_clsField::put_Value>("Value", DISPID_VALUE),
      propertyGet<&_clsField::get_IsPrimaryKey>("IsPrimaryKey", 0x68030002),
      propertyGet<&_clsField::get_FieldType>("FieldType", 0x68030001),
  };
  return table;
}

HRESULT ComField::get_Name(BSTR* r) { return guard([&] { deref(r) = allocString(field_->Name()); }); }
HRESULT ComField::get_SourceTable(BSTR* r) { return guard([&] { deref(r) = allocString(field_->SourceTable()); }); }
HRESULT ComField::get_NotNull(VARIANT_BOOL* r) { return guard([&] { deref(r) = toVariantBool(field_->NotNull()); }); }
HRESULT ComField::get_FieldFlags(BSTR* r) { return guard([&] { deref(r) = allocString(field_->FieldFlags()); }); }
HRESULT ComField::get_OriginalValue(VARIANT* r) {
  // detach hands the content to the caller; without it the temporary Var would still own what the
  // caller receives.
  return guard([&] { deref(r) = Var(field_->OriginalValue()).detach(); });
}
HRESULT ComField::get_Value(VARIANT* r) { return guard([&] { deref(r) = Var(field_->Value()).detach(); }); }
// The conversion comes first, so a value that cannot be converted never reaches the field.
HRESULT ComField::put_Value(VARIANT* iValue) { return guard([&] { field_->Value(toValue(deref(iValue))); }); }
HRESULT ComField::get_IsPrimaryKey(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(field_->IsPrimaryKey()); });
}
HRESULT ComField::get_FieldType(BSTR* r) { return guard([&] { deref(r) = allocString(field_->FieldType()); }); }

}  // namespace zolcom
