// A small component library for the tests of the object model: a creatable counter with a dual interface,
// events and a collection of items.

#include <string>
#include <vector>

#include "ToyInterfaces.h"
#include "com/Dispatch.h"
#include "com/Enumerator.h"
#include "com/EventSource.h"
#include "com/Server.h"

namespace toy {

namespace {

using com::guard;

// A read-only collection whose names are fixed at construction. Clients get one from the counter's
// Items property, not by creating it.
class clsItems final : public com::Object<clsItems, com::Dual<clsItems, _clsItems>> {
 public:
  static constexpr com::CLSID clsid = clsidItems;
  explicit clsItems(std::vector<std::string> names) : names_(std::move(names)) {}

  static const com::MemberTable<_clsItems>& members() {
    // Built on the first call and then shared by all objects of the class.
    static const com::MemberTable<_clsItems> table{
        com::function<&_clsItems::Item>("Item", com::DISPID_VALUE),
        com::propertyGet<&_clsItems::get_Count>("Count", 0x68030001),
        com::function<&_clsItems::NewEnum>("NewEnum", com::DISPID_NEWENUM),
    };
    return table;
  }

  // Looks an item up by exact, case-sensitive name or by position counted from 1. With alpha, beta
  // and gamma, both "beta" and 2 give index 1, while 0 and 4 raise SubscriptOutOfRange.
  HRESULT Item(VARIANT* iIndex, VARIANT* result) override {
    return guard([&] {
      const rt::Variant index = com::toValue(com::deref(iIndex));
      std::size_t at = 0;
      if (index.isString()) {
        while (at < names_.size() && names_[at] != *index.getIf<std::string>()) ++at;
        if (at == names_.size()) rt::raise(rt::ObjectErrorBase + 2030, "clsItems.Item()", "No such item");
      } else {
        const std::int32_t n = index.toInt32();
        // Testing n < 1 first keeps a negative number out of the unsigned cast.
        if (n < 1 || static_cast<std::size_t>(n) > names_.size()) rt::raise(rt::err::SubscriptOutOfRange);
        at = static_cast<std::size_t>(n - 1);
      }
      // detach hands the string to the caller, who must clear it. The old content of result is not
      // released, so it must arrive owning nothing.
      com::deref(result) = com::Var(rt::Variant(names_[at])).detach();
    });
  }
  HRESULT get_Count(std::int32_t* result) override {
    return guard([&] { com::deref(result) = static_cast<std::int32_t>(names_.size()); });
  }
  // The enumerator gets its own copies of the names, so it does not depend on this collection
  // staying alive.
  HRESULT NewEnum(com::IUnknown** result) override {
    return guard([&] {
      std::vector<com::Var> items;
      for (const auto& name : names_) items.emplace_back(rt::Variant(name));
      com::deref(result) = com::make<com::VariantEnumerator>(std::move(items)).detach();
    });
  }

