#pragma once
// clsFields as a COM object: the columns of a record set, each column always handed out as the same field
// object.

#include <memory>
#include <vector>

#include "ComField.h"
#include "clsFields.h"
#include "com/Ptr.h"

namespace zolcom {

class ComFields final : public com::Object<ComFields, com::Dual<ComFields, zol::_clsFields>> {
 public:
  static constexpr com::CLSID clsid = zol::CLSID_clsFields;
  static const com::MemberTable<zol::_clsFields>& members();

  explicit ComFields(std::shared_ptr<clsFields> fields);

  HRESULT Item(VARIANT* iIndex, zol::_clsField** result) override;
  HRESULT get_Count(std::int32_t* result) override;
  HRESULT NewEnum(com::IUnknown** result) override;

 private:
  // The field object of a column (from 1).
  com::Ptr<ComField> at(int column);

  std::shared_ptr<clsFields> fields_;
  std::vector<com::Ptr<ComField>> objects_;
};

}  // namespace zolcom
