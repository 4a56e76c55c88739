/*
 * Declares the object that COM clients hold for one query result. It combines three references:
 * the record set that does the work, the connection handed out to callers, and a Fields wrapper
 * created on demand. Overrides report failure through their HRESULT and results through the last
 * pointer argument.
 */
#pragma once
// clsZolRecordSet as a COM object: the rows of one query, its navigation, finding and edit cycle.

#include <memory>

#include "ComFields.h"
#include "clsZolRecordSet.h"

namespace zolcom {

class ComZolRecordSet final : public com::Object<ComZolRecordSet, com::Dual<ComZolRecordSet, zol::_clsZolRecordSet>> {
 public:
  static constexpr com::CLSID clsid = zol::CLSID_clsZolRecordSet;
  static const com::MemberTable<zol::_clsZolRecordSet>& members();

  // Takes over both arguments by move. records must not be null, since the members call through it
  // without checking.
  ComZolRecordSet(std::shared_ptr<clsZolRecordSet> records, com::Ptr<zol::_clsZolConnection> connection)
      : records_(std::move(records)), connection_(std::move(connection)) {}

  HRESULT get_RecordCount(std::int32_t* result) override;
  HRESULT get_Connection(zol::_clsZolConnection** result) override;
  HRESULT get_BOF(VARIANT_BOOL* result) override;
  HRESULT get_EOF(VARIANT_BOOL* result) override;
  HRESULT get_IsBusy(VARIANT_BOOL* result) override;
  HRESULT get_Fields(zol::_clsFields** result) override;
  HRESULT get_Source(BSTR* result) override;
  HRESULT get_NoMatch(VARIANT_BOOL* result) override;
  HRESULT MoveFirst(VARIANT_BOOL* result) override;
  HRESULT MoveLast(VARIANT_BOOL* result) override;
  HRESULT MoveNext(VARIANT_BOOL* result) override;
  HRESULT MovePrevious(VARIANT_BOOL* result) override;
  HRESULT MoveToPos(std::int32_t* iAbsolutePosition, VARIANT_BOOL* result) override;
  HRESULT get_AbsolutePosition(std::int32_t* result) override;
  HRESULT Edit() override;
  HRESULT AddNew() override;
  HRESULT Delete() override;
  HRESULT Update() override;
  HRESULT CancelUpdate() override;
  HRESULT get_EditMode(std::int32_t* result) override;
  HRESULT FindFirst(BSTR* iCriteria, std::int32_t* result) override;
  HRESULT FindLast(BSTR* iCriteria, std::int32_t* result) override;
  HRESULT FindNext(BSTR* iCriteria, std::int32_t* result) override;
  HRESULT FindPrevious(BSTR* iCriteria, std::int32_t* result) override;

 private:
  // A member that waits for the server: the object outlives a handler that drops the last reference to it.
  template <class Body>
  HRESULT waiting(Body&& body);

  // Shared ownership: the record set lives at least as long as this object, and longer if others
  // still hold it.
  std::shared_ptr<clsZolRecordSet> records_;
  // Holds a reference to the connection object, so it stays alive while a client keeps only the
  // record set.
  com::Ptr<zol::_clsZolConnection> connection_;
  // Null until the first get_Fields; declared last, so it is released before the connection and
  // the records.
  com::Ptr<ComFields> fields_;
};

}  // namespace zolcom
