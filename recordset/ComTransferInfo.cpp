/*
 * Reports the outcome of a transfer to COM clients by reading the wrapped transfer object anew on
 * each call. Every getter runs inside guard and only converts the result to its COM type.
 */
#include "ComTransferInfo.h"

#include "com/Bstr.h"
#include "com/Errors.h"

namespace zolcom {

using namespace com;
using zol::_clsTransferInfo;

const MemberTable<_clsTransferInfo>& ComTransferInfo::members() {
  using T = _clsTransferInfo;
  // Built on the first call and shared by all instances afterwards. No entry writes a property, so
  // clients can only read.
  static const MemberTable<T> table{
      propertyGet<&T::get_ErrorOccurred>("ErrorOccurred", 0x68030003),
      propertyGet<&T::get_TransferError>("TransferError", 0x68030002),
      propertyGet<&T::get_TransferErrNo>("TransferErrNo", 0x68030001),
      propertyGet<&T::get_Finished>("Finished", 0x68030000),
  };
  return table;
}

HRESULT ComTransferInfo::get_ErrorOccurred(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(transfer_.ErrorOccurred()); });
}
HRESULT ComTransferInfo::get_TransferError(BSTR* r) {
  return guard([&] { deref(r) = allocString(transfer_.TransferError()); });
}
HRESULT ComTransferInfo::get_TransferErrNo(std::int32_t* r) { return guard([&] { deref(r) = transfer_.TransferErrNo(); }); }
HRESULT ComTransferInfo::get_Finished(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(transfer_.Finished()); });
}

}  // namespace zolcom
