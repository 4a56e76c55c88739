#pragma once
// The client side of ZolRecordSet for the tactics model and the editor: creates clsZolConnection by its class
// identifier (the component is loaded from its registration) and calls it through its interfaces. Every
// failure arrives as rt::Error with the component's number, source and description unchanged; values are
// rt::Variant; the connection's events come through an rt::Event per event.
//
//   auto connection = zol::clsZolConnection::Create();          // 429 when the component is not registered
//   connection.Events().Progress.connect([] { ... });
//   connection.SetConnection(url, user, password);              // false after Cancel or the timeout
//   for (auto rs = connection.ExecuteQuery(sql); rs && !rs.Eof(); rs.MoveNext())
//     use(rs.Fields().Item("Name").Value());
//
// Texts put into SQL literals are escaped with zol::EscapeSQLString, as the component escapes its own.
//
// Objects are handles: copies refer to the same component object; an empty handle (operator bool false) is
// the platform's Nothing, as ExecuteQuery returns it after Cancel or the timeout.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SqlEscape.h"
#include "ZolInterfaces.h"
#include "com/Ptr.h"
#include "runtime/Event.h"
#include "runtime/Variant.h"

namespace zol {

class clsZolConnection;

class clsField {
 public:
  clsField() = default;
  explicit clsField(com::Ptr<_clsField> field) : p_(std::move(field)) {}
  explicit operator bool() const { return static_cast<bool>(p_); }

  std::string Name() const;
  std::string SourceTable() const;
  bool NotNull() const;
  std::string FieldFlags() const;
  rt::Variant OriginalValue() const;
  rt::Variant Value() const;
  void Value(const rt::Variant& iValue) const;
  bool IsPrimaryKey() const;
  std::string FieldType() const;

  _clsField* get() const { return p_.get(); }

 private:
  com::Ptr<_clsField> p_;
};

class clsFields {
 public:
  clsFields() = default;
  explicit clsFields(com::Ptr<_clsFields> fields) : p_(std::move(fields)) {}
  explicit operator bool() const { return static_cast<bool>(p_); }

  // By name (case ignored) or by number from 1.
  clsField Item(const rt::Variant& iIndex) const;
  clsField Item(const char* name) const { return Item(rt::Variant(name)); }
  std::int32_t Count() const;
  // The fields in column order, through the collection's enumerator.
  std::vector<clsField> Items() const;

  _clsFields* get() const { return p_.get(); }

 private:
  com::Ptr<_clsFields> p_;
};

class clsZolRecordSet {
 public:
  clsZolRecordSet() = default;
  explicit clsZolRecordSet(com::Ptr<_clsZolRecordSet> records) : p_(std::move(records)) {}
  explicit operator bool() const { return static_cast<bool>(p_); }

  std::int32_t RecordCount() const;
  clsZolConnection Connection() const;
  bool BOF() const;
  // EOF (a macro name in C++): no rows, or the position is past the last one.
  bool Eof() const;
  bool IsBusy() const;
  clsFields Fields() const;
  std::string Source() const;
  bool NoMatch() const;
  bool MoveFirst() const;
  bool MoveLast() const;
  bool MoveNext() const;
  bool MovePrevious() const;
  bool MoveToPos(std::int32_t iAbsolutePosition) const;
  std::int32_t AbsolutePosition() const;
  void Edit() const;
  void AddNew() const;
  void Delete() const;
  void Update() const;
  void CancelUpdate() const;
  std::int32_t EditMode() const;
  std::int32_t FindFirst(const std::string& iCriteria) const;
  std::int32_t FindLast(const std::string& iCriteria) const;
  std::int32_t FindNext(const std::string& iCriteria) const;
  std::int32_t FindPrevious(const std::string& iCriteria) const;

  _clsZolRecordSet* get() const { return p_.get(); }

 private:
  com::Ptr<_clsZolRecordSet> p_;
};

// The connection's events. A handler that raises an rt::Error makes the request fail with that error.
struct ConnectionEvents {
  rt::Event<std::int16_t> StateChange;  // NewState
  rt::Event<> Progress;
  rt::Event<> StartDataTransfer;
  rt::Event<bool, std::int32_t, const std::string&> StopDataTransfer;  // Cancelled, ErrNumber, ErrDescription
};

class clsZolConnection {
 public:
  clsZolConnection() = default;
  explicit clsZolConnection(com::Ptr<_clsZolConnection> connection);
  ~clsZolConnection();
  // A new connection of the registered component; 429 when it cannot be created.
  static clsZolConnection Create();
  explicit operator bool() const;

  bool HasValidConnection() const;
  bool IsBusy() const;
  std::string LastTransferError() const;
  // An empty handle after Cancel or the timeout.
  clsZolRecordSet ExecuteQuery(const std::string& iSQLString) const;
  bool SetConnection(const std::string& iURL, const std::string& iUserName, const std::string& iPassword,
                     const std::string& iDBName = "localhost") const;
  void Cancel() const;
  void CloseConnection() const;

  // The events of this handle (and its copies); connected to the component on first use.
  ConnectionEvents& Events() const;

  _clsZolConnection* get() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Shows the component's message boxes (the socket error box); the host program installs it once.
void SetMessageBoxHandler(std::function<void(const std::string& text, const std::string& title)> handler);

}  // namespace zol