 private:
  std::vector<std::string> names_;
};

class clsCounter final
    : public com::Object<clsCounter, com::Dual<clsCounter, _clsCounter>, com::EventSource<__clsCounter>> {
 public:
  static constexpr com::CLSID clsid = clsidCounter;

  static const com::MemberTable<_clsCounter>& members() {
    // Reading and writing a property share one name and DISPID and differ only in the kind of
    // entry. Defaults fill parameters from the end: "Hello" belongs to iGreeting, and iWho stays
    // required. Members without a result parameter are entered with method.
    static const com::MemberTable<_clsCounter> table{
        com::propertyGet<&_clsCounter::get_Count>("Count", dispid::Count),
        com::propertyPut<&_clsCounter::put_Count>("Count", dispid::Count),
        com::propertyGet<&_clsCounter::get_Name>("Name", com::DISPID_VALUE),
        com::propertyPut<&_clsCounter::put_Name>("Name", com::DISPID_VALUE),
        com::function<&_clsCounter::Add>("Add", dispid::Add),
        com::function<&_clsCounter::Greet>("Greet", dispid::Greet).withDefaults({"Hello"}),
        com::method<&_clsCounter::Shout>("Shout", dispid::Shout),
        com::function<&_clsCounter::IsPositive>("IsPositive", 0x60030005).withDefaults({com::nothing()}),
        com::method<&_clsCounter::Fail>("Fail", 0x60030006),
        com::propertyGet<&_clsCounter::get_Items>("Items", 0x68030007),
        com::method<&_clsCounter::Announce>("Announce", 0x60030008),
    };
    return table;
  }

  HRESULT get_Count(std::int32_t* result) override {
    return guard([&] { com::deref(result) = count_; });
  }
  HRESULT put_Count(std::int32_t* value) override {
    return guard([&] { count_ = com::deref(value); });
  }
  HRESULT get_Name(BSTR* result) override {
    return guard([&] { com::deref(result) = com::allocString(name_); });
  }
  HRESULT put_Name(BSTR* value) override {
    return guard([&] { name_ = com::toUtf8(com::deref(value)); });
  }
  // The new total is stored and returned before the event fires, so a handler that reads Count
  // sees it, and one that changes Count cannot alter the result. From 5, adding 3 returns 8 and
  // fires Changed(8).
  HRESULT Add(std::int32_t* iAmount, std::int32_t* result) override {
    return guard([&] {
      count_ += com::deref(iAmount);
      com::deref(result) = count_;
      fire(dispid::Changed, {count_});
    });
  }
  HRESULT Greet(BSTR* iWho, BSTR* iGreeting, BSTR* result) override {
    return guard([&] {
      com::deref(result) = com::allocString(com::toUtf8(com::deref(iGreeting)) + ", " + com::toUtf8(com::deref(iWho)));
    });
  }
  HRESULT Shout(BSTR* ioText, VARIANT* ioLength) override {
    return guard([&] {
      // The new text is complete in its own string before ioText is replaced.
      const std::string text = com::toUtf8(com::deref(ioText)) + "!";
      com::assign(ioText, text);
      VARIANT& length = com::deref(ioLength);
      // ioLength comes in with a value of the caller's, which must be released first; plain
      // overwriting would leak a string or object held there.
      com::Var::adopt(length).clear();
      // The length counts UTF-8 bytes including the "!", so "Grüß" gives 7.
      length = com::Var(rt::Variant(static_cast<std::int32_t>(text.size()))).detach();
    });
  }
  HRESULT IsPositive(VARIANT* iValue, VARIANT_BOOL* result) override {
    return guard([&] {
      const rt::Variant value = com::toValue(com::deref(iValue));
      // Nothing, also the default for an omitted argument, answers False here and never reaches
      // the conversion to a number.
      const bool nothing = value.isObject() && !value.object();
      com::deref(result) = com::toVariantBool(!nothing && value.toDouble() > 0);
    });
  }
  // The raise never leaves the method as an exception: guard turns it into a failing HRESULT and
  // records source and description for the caller.
  HRESULT Fail(std::int32_t* iNumber, BSTR* iSource, BSTR* iDescription) override {
    return guard([&] {
      rt::raise(com::deref(iNumber), com::toUtf8(com::deref(iSource)), com::toUtf8(com::deref(iDescription)));
    });
  }
  HRESULT get_Items(_clsItems** result) override {
    return guard([&] {
      // Each read makes a new collection, and detach passes its only reference to the caller.
      com::deref(result) = com::make<clsItems>(std::vector<std::string>{"alpha", "beta", "gamma"}).detach();
    });
  }
  HRESULT Announce(BSTR* iName, VARIANT_BOOL* iFlag, std::int16_t* iSmall) override {
    return guard([&] {
      // The values must follow the order of Named's parameters. isTrue makes the flag a real
      // Boolean, as a VARIANT_BOOL is a 16-bit integer and would travel as a number.
      fire(dispid::Named, {com::toUtf8(com::deref(iName)), com::isTrue(com::deref(iFlag)), com::deref(iSmall)});
    });
  }

 private:
  std::int32_t count_ = 0;
  std::string name_ = "counter";
};

// Both classes are listed, but clients can create only the counter by its class ID.
const com::ClassEntry classes[] = {
    com::creatable<clsCounter>("ToyLib.clsCounter"),
    com::notCreatable<clsItems>("ToyLib.clsItems"),
};
const com::ServerInfo server{{libid, 1, 2, 0x0409, "ToyLib"}, classes};

}  // namespace

}  // namespace toy

FV_COM_SERVER_EXPORTS(toy::server)
