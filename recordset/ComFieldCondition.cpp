/*
 * Answers COM calls from a condition object held by value, converting its field, operator and
 * comparison value on the way out. Matches takes either a value to test or nothing at all, and the
 * two cases lead to different overloads of the wrapped condition.
 */
#include "ComFieldCondition.h"

#include "com/Bstr.h"
#include "com/Errors.h"
#include "com/Var.h"

namespace zolcom {

using namespace com;
using zol::_clsFieldCondition;

const MemberTable<_clsFieldCondition>& ComFieldCondition::members() {
  using F = _clsFieldCondition;
  static const MemberTable<F> table{
      propertyGet<&F::get_Field>("Field", 0x68030002),
      propertyGet<&F::get_Operator>("Operator", 0x68030001),
      propertyGet<&F::get_FieldValue>("FieldValue", 0x68030000),
      function<&F::Matches>("Matches", 0x60030004).withDefaults({nothing()}),
  };
  return table;
}

HRESULT ComFieldCondition::get_Field(zol::_clsField** r) {
  return guard([&] {
    // Each call makes a new COM object around the same field, so clients should not compare object
    // identity between two reads. Without a field the result is null.
    deref(r) = condition_.Field() ? make<ComField>(condition_.Field()).detach() : nullptr;
  });
}
HRESULT ComFieldCondition::get_Operator(BSTR* r) { return guard([&] { deref(r) = allocString(condition_.Operator()); }); }
HRESULT ComFieldCondition::get_FieldValue(VARIANT* r) {
  return guard([&] { deref(r) = Var(condition_.FieldValue()).detach(); });
}
HRESULT ComFieldCondition::Matches(VARIANT* iFieldValue, VARIANT_BOOL* r) {
  return guard([&] {
    const rt::Variant value = toValue(deref(iFieldValue));
    // An omitted argument arrives as the default from the table, an object variant without an
    // object. Only that form counts as not given; an empty value is still compared.
    const bool nothingGiven = value.isObject() && !objectOf(value);
    deref(r) = toVariantBool(nothingGiven ? condition_.Matches() : condition_.Matches(value));
  });
}

}  // namespace zolcom
