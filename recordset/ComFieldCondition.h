#pragma once
// clsFieldCondition as a COM object; an instance a client creates has no field and no operator.

#include "ComField.h"
#include "clsFieldCondition.h"

namespace zolcom {

class ComFieldCondition final
    : public com::Object<ComFieldCondition, com::Dual<ComFieldCondition, zol::_clsFieldCondition>> {
 public:
  static constexpr com::CLSID clsid = zol::CLSID_clsFieldCondition;
  static const com::MemberTable<zol::_clsFieldCondition>& members();

  HRESULT get_Field(zol::_clsField** result) override;
  HRESULT get_Operator(BSTR* result) override;
  HRESULT get_FieldValue(VARIANT* result) override;
  HRESULT Matches(VARIANT* iFieldValue, VARIANT_BOOL* result) override;

 private:
  clsFieldCondition condition_;
};

}  // namespace zolcom
