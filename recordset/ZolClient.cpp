/*
 * Turns calls on value-like handles into calls through the component's binary interfaces and turns
 * the answers back into C++ types. The member wrappers refuse an empty handle with ObjectNotSet,
 * hand arguments over by address and run the returned HRESULT through check before they use a
 * result. Copies of a connection share one State, and with it the component object, the events and
 * their subscription. Events run the other way: a sink made on the first use of Events() unpacks
 * the dispatch arguments and fires the matching rt::Event.
 */
#include "ZolClient.h"

#include <optional>

#include "com/Bstr.h"
#include "com/Client.h"
#include "com/Errors.h"
#include "com/EventSink.h"
#include "com/Var.h"

namespace zol {
namespace {

using namespace com;

// An empty handle raises ObjectNotSet here instead of calling through a null pointer. The
// reference is only borrowed from p; a temporary Ptr, as in Cancel, lasts to the end of the full
// expression and so covers the call.
template <class I>
I& object(const Ptr<I>& p) {
  if (!p) rt::raise(rt::err::ObjectNotSet);
  return *p.get();
}

// T is deduced from the member's out parameter, so one template serves counts, flags, strings and
// object pointers. A BSTR or interface pointer comes back raw and owned, so the caller must adopt
// it.
template <class I, class T>
T read(const Ptr<I>& p, HRESULT (I::*member)(T*)) {
  T value{};
  check((object(p).*member)(&value));
  return value;
}

template <class I>
bool readBool(const Ptr<I>& p, HRESULT (I::*member)(VARIANT_BOOL*)) {
  return isTrue(read(p, member));
}

template <class I>
std::string readText(const Ptr<I>& p, HRESULT (I::*member)(BSTR*)) {
  return Bstr::adopt(read(p, member)).str();
}

// Does not go through read: a VARIANT can own a string or an object, so it is received in a Var,
// which still owns it if the conversion raises.
template <class I>
rt::Variant readValue(const Ptr<I>& p, HRESULT (I::*member)(VARIANT*)) {
  Var v;
  check((object(p).*member)(v.out()));
  return v.value();
}

// R has to be named by the caller, as it appears only in the return type. The returned reference
// is adopted without counting it again, and a null result becomes an empty handle.
template <class R, class I, class J>
R readObject(const Ptr<I>& p, HRESULT (I::*member)(J**)) {
  return R(Ptr<J>::adopt(read(p, member)));
}

// The local Bstr keeps the criteria alive for the whole call and gives them the address the
// interface asks for.
std::int32_t find(const Ptr<_clsZolRecordSet>& p, HRESULT (_clsZolRecordSet::*member)(BSTR*, std::int32_t*),
                  const std::string& criteria) {
  Bstr text(criteria);
  std::int32_t row = 0;
  check((object(p).*member)(text.ref(), &row));
  return row;
}

// A function-local static is built on first use, so the order of static initialisation does not
// matter. The reference lets SetMessageBoxHandler assign to it.
std::function<void(const std::string&, const std::string&)>& messageBoxHandler() {
  static std::function<void(const std::string&, const std::string&)> handler;
  return handler;
}

// Has the plain function signature the component calls back. Both texts are built from pointer and
// length, so they need no terminator.
void showMessageBox(void*, const char* text, std::uint32_t textLength, const char* title, std::uint32_t titleLength,
                    std::uint32_t) {
  try {
    if (const auto& handler = messageBoxHandler()) handler({text, textLength}, {title, titleLength});
  } catch (...) {
    // a box that cannot be shown must not end the request that wanted it
  }
}

}  // namespace

// The component's object and, once events are asked for, the sink that raises them here.
struct clsZolConnection::State {
  Ptr<_clsZolConnection> object;
  ConnectionEvents events;
  // Empty until Events() is first called. Members are destroyed in reverse order, so this one goes
  // while the events and the object still exist.
  std::optional<com::Connection> connection;
};

std::string clsField::Name() const { return readText(p_, &_clsField::get_Name); }
std::string clsField::SourceTable() const { return readText(p_, &_clsField::get_SourceTable); }
bool clsField::NotNull() const { return readBool(p_, &_clsField::get_NotNull); }
std::string clsField::FieldFlags() const { return readText(p_, &_clsField::get_FieldFlags); }
rt::Variant clsField::OriginalValue() const { return readValue(p_, &_clsField::get_OriginalValue); }
rt::Variant clsField::Value() const { return readValue(p_, &_clsField::get_Value); }
// The caller's const variant is copied into a Var, because put_Value takes a pointer it could
// write through.
void clsField::Value(const rt::Variant& iValue) const {
  Var v(iValue);
  check(object(p_).put_Value(v.ref()));
}
bool clsField::IsPrimaryKey() const { return readBool(p_, &_clsField::get_IsPrimaryKey); }
std::string clsField::FieldType() const { return readText(p_, &_clsField::get_FieldType); }

clsField clsFields::Item(const rt::Variant& iIndex) const {
  Var index(iIndex);
  Ptr<_clsField> field;
  check(object(p_).Item(index.ref(), field.out()));
  return clsField(std::move(field));
}

std::int32_t clsFields::Count() const { return read(p_, &_clsFields::get_Count); }

std::vector<clsField> clsFields::Items() const {
  Ptr<IUnknown> unknown;
  check(object(p_).NewEnum(unknown.out()));
  // NewEnum hands out a plain IUnknown, so the enumerator interface has to be asked for before
  // Next can be called.
  const auto items = unknown.query<IEnumVARIANT>();
  if (!items) rt::raise(rt::err::TypeMismatch);
  std::vector<clsField> out;
  for (;;) {
    Var item;
    std::uint32_t fetched = 0;
    check(items->Next(1, item.out(), &fetched));
    // The fetched count ends the loop, since Next reports the end with S_FALSE, which is a success
    // code. Three fields take four calls: three that fetch 1 and a last one that fetches 0.
    if (fetched == 0) return out;
    out.emplace_back(objectOf(item.value()).query<_clsField>());
  }
}

std::int32_t clsZolRecordSet::RecordCount() const { return read(p_, &_clsZolRecordSet::get_RecordCount); }
// The returned handle gets a State of its own, so handlers connected through another handle's
// Events() are not found in this one's.
clsZolConnection clsZolRecordSet::Connection() const {
  return readObject<clsZolConnection>(p_, &_clsZolRecordSet::get_Connection);
}
bool clsZolRecordSet::BOF() const { return readBool(p_, &_clsZolRecordSet::get_BOF); }
bool clsZolRecordSet::Eof() const { return readBool(p_, &_clsZolRecordSet::get_EOF); }
bool clsZolRecordSet::IsBusy() const { return readBool(p_, &_clsZolRecordSet::get_IsBusy); }
clsFields clsZolRecordSet::Fields() const { return readObject<clsFields>(p_, &_clsZolRecordSet::get_Fields); }
std::string clsZolRecordSet::Source() const { return readText(p_, &_clsZolRecordSet::get_Source); }
bool clsZolRecordSet::NoMatch() const { return readBool(p_, &_clsZolRecordSet::get_NoMatch); }
bool clsZolRecordSet::MoveFirst() const { return readBool(p_, &_clsZolRecordSet::MoveFirst); }
bool clsZolRecordSet::MoveLast() const { return readBool(p_, &_clsZolRecordSet::MoveLast); }
bool clsZolRecordSet::MoveNext() const { return readBool(p_, &_clsZolRecordSet::MoveNext); }
bool clsZolRecordSet::MovePrevious() const { return readBool(p_, &_clsZolRecordSet::MovePrevious); }
// The position is a by-value copy, so nothing written through its address reaches the caller.
bool clsZolRecordSet::MoveToPos(std::int32_t iAbsolutePosition) const {
  VARIANT_BOOL moved = VARIANT_FALSE;
  check(object(p_).MoveToPos(&iAbsolutePosition, &moved));
  return isTrue(moved);
}
std::int32_t clsZolRecordSet::AbsolutePosition() const { return read(p_, &_clsZolRecordSet::get_AbsolutePosition); }
void clsZolRecordSet::Edit() const { check(object(p_).Edit()); }
void clsZolRecordSet::AddNew() const { check(object(p_).AddNew()); }
void clsZolRecordSet::Delete() const { check(object(p_).Delete()); }
void clsZolRecordSet::Update() const { check(object(p_).Update()); }
void clsZolRecordSet::CancelUpdate() const { check(object(p_).CancelUpdate()); }
std::int32_t clsZolRecordSet::EditMode() const { return read(p_, &_clsZolRecordSet::get_EditMode); }
std::int32_t clsZolRecordSet::FindFirst(const std::string& c) const { return find(p_, &_clsZolRecordSet::FindFirst, c); }
std::int32_t clsZolRecordSet::FindLast(const std::string& c) const { return find(p_, &_clsZolRecordSet::FindLast, c); }
std::int32_t clsZolRecordSet::FindNext(const std::string& c) const { return find(p_, &_clsZolRecordSet::FindNext, c); }
std::int32_t clsZolRecordSet::FindPrevious(const std::string& c) const {
  return find(p_, &_clsZolRecordSet::FindPrevious, c);
}

clsZolConnection::clsZolConnection(Ptr<_clsZolConnection> connection) : state_(std::make_shared<State>()) {
  state_->object = std::move(connection);
}

// Declaring the destructor suppresses the implicit moves: moving a connection copies the
// shared_ptr and leaves the source handle usable.
clsZolConnection::~clsZolConnection() = default;

clsZolConnection clsZolConnection::Create() {
  return clsZolConnection(createInstance<_clsZolConnection>(CLSID_clsZolConnection));
}

// A handle can be empty in two ways: default-constructed without a State, or built from a null Ptr
// with a State that holds no object.
clsZolConnection::operator bool() const { return state_ && state_->object; }

_clsZolConnection* clsZolConnection::get() const { return state_ ? state_->object.get() : nullptr; }

// get() returns null for either kind of empty handle, so the Ptr is empty too and the call ends in
// ObjectNotSet.
bool clsZolConnection::HasValidConnection() const {
  return readBool(Ptr<_clsZolConnection>(get()), &_clsZolConnection::get_HasValidConnection);
}
bool clsZolConnection::IsBusy() const { return readBool(Ptr<_clsZolConnection>(get()), &_clsZolConnection::get_IsBusy); }
std::string clsZolConnection::LastTransferError() const {
  return readText(Ptr<_clsZolConnection>(get()), &_clsZolConnection::get_LastTransferError);
}

clsZolRecordSet clsZolConnection::ExecuteQuery(const std::string& iSQLString) const {
  const Ptr<_clsZolConnection> connection(get());
  Bstr sql(iSQLString);
  Ptr<_clsZolRecordSet> records;
  check(object(connection).ExecuteQuery(sql.ref(), records.out()));
  // A call that succeeds without a record set leaves the Ptr null, which passes on as an empty
  // handle; a failure has already raised in check.
  return clsZolRecordSet(std::move(records));
}

bool clsZolConnection::SetConnection(const std::string& iURL, const std::string& iUserName,
                                     const std::string& iPassword, const std::string& iDBName) const {
  const Ptr<_clsZolConnection> connection(get());
  Bstr url(iURL), user(iUserName), password(iPassword), db(iDBName);
  VARIANT_BOOL opened = VARIANT_FALSE;
  // A failed HRESULT raises, so a false result comes only from a call that itself succeeded.
  check(object(connection).SetConnection(url.ref(), user.ref(), password.ref(), db.ref(), &opened));
  return isTrue(opened);
}

void clsZolConnection::Cancel() const { check(object(Ptr<_clsZolConnection>(get())).Cancel()); }

void clsZolConnection::CloseConnection() const { check(object(Ptr<_clsZolConnection>(get())).CloseConnection()); }

ConnectionEvents& clsZolConnection::Events() const {
  if (!get()) rt::raise(rt::err::ObjectNotSet);
  // One sink per State: a second one would fire each handler twice for the same event.
  if (!state_->connection) {
    // The sink refers to the events through a weak reference: it may outlive every handle.
    const std::weak_ptr<State> state = state_;
    const auto sink = make<EventSink>(__clsZolConnection::iid, [state](DISPID id, std::span<const rt::Variant> args) {
      // The locked pointer keeps the State alive while handlers run, even if one of them drops the
      // last handle. Once the State is gone, events are ignored.
      const auto s = state.lock();
      if (!s) return;
      ConnectionEvents& e = s->events;
      // An event with fewer arguments than its handler needs raises InvalidArgument instead of
      // reading past the span.
      const auto arg = [&](std::size_t k) -> const rt::Variant& {
        if (k >= args.size()) rt::raise(rt::err::InvalidArgument);
        return args[k];
      };
      switch (id) {
        case dispid::StateChange: return e.StateChange(arg(0).toInt16());
        case dispid::Progress: return e.Progress();
        case dispid::StartDataTransfer: return e.StartDataTransfer();
        case dispid::StopDataTransfer:
          return e.StopDataTransfer(arg(0).toBool(), arg(1).toInt32(), arg(2).toString());
        default: return;
      }
    });
    // If connecting raises, the optional stays empty and the next Events() tries again.
    state_->connection.emplace(state_->object.get(), __clsZolConnection::iid, sink.get());
  }
  // The reference points into the shared State, so it must not be kept beyond the last copy of the
  // handle.
  return state_->events;
}

// The handler is stored before the callback is registered, so the callback finds it in place.
// Passing an empty function registers null and so removes the callback.
void SetMessageBoxHandler(std::function<void(const std::string& text, const std::string& title)> handler) {
  messageBoxHandler() = std::move(handler);
  fvcom_set_message_box_handler(messageBoxHandler() ? &showMessageBox : nullptr, nullptr);
}

}  // namespace zol
