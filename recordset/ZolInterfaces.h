/*
 * Declares pure virtual structs whose vtable layout is the contract between the component and its
 * clients. The interfaces derive from com::IDispatch, so they also allow late-bound calls, and
 * each carries its own identifier. Failures travel in the HRESULT, results through the last
 * pointer. A client starts at a connection, gets record sets from it, fields from those and values
 * from a field, while events come back through a separate dispatch interface. Slot order,
 * parameter types and identifiers must stay the same on both sides.
 */
#pragma once
// The binary interface of libZolRecordSet.so: class identifiers and the default interfaces of its six public
// classes, members in slot order from slot 7 on, every parameter by pointer and the result last. Clients
// include this header only; nothing of the component's own code.

#include <cstdint>

#include "com/Interfaces.h"

namespace zol {

using com::BSTR;
using com::HRESULT;
using com::VARIANT;
using com::VARIANT_BOOL;

inline constexpr com::GUID LIBID_ZolRecordSet = com::guid("{D7A01548-E939-48B1-A44A-EFB90239E296}");

// Class identifiers say what to create, as clsZolConnection::Create does; the iid inside each
// struct says which interface to ask an object for.
inline constexpr com::CLSID CLSID_clsZolRecordSet = com::guid("{B577A8A6-61C5-4EA7-96EA-E42142252F01}");
inline constexpr com::CLSID CLSID_clsFields = com::guid("{2EA32C80-0F65-4E41-877F-2A6BA40AA00A}");
inline constexpr com::CLSID CLSID_clsField = com::guid("{8CD03433-849E-4137-803C-E8B3E7405E5B}");
inline constexpr com::CLSID CLSID_clsZolConnection = com::guid("{66CBAAB2-5995-4961-BDB9-866729B7888C}");
inline constexpr com::CLSID CLSID_clsTransferInfo = com::guid("{75001812-9402-4082-AE44-B5CA1AE8CFCF}");
inline constexpr com::CLSID CLSID_clsFieldCondition = com::guid("{9DC0C3F1-E7BB-4AF2-9CF4-3832A848CF46}");

// Declared ahead because the interfaces refer to each other in a circle: a record set returns its
// connection, and a connection returns record sets.
struct _clsZolConnection;
struct _clsFields;
struct _clsField;

struct _clsZolRecordSet : com::IDispatch {
  // A static member, so template code that is given only the interface type can find the
  // identifier.
  static constexpr com::IID iid = com::guid("{068957E9-620C-4D02-8FE5-96B092DD63E1}");
  using Base = com::IDispatch;

