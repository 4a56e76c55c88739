/*
 * Gives COM clients the columns by index, by count or by enumeration. Item and NewEnum both take
 * their objects from one lazily filled cache, so a column reached either way is the same COM
 * object.
 */
#include "ComFields.h"

#include "com/Enumerator.h"
#include "com/Errors.h"
#include "com/Var.h"

namespace zolcom {

using namespace com;
using zol::_clsFields;

const MemberTable<_clsFields>& ComFields::members() {
  static const MemberTable<_clsFields> table{
      function<&_clsFields::Item>("Item", DISPID_VALUE),
      propertyGet<&_clsFields::get_Count>("Count", 0x68030001),
      function<&_clsFields::NewEnum>("NewEnum", DISPID_NEWENUM),
  };
  return table;
}

// fields_ is declared before objects_, so it is already set when Count gives the cache its size.
// The cache does not grow later.
ComFields::ComFields(std::shared_ptr<clsFields> fields)
    : fields_(std::move(fields)), objects_(static_cast<std::size_t>(fields_->Count())) {}

Ptr<ComField> ComFields::at(int column) {
  // Columns count from 1 and slots from 0: column 3 lives in slot 2.
  auto& object = objects_[static_cast<std::size_t>(column - 1)];
  if (!object) object = make<ComField>(fields_->At(column));
  return object;
}

HRESULT ComFields::Item(VARIANT* iIndex, zol::_clsField** r) {
  return guard([&] {
    const auto& field = fields_->Item(toValue(deref(iIndex)));
    deref(r) = at(fields_->IndexOf(field->Name())).detach();
  });
}

HRESULT ComFields::get_Count(std::int32_t* r) { return guard([&] { deref(r) = fields_->Count(); }); }

HRESULT ComFields::NewEnum(IUnknown** r) {
  return guard([&] {
    std::vector<Var> items;
    // This creates the missing field objects of all columns, and the enumerator then works on its
    // own list.
    for (int column = 1; column <= fields_->Count(); ++column) items.emplace_back(at(column).get());
    deref(r) = make<VariantEnumerator>(std::move(items)).detach();
  });
}

}  // namespace zolcom
