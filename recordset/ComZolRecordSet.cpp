/*
 * Exposes a record set to COM callers by forwarding calls to the shared clsZolRecordSet in
 * records_. A call runs as a lambda under guard, which supplies the HRESULT, and its result goes
 * out through the caller's pointer in the form COM expects: bool as VARIANT_BOOL, text as BSTR;
 * search criteria come in as BSTR and go on as UTF-8. Delete and Update pass through waiting,
 * which adds a reference for the length of the call. Position and edit state stay in records_, so
 * whoever shares it sees the same cursor.
 */
#include "ComZolRecordSet.h"

#include "com/Bstr.h"
#include "com/Errors.h"

namespace zolcom {

using namespace com;
using zol::_clsZolRecordSet;

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The kind of an entry follows the signature: propertyGet for the get_ members, function for
// members with a result pointer, method for those that return only an HRESULT. Changing a
// signature means checking its entry as well.
const MemberTable<_clsZolRecordSet>& ComZolRecordSet::members() {
  using R = _clsZolRecordSet;
  static const MemberTable<R> table{
      propertyGet<&R::get_RecordCount>("RecordCount", 0x68030009),
      propertyGet<&R::get_Connection>("Connection", 0x68030008),
      propertyGet<&R::get_BOF>("BOF", 0x68030007),
      propertyGet<&R::get_EOF>("EOF", 0x68030006),
      propertyGet<&R::get_IsBusy>("IsBusy", 0x68030005),
      propertyGet<&R::get_Fields>("Fields", 0x68030004),
      propertyGet<&R::get_Source>("Source", 0x68030003),
      propertyGet<&R::get_NoMatch>("NoMatch", 0x68030002),
      function<&R::MoveFirst>("MoveFirst", 0x60030012),
      function<&R::MoveLast>("MoveLast", 0x60030013),
      function<&R::MoveNext>("MoveNext", 0x60030014),
      function<&R::MovePrevious>("MovePrevious", 0x60030015),
      function<&R::MoveToPos>("MoveToPos", 0x60030016),
      propertyGet<&R::get_AbsolutePosition>("AbsolutePosition", 0x68030001),
      method<&R::Edit>("Edit", 0x60030017),
      method<&R::AddNew>("AddNew", 0x60030018),
      method<&R::Delete>("Delete", 0x60030019),
      method<&R::Update>("Update", 0x6003001A),
      method<&R::CancelUpdate>("CancelUpdate", 0x6003001B),
      propertyGet<&R::get_EditMode>("EditMode", 0x68030000),
      function<&R::FindFirst>("FindFirst", 0x6003001C),
      function<&R::FindLast>("FindLast", 0x6003001D),
      function<&R::FindNext>("FindNext", 0x6003001E),
      function<&R::FindPrevious>("FindPrevious", 0x6003001F),
  };
  return table;
}

template <class Body>
HRESULT ComZolRecordSet::waiting(Body&& body) {
  // Released only after guard has produced the HRESULT. No member may be touched after that
  // return, because releasing self can destroy the object.
  const Ptr<ComZolRecordSet> self(this);
  return guard(std::forward<Body>(body));
}

// The right side of the assignment is evaluated first, so a call that throws leaves the caller's
// variable unwritten.
HRESULT ComZolRecordSet::get_RecordCount(std::int32_t* r) { return guard([&] { deref(r) = records_->RecordCount(); }); }
HRESULT ComZolRecordSet::get_Connection(zol::_clsZolConnection** r) {
  // The copy is detached, not the member: the caller receives a reference of its own to release,
  // and connection_ keeps the one held here.
  return guard([&] { deref(r) = Ptr<zol::_clsZolConnection>(connection_).detach(); });
}
// COM's true is -1 in 16 bits, not 1, hence the conversion instead of a plain assignment.
HRESULT ComZolRecordSet::get_BOF(VARIANT_BOOL* r) { return guard([&] { deref(r) = toVariantBool(records_->BOF()); }); }
HRESULT ComZolRecordSet::get_EOF(VARIANT_BOOL* r) { return guard([&] { deref(r) = toVariantBool(records_->Eof()); }); }
HRESULT ComZolRecordSet::get_IsBusy(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->IsBusy()); });
}
HRESULT ComZolRecordSet::get_Fields(zol::_clsFields** r) {
  return guard([&] {
    // Wrapped on first use and then kept, so repeated calls give the caller the same Fields
    // object.
    if (!fields_) fields_ = make<ComFields>(records_->Fields());
    deref(r) = Ptr<ComFields>(fields_).detach();
  });
}
HRESULT ComZolRecordSet::get_Source(BSTR* r) { return guard([&] { deref(r) = allocString(records_->Source()); }); }
HRESULT ComZolRecordSet::get_NoMatch(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->NoMatch()); });
}
HRESULT ComZolRecordSet::MoveFirst(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->MoveFirst()); });
}
HRESULT ComZolRecordSet::MoveLast(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->MoveLast()); });
}
HRESULT ComZolRecordSet::MoveNext(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->MoveNext()); });
}
HRESULT ComZolRecordSet::MovePrevious(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->MovePrevious()); });
}
// The position arrives by reference but is only read; the caller's variable keeps its value even
// when the move fails.
HRESULT ComZolRecordSet::MoveToPos(std::int32_t* iAbsolutePosition, VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(records_->MoveToPos(deref(iAbsolutePosition))); });
}
HRESULT ComZolRecordSet::get_AbsolutePosition(std::int32_t* r) {
  return guard([&] { deref(r) = records_->AbsolutePosition(); });
}
HRESULT ComZolRecordSet::Edit() { return guard([&] { records_->Edit(); }); }
HRESULT ComZolRecordSet::AddNew() { return guard([&] { records_->AddNew(); }); }
HRESULT ComZolRecordSet::Delete() { return waiting([&] { records_->Delete(); }); }
HRESULT ComZolRecordSet::Update() { return waiting([&] { records_->Update(); }); }
HRESULT ComZolRecordSet::CancelUpdate() { return guard([&] { records_->CancelUpdate(); }); }
HRESULT ComZolRecordSet::get_EditMode(std::int32_t* r) { return guard([&] { deref(r) = records_->EditMode(); }); }
// The four Find members hand back the number from records_ unchanged, unlike the Move members,
// which report a VARIANT_BOOL.
HRESULT ComZolRecordSet::FindFirst(BSTR* c, std::int32_t* r) {
  return guard([&] { deref(r) = records_->FindFirst(toUtf8(deref(c))); });
}
HRESULT ComZolRecordSet::FindLast(BSTR* c, std::int32_t* r) {
  return guard([&] { deref(r) = records_->FindLast(toUtf8(deref(c))); });
}
HRESULT ComZolRecordSet::FindNext(BSTR* c, std::int32_t* r) {
  return guard([&] { deref(r) = records_->FindNext(toUtf8(deref(c))); });
}
HRESULT ComZolRecordSet::FindPrevious(BSTR* c, std::int32_t* r) {
  return guard([&] { deref(r) = records_->FindPrevious(toUtf8(deref(c))); });
}

}  // namespace zolcom
