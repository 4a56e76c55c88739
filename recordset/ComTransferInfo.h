/*
 * Declares a read-only COM view of a transfer's error state and completion, reachable through the
 * interface or by name.
 */
#pragma once
// clsTransferInfo as a COM object; an instance a client creates is empty.

#include "ZolInterfaces.h"
#include "clsTransferInfo.h"
#include "com/Dispatch.h"
#include "com/Object.h"

namespace zolcom {

using com::BSTR;
using com::HRESULT;
using com::VARIANT_BOOL;

class ComTransferInfo final : public com::Object<ComTransferInfo, com::Dual<ComTransferInfo, zol::_clsTransferInfo>> {
 public:
  static constexpr com::CLSID clsid = zol::CLSID_clsTransferInfo;
  static const com::MemberTable<zol::_clsTransferInfo>& members();

  HRESULT get_ErrorOccurred(VARIANT_BOOL* result) override;
  HRESULT get_TransferError(BSTR* result) override;
  HRESULT get_TransferErrNo(std::int32_t* result) override;
  HRESULT get_Finished(VARIANT_BOOL* result) override;

 private:
  // Held by value and default-constructed: nothing in this class fills it, so each object has a
  // state of its own.
  clsTransferInfo transfer_;
};

}  // namespace zolcom