  // IUnknown takes slots 0 to 2 and IDispatch 3 to 6, so this is slot 7 and FindPrevious is slot
  // 30. A member inserted in between would shift all later ones, and clients already built would
  // call the wrong function.
  virtual HRESULT get_RecordCount(std::int32_t* result) = 0;
  virtual HRESULT get_Connection(_clsZolConnection** result) = 0;
  virtual HRESULT get_BOF(VARIANT_BOOL* result) = 0;
  // The EOF macro replaces only the bare word, so the prefixed name is unaffected; the client's
  // wrapper has to be spelled Eof.
  virtual HRESULT get_EOF(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_IsBusy(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_Fields(_clsFields** result) = 0;
  virtual HRESULT get_Source(BSTR* result) = 0;
  virtual HRESULT get_NoMatch(VARIANT_BOOL* result) = 0;
  virtual HRESULT MoveFirst(VARIANT_BOOL* result) = 0;
  virtual HRESULT MoveLast(VARIANT_BOOL* result) = 0;
  virtual HRESULT MoveNext(VARIANT_BOOL* result) = 0;
  virtual HRESULT MovePrevious(VARIANT_BOOL* result) = 0;
  virtual HRESULT MoveToPos(std::int32_t* iAbsolutePosition, VARIANT_BOOL* result) = 0;
  virtual HRESULT get_AbsolutePosition(std::int32_t* result) = 0;
  virtual HRESULT Edit() = 0;
  virtual HRESULT AddNew() = 0;
  virtual HRESULT Delete() = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT CancelUpdate() = 0;
  virtual HRESULT get_EditMode(std::int32_t* result) = 0;
  virtual HRESULT FindFirst(BSTR* iCriteria, std::int32_t* result) = 0;
  virtual HRESULT FindLast(BSTR* iCriteria, std::int32_t* result) = 0;
  virtual HRESULT FindNext(BSTR* iCriteria, std::int32_t* result) = 0;
  virtual HRESULT FindPrevious(BSTR* iCriteria, std::int32_t* result) = 0;

 protected:
  // Protected, so no client can delete an object through its interface: reference counting ends
  // its life. Not virtual, because a virtual destructor would add entries to the vtable.
  ~_clsZolRecordSet() = default;
};

struct _clsFields : com::IDispatch {
  static constexpr com::IID iid = com::guid("{5ACA2D02-67C5-4686-A180-64BF7D4B1328}");
  using Base = com::IDispatch;

  virtual HRESULT Item(VARIANT* iIndex, _clsField** result) = 0;  // DISPID 0, the default member
  virtual HRESULT get_Count(std::int32_t* result) = 0;
  // The result is typed as IUnknown, so a caller must query it for IEnumVARIANT, as
  // clsFields::Items does.
  virtual HRESULT NewEnum(com::IUnknown** result) = 0;  // DISPID -4, an IEnumVARIANT over the fields

 protected:
  ~_clsFields() = default;
};

struct _clsField : com::IDispatch {
  static constexpr com::IID iid = com::guid("{59B1A032-91B2-42CF-822D-2BB94162FC5A}");
  using Base = com::IDispatch;

  virtual HRESULT get_Name(BSTR* result) = 0;
  virtual HRESULT get_SourceTable(BSTR* result) = 0;
  virtual HRESULT get_NotNull(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_FieldFlags(BSTR* result) = 0;
  // There is no matching put member: through this interface only Value can be changed.
  virtual HRESULT get_OriginalValue(VARIANT* result) = 0;
  virtual HRESULT get_Value(VARIANT* result) = 0;  // DISPID 0, the default member
  virtual HRESULT put_Value(VARIANT* iValue) = 0;
  virtual HRESULT get_IsPrimaryKey(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_FieldType(BSTR* result) = 0;

 protected:
  ~_clsField() = default;
};

struct _clsZolConnection : com::IDispatch {
  static constexpr com::IID iid = com::guid("{C222C183-28D9-43E0-B1C6-FD486D13709C}");
  using Base = com::IDispatch;

  virtual HRESULT get_HasValidConnection(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_IsBusy(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_LastTransferError(BSTR* result) = 0;
  // A success may leave the result null, so callers must test it before use.
  virtual HRESULT ExecuteQuery(BSTR* iSQLString, _clsZolRecordSet** result) = 0;
  // iDBName is optional: a late-bound call without it sends "localhost".
  virtual HRESULT SetConnection(BSTR* iURL, BSTR* iUserName, BSTR* iPassword, BSTR* iDBName,
                                VARIANT_BOOL* result) = 0;
  virtual HRESULT Cancel() = 0;
  virtual HRESULT CloseConnection() = 0;

 protected:
  ~_clsZolConnection() = default;
};

// The events of clsZolConnection, a pure dispatch interface; arguments by value.
struct __clsZolConnection : com::IDispatch {
  // Adds no slots of its own: events arrive through IDispatch's Invoke, told apart by the numbers
  // in dispid.
  static constexpr com::IID iid = com::guid("{FAFE3047-2DB7-4750-8BA7-071D2AAD2383}");
  using Base = com::IDispatch;

 protected:
  ~__clsZolConnection() = default;
};
namespace dispid {
// The client's sink switches on these numbers. Integer is 16 bits and Long 32 bits wide, hence its
// toInt16 and toInt32.
inline constexpr com::DISPID StateChange = 1;        // NewState Integer
inline constexpr com::DISPID Progress = 2;           //
inline constexpr com::DISPID StartDataTransfer = 3;  //
inline constexpr com::DISPID StopDataTransfer = 4;   // Cancelled Boolean, ErrNumber Long, ErrDescription String
}  // namespace dispid

// Getters only, so a client can read how a transfer stands but cannot change it here.
struct _clsTransferInfo : com::IDispatch {
  static constexpr com::IID iid = com::guid("{8CE59B39-E778-4F59-9D4A-63DE929487F8}");
  using Base = com::IDispatch;

  virtual HRESULT get_ErrorOccurred(VARIANT_BOOL* result) = 0;
  virtual HRESULT get_TransferError(BSTR* result) = 0;
  virtual HRESULT get_TransferErrNo(std::int32_t* result) = 0;
  virtual HRESULT get_Finished(VARIANT_BOOL* result) = 0;

 protected:
  ~_clsTransferInfo() = default;
};

// Offers a condition's field, operator and value for reading. Matches returns its verdict through
// result, separate from the HRESULT that reports failures.
struct _clsFieldCondition : com::IDispatch {
  static constexpr com::IID iid = com::guid("{5CD7E449-369F-4E53-A2EF-FB19E49FD1D0}");
  using Base = com::IDispatch;

  virtual HRESULT get_Field(_clsField** result) = 0;
  virtual HRESULT get_Operator(BSTR* result) = 0;
  virtual HRESULT get_FieldValue(VARIANT* result) = 0;
  // iFieldValue is optional; an empty object reference (the default) tests the field's own value.
  virtual HRESULT Matches(VARIANT* iFieldValue, VARIANT_BOOL* result) = 0;

 protected:
  ~_clsFieldCondition() = default;
};

}  // namespace zol
