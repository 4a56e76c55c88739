// The object model end to end, on the toy component: registration, creation by class identifier, calls
// through the vtable and late bound, events, errors across the library edge, unloading.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "com/Bstr.h"
#include "com/Client.h"
#include "com/EventSink.h"
#include "com/Var.h"
#include "registry/Registry.h"
#include "toy/ToyInterfaces.h"

namespace {

using namespace com;
using toy::_clsCounter;
using toy::_clsItems;

// The absolute path with links resolved, the form in which registration is expected to store it.
// realpath allocates its result with malloc when given no buffer, hence the free; if it fails, the
// configured path is used as it stands.
std::string toyPath() {
  const std::unique_ptr<char, decltype(&std::free)> path(::realpath(TOY_LIBRARY, nullptr), &std::free);
  return path ? path.get() : TOY_LIBRARY;
}

// A missing key or value comes back as a marker text, so a failed comparison shows which of the
// two was absent.
std::string registryDefault(const std::string& key, const std::string& name = "") {
  const auto k = reg::Key::open(reg::Hive::ClassesRoot, key);
  if (!k) return "<no key>";
  const auto v = k->query(name);
  return v ? v->data : "<no value>";
}

const std::string counterKey = "CLSID\\" + toString(toy::clsidCounter);

// Gives each test the toy library, loaded and registered in a registry folder of its own. Objects
// a test creates must be released before TearDown, since their code lives in the library that is
// closed there.
class Component : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a loaded and
  // registered library.
  void SetUp() override {
    ASSERT_NE(library_, nullptr) << ::dlerror();
    ASSERT_EQ(exported<DllRegisterServerFn>("DllRegisterServer")(), S_OK);
  }
  void TearDown() override { ::dlclose(library_); }

  // Looks the symbol up through the handle: the library is opened with RTLD_LOCAL, so its names
  // are not offered to the rest of the process.
  template <class F>
  F exported(const char* name) {
    return reinterpret_cast<F>(::dlsym(library_, name));
  }
  HRESULT canUnloadNow() { return exported<DllCanUnloadNowFn>("DllCanUnloadNow")(); }
  // The error number of an attempted creation, or 0 when it succeeds; the new object is released
  // at once. Each failure is also checked for the same description, whatever its cause.
  static int creationError(const CLSID& clsid) {
    try {
      createInstance<_clsCounter>(clsid);
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.description(), "ActiveX component can't create object");
      return e.number();
    }
    return 0;
  }

  // The order of these three members matters: the directory must exist before the variable names
  // it, and the variable must be set before the library is loaded.
  testing_support::TempDir dir_;
  testing_support::ScopedEnv env_{reg::FolderVariable, dir_.path().string()};
  void* library_ = ::dlopen(TOY_LIBRARY, RTLD_NOW | RTLD_LOCAL);
};

// ---- Registration and creation ----

TEST_F(Component, RegistrationWritesTheClassesAndTheTypeLibrary) {
  const std::string path = toyPath();
  EXPECT_EQ(registryDefault(counterKey), "ToyLib.clsCounter");
  EXPECT_EQ(registryDefault(counterKey + "\\InprocServer32"), path);
  EXPECT_EQ(registryDefault(counterKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(registryDefault(counterKey + "\\TypeLib"), toString(toy::libid));
  EXPECT_EQ(registryDefault(counterKey + "\\VERSION"), "1.2");
  EXPECT_EQ(registryDefault("CLSID\\" + toString(toy::clsidItems) + "\\InprocServer32"), path)
      << "classes clients cannot create are registered too";
  const std::string lib = "TypeLib\\" + toString(toy::libid) + "\\1.2";
  EXPECT_EQ(registryDefault(lib), "ToyLib");
  EXPECT_EQ(registryDefault(lib + "\\FLAGS"), "0");
  EXPECT_EQ(registryDefault(lib + "\\HELPDIR"), std::filesystem::path(path).parent_path().string());
  EXPECT_EQ(registryDefault(lib + "\\409\\linux64"), path);

  // SetUp registered the library, so the keys checked above are there to be removed; both classes
  // and the type library must go.
  ASSERT_EQ(exported<DllUnregisterServerFn>("DllUnregisterServer")(), S_OK);
  EXPECT_FALSE(reg::Key::open(reg::Hive::ClassesRoot, counterKey));
  EXPECT_FALSE(reg::Key::open(reg::Hive::ClassesRoot, "CLSID\\" + toString(toy::clsidItems)));
  EXPECT_FALSE(reg::Key::open(reg::Hive::ClassesRoot, "TypeLib\\" + toString(toy::libid)));
}

TEST_F(Component, CreationFailsWith429UnlessTheClassIsRegisteredCreatableAndLoadable) {
  EXPECT_EQ(creationError(toy::clsidCounter), 0);
  EXPECT_EQ(creationError(toy::clsidItems), 429) << "not creatable";
  EXPECT_EQ(creationError(guid("{00000000-1111-2222-3333-444444444444}")), 429) << "unknown class";

  // Only the stored path is replaced, so the class stays registered and the failures below come
  // from loading alone.
  const reg::Key server = reg::Key::create(reg::Hive::ClassesRoot, counterKey + "\\InprocServer32");
  server.setString("", dir_.file("missing.so"));
  EXPECT_EQ(creationError(toy::clsidCounter), 429) << "library missing";
  server.setString("", "libcomtoy.so");
  EXPECT_EQ(creationError(toy::clsidCounter), 429) << "a relative path is never searched for";

  // Registering again restores the right path first. Otherwise the last 429 could still come from
  // the broken path and would prove nothing about unregistering.
  ASSERT_EQ(exported<DllRegisterServerFn>("DllRegisterServer")(), S_OK);
  ASSERT_EQ(exported<DllUnregisterServerFn>("DllUnregisterServer")(), S_OK);
  EXPECT_EQ(creationError(toy::clsidCounter), 429) << "unregistered";
}

TEST_F(Component, CreationAsksForTheInterface) {
  try {
    // The class is found and can be created, but its object does not offer this interface, so the
    // error is 430 and not 429.
    createInstance<IEnumVARIANT>(toy::clsidCounter);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 430);
  }
  EXPECT_TRUE(createInstance<IDispatch>(toy::clsidCounter));
  EXPECT_TRUE(createInstance<IConnectionPointContainer>(toy::clsidCounter));
}

// ---- Early binding ----

// The interface as a C client sees it: a pointer to a table of functions.
struct CounterTable {
  // The three IUnknown and four IDispatch functions fill slots 0 to 6, which puts get_Count in
  // slot 7. The entries below must keep the interface's order and signatures, because the test
  // reads the object's real table through this struct.
  void* iunknown[3];
  void* idispatch[4];
  HRESULT (*get_Count)(void* self, std::int32_t* result);
  HRESULT (*put_Count)(void* self, std::int32_t* value);
  HRESULT (*get_Name)(void* self, BSTR* result);
};

TEST_F(Component, OwnMembersStartAtSlotSeven) {
  const Ptr<_clsCounter> counter = createInstance<_clsCounter>(toy::clsidCounter);
  // The interface pointer points to an object whose first word is the address of its function
  // table, hence the cast to a pointer to a pointer and the two dereferences.
  const CounterTable& table = **reinterpret_cast<CounterTable* const*>(counter.get());
  std::int32_t value = 41;
  ASSERT_EQ(table.put_Count(counter.get(), &value), S_OK);
  // Cleared so that the 41 checked below can only have come from the object.
  value = 0;
  ASSERT_EQ(table.get_Count(counter.get(), &value), S_OK);
  EXPECT_EQ(value, 41);
  Bstr name;
  ASSERT_EQ(table.get_Name(counter.get(), name.out()), S_OK);
  EXPECT_EQ(name.str(), "counter");
}

TEST_F(Component, CallsThroughTheInterfacePassParametersByReference) {
  const Ptr<_clsCounter> counter = createInstance<_clsCounter>(toy::clsidCounter);
  std::int32_t amount = 5;
  std::int32_t total = 0;
  check(counter->Add(&amount, &total));
  EXPECT_EQ(total, 5);

  Bstr text("Tor");
  Var length;
  check(counter->Shout(text.ref(), length.ref()));
  EXPECT_EQ(text.str(), "Tor!") << "[in, out]: the member changed the caller's string";
  // The length is taken after the change: "Tor" has 3 characters, "Tor!" has 4.
  EXPECT_EQ(length.value(), rt::Variant(std::int32_t{4}));

  Bstr who("Anna");
  Bstr greeting("Servus");
  Bstr result;
  check(counter->Greet(who.ref(), greeting.ref(), result.out()));
  EXPECT_EQ(result.str(), "Servus, Anna");
}

// ---- Late binding ----

class LateBound : public Component {
 protected:
  // The base must register the library first, or the class would not be found here.
  void SetUp() override {
    Component::SetUp();
    counter_ = createInstance<IDispatch>(toy::clsidCounter);
  }
  // The object is released while the library is still loaded, because its Release runs code from
  // there.
  void TearDown() override {
    counter_.reset();
    Component::TearDown();
  }
  // Invoke with the arguments given in declared order; argument errors count from the last one (0).
  HRESULT raw(DISPID id, std::uint16_t flags, std::vector<VARIANT> arguments, VARIANT* result = nullptr,
              EXCEPINFO* exception = nullptr, std::uint32_t* argumentError = nullptr) {
    // Invoke expects the last argument first, so {who, greeting} is handed over as {greeting,
    // who}. An argument error of 0 therefore means the last declared argument.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<std::uint32_t>(reversed.size()), 0};
    // A property assignment must mark the new value as the named argument DISPID_PROPERTYPUT;
    // other calls pass no named arguments.
    if (flags & DISPATCH_PROPERTYPUT) params.rgdispidNamedArgs = &named, params.cNamedArgs = 1;
    return counter_->Invoke(id, &IID_NULL, 0, flags, &params, result, exception, argumentError);
  }
  // Automation's marker for an optional argument that was not given: an error value holding
  // DISP_E_PARAMNOTFOUND.
  static VARIANT missing() {
    VARIANT v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
  }
  // detach hands the contents to the caller, who must release them with fvcom_variant_clear.
  static VARIANT byValue(const rt::Variant& value) { return Var(value).detach(); }

  Ptr<IDispatch> counter_;
};

TEST_F(LateBound, NamesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(dispidOf(counter_.get(), "add"), toy::dispid::Add);
  EXPECT_EQ(dispidOf(counter_.get(), "COUNT"), toy::dispid::Count);
  try {
    dispidOf(counter_.get(), "Subtract");
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 438);
  }
  // The first name is the member, the second one of its parameters. The call as a whole fails, yet
  // the member's identifier is still filled in and only the parameter's stays unknown.
  const char* names[] = {"Greet", "iWho"};
  DISPID ids[2] = {};
  EXPECT_EQ(counter_->GetIDsOfNames(&IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME) << "no named arguments";
  EXPECT_EQ(ids[0], toy::dispid::Greet);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST_F(LateBound, MethodsAndPropertiesByName) {
  EXPECT_EQ(call(counter_.get(), "Add", {std::int32_t{5}}), rt::Variant(std::int32_t{5}));
  // The text "2" is converted to the number 2 and added to the 5 already counted, giving 7.
  EXPECT_EQ(call(counter_.get(), "add", {"2"}), rt::Variant(std::int32_t{7})) << "arguments are converted";
  // Goes in as a 16-bit number and is read back as the property's own 32-bit type.
  put(counter_.get(), "Count", std::int16_t{40});
  EXPECT_EQ(get(counter_.get(), "Count"), rt::Variant(std::int32_t{40}));
  EXPECT_EQ(call(counter_.get(), "IsPositive", {-1.5}), rt::Variant(false)) << "Booleans come back as Booleans";
  EXPECT_EQ(call(counter_.get(), "IsPositive", {"3"}), rt::Variant(true));
}

TEST_F(LateBound, TheDefaultMemberIsDispidZero) {
  EXPECT_EQ(invoke(counter_.get(), DISPID_VALUE, DISPATCH_PROPERTYGET), rt::Variant("counter"));
  // The umlaut checks that text outside ASCII survives the way into the component and back.
  const rt::Variant name("Zähler");
  invoke(counter_.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT, std::span(&name, 1));
  EXPECT_EQ(get(counter_.get(), "Name"), name);
}

TEST_F(LateBound, OptionalParametersTakeTheirDefaults) {
  EXPECT_EQ(call(counter_.get(), "Greet", {"Anna"}), rt::Variant("Hello, Anna")) << "left out";
  EXPECT_EQ(call(counter_.get(), "Greet", {"Anna", "Servus"}), rt::Variant("Servus, Anna"));
  Var result;
  Var who(rt::Variant("Ben"));
  // An optional argument can be absent in two ways: a shorter argument list, as above, or the
  // missing marker in its place. Both must lead to the default greeting.
  ASSERT_EQ(raw(toy::dispid::Greet, DISPATCH_METHOD, {who.get(), missing()}, result.out()), S_OK);
  EXPECT_EQ(result.value(), rt::Variant("Hello, Ben")) << "passed as missing";
  EXPECT_EQ(call(counter_.get(), "IsPositive"), rt::Variant(false)) << "default: an empty object reference";
}

TEST_F(LateBound, CallsThatDoNotFitTheMemberFail) {
  struct Row {
    const char* name;
    DISPID id;
    std::uint16_t flags;
    std::vector<rt::Variant> arguments;
    HRESULT hr;
    std::uint32_t argumentError;  // counted from the last argument; ~0u when none is reported
  };
  // In the last row Null is the first of two arguments, so counted from the end its index is 1.
  // 3e9 lies above 2147483647, the largest 32-bit number, and overflows.
  const Row rows[] = {
      {"unknown member", 0x7FFF, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, ~0u},
      {"assigning a method", toy::dispid::Add, DISPATCH_PROPERTYPUT, {1}, DISP_E_MEMBERNOTFOUND, ~0u},
      {"too many arguments", toy::dispid::Add, DISPATCH_METHOD, {1, 2}, DISP_E_BADPARAMCOUNT, ~0u},
      {"required argument left out", toy::dispid::Greet, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT, ~0u},
      {"no number", toy::dispid::Add, DISPATCH_METHOD, {"abc"}, DISP_E_TYPEMISMATCH, 0},
      {"too large", toy::dispid::Add, DISPATCH_METHOD, {3e9}, DISP_E_OVERFLOW, 0},
      {"Null for a string", toy::dispid::Greet, DISPATCH_METHOD, {rt::Null, "Hi"}, DISP_E_TYPEMISMATCH, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<VARIANT> arguments;
    for (const auto& a : row.arguments) arguments.push_back(byValue(a));
    // Preset for each row, so that a call reporting no argument leaves ~0u behind.
    std::uint32_t argumentError = ~0u;
    Var result;
    EXPECT_EQ(raw(row.id, row.flags, arguments, result.out(), nullptr, &argumentError), row.hr);
    EXPECT_EQ(argumentError, row.argumentError);
    // raw passes bitwise copies of these values, so they still belong to the test and are released
    // once, here.
    for (auto& a : arguments) fvcom_variant_clear(&a);
  }
  // A required argument passed as missing is told apart from one left out of the list, which gives
  // DISP_E_BADPARAMCOUNT in the table above.
  EXPECT_EQ(raw(toy::dispid::Greet, DISPATCH_METHOD, {missing()}), DISP_E_PARAMNOTOPTIONAL);
}

TEST_F(LateBound, ByReferenceArgumentsReceiveTheMembersChanges) {
  // The member may put another string in this variable, so the pointer must be read again after
  // the call and what it then holds is freed at the end.
  BSTR text = allocString("Tor");
  VARIANT length;  // a Variant variable of the caller
  VARIANT textRef;
  textRef.vt = VT_BYREF | VT_BSTR;
  textRef.pbstrVal = &text;
  VARIANT lengthRef;
  lengthRef.vt = VT_BYREF | VT_VARIANT;
  lengthRef.pvarVal = &length;
  ASSERT_EQ(raw(toy::dispid::Shout, DISPATCH_METHOD, {textRef, lengthRef}), S_OK);
  EXPECT_EQ(toUtf8(text), "Tor!");
  EXPECT_EQ(toValue(length), rt::Variant(std::int32_t{4}));

  // A Variant variable holding a number, given for the string parameter, takes the new string.
  VARIANT holder = Var(rt::Variant(std::int32_t{12})).detach();
  VARIANT holderRef;
  holderRef.vt = VT_BYREF | VT_VARIANT;
  holderRef.pvarVal = &holder;
  // The number 12 is converted to "12" for the parameter, and the changed "12!" is written back,
  // so the variable now holds a string instead of a number.
  ASSERT_EQ(raw(toy::dispid::Shout, DISPATCH_METHOD, {holderRef, lengthRef}), S_OK);
  EXPECT_EQ(toValue(holder), rt::Variant("12!"));

  // A variable of another fixed type cannot take the string.
  std::int16_t small = 1;
  VARIANT smallRef;
  smallRef.vt = VT_BYREF | VT_I2;
  smallRef.piVal = &small;
  std::uint32_t argumentError = ~0u;
  EXPECT_EQ(raw(toy::dispid::Shout, DISPATCH_METHOD, {smallRef, lengthRef}, nullptr, nullptr, &argumentError),
            DISP_E_TYPEMISMATCH);
  // The short variable is the first of two arguments, index 1 counted from the end.
  EXPECT_EQ(argumentError, 1u);

  // By value, the caller's string stays as it was.
  VARIANT copy = byValue("Tor");
  ASSERT_EQ(raw(toy::dispid::Shout, DISPATCH_METHOD, {copy, lengthRef}), S_OK);
  EXPECT_EQ(toValue(copy), rt::Variant("Tor"));

  // The variables belong to the test, including what the calls stored in them: holder owns the new
  // string by now.
  fvcom_variant_clear(&copy);
  fvcom_variant_clear(&holder);
  fvcom_variant_clear(&length);
  fvcom_string_free(text);
}

TEST_F(LateBound, CollectionsReachItemAtDispidZeroAndEnumerateAtMinusFour) {
  const Ptr<IUnknown> itemsObject = objectOf(get(counter_.get(), "Items"));
  const Ptr<IDispatch> items = itemsObject.query<IDispatch>();
  ASSERT_TRUE(items);
  // Items count from 1, so index 2 is "beta".
  const rt::Variant two(std::int32_t{2});
  EXPECT_EQ(invoke(items.get(), DISPID_VALUE, DISPATCH_PROPERTYGET, std::span(&two, 1)), rt::Variant("beta"))
      << "a read of the default member reaches the method Item";
  EXPECT_EQ(call(items.get(), "item", {"gamma"}), rt::Variant("gamma"));
  EXPECT_EQ(get(items.get(), "Count"), rt::Variant(std::int32_t{3}));
  EXPECT_EQ(enumerate(items.get()), (std::vector<rt::Variant>{"alpha", "beta", "gamma"}));

  const rt::Variant enumerator = invoke(items.get(), DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  const Ptr<IEnumVARIANT> e = objectOf(enumerator).query<IEnumVARIANT>();
  ASSERT_TRUE(e);
  VARIANT batch[3];
  std::uint32_t fetched = 0;
  // Moves past "alpha". The clone taken next keeps that position however far the original goes on.
  EXPECT_EQ(e->Skip(1), S_OK);
  Ptr<IEnumVARIANT> clone;
  ASSERT_EQ(e->Clone(clone.out()), S_OK);
  // Three are asked for but only "beta" and "gamma" are left, which gives S_FALSE with a count of
  // 2. The loop below clears just those two, as the third element was not filled.
  EXPECT_EQ(e->Next(3, batch, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(toValue(batch[1]), rt::Variant("gamma"));
  for (std::uint32_t i = 0; i < fetched; ++i) fvcom_variant_clear(&batch[i]);
  EXPECT_EQ(clone->Next(1, batch, &fetched), S_OK) << "a clone starts where its original stood";
  EXPECT_EQ(Var::adopt(batch[0]).value(), rt::Variant("beta"));
  // The original already stands at the end, so there is nothing to skip; Reset then leads back to
  // "alpha".
  EXPECT_EQ(e->Skip(1), S_FALSE);
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(1, batch, &fetched), S_OK);
  EXPECT_EQ(Var::adopt(batch[0]).value(), rt::Variant("alpha"));
}

// ---- Errors across the edge ----

struct RaisedError {
  const char* name;
  std::int32_t number;
  const char* source;
  const char* description;
};
// The same 2009 appears with and without ObjectErrorBase, since a caller must be able to tell the
// two numbers apart after the crossing.
const RaisedError raisedErrors[] = {
    {"object error", rt::ObjectErrorBase + 2009, "ZolRecordSet", "Object is still busy!"},
    {"plain number", 2009, "ParseCriteria", "Parse error: Quote was not closed!"},
    {"platform error", rt::err::TypeMismatch, "", "Type mismatch"},
    {"socket error", 10061, "ZolRecordSet", "Connection is forcefully rejected"},
    {"umlauts", rt::ObjectErrorBase + 2008, "ZolRecordSet", "Benutzer \"Müller\" unbekannt"},
};

TEST_F(LateBound, ErrorsArriveUnchangedEarlyAndLateBound) {
  // The same object is reached through both bindings, so each error is raised once by the vtable
  // call and once by name.
  const Ptr<_clsCounter> counter = counter_.query<_clsCounter>();
  for (const auto& row : raisedErrors) {
    SCOPED_TRACE(row.name);
    std::int32_t number = row.number;
    Bstr source(row.source);
    Bstr description(row.description);
    const HRESULT hr = counter->Fail(&number, source.ref(), description.ref());
    EXPECT_EQ(hr, hresultFromNumber(row.number));
    // Read straight after the failing call, because a later call may replace the error
    // information.
    const rt::Error early = errorFrom(hr);
    EXPECT_EQ(early.number(), row.number);
    EXPECT_EQ(early.source(), row.source);
    EXPECT_EQ(early.description(), row.description);
    try {
      call(counter_.get(), "Fail", {row.number, row.source, row.description});
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& late) {
      EXPECT_EQ(late.number(), row.number);
      EXPECT_EQ(late.source(), row.source);
      EXPECT_EQ(late.description(), row.description);
    }
  }
}

TEST_F(LateBound, AFailedMemberFillsTheExceptionRecord) {
  std::vector<VARIANT> arguments{byValue(rt::ObjectErrorBase + 2010), byValue("ZolRecordSet"),
                                 byValue("The connection must be set first via the SetConnection() method!")};
  EXCEPINFO exception;
  ASSERT_EQ(raw(0x60030006, DISPATCH_METHOD, arguments, nullptr, &exception), DISP_E_EXCEPTION);
  // 2010 is 0x7DA, and added to the object error base 0x80040000 it gives 0x800407DA.
  EXPECT_EQ(exception.scode, hresult(0x800407DA));
  // The strings of the exception record belong to the caller; adopt takes them over and frees
  // them.
  EXPECT_EQ(Bstr::adopt(exception.bstrSource).str(), "ZolRecordSet");
  EXPECT_EQ(Bstr::adopt(exception.bstrDescription).str(),
            "The connection must be set first via the SetConnection() method!");
  const rt::Error info = errorFrom(DISP_E_EXCEPTION);
  EXPECT_EQ(info.number(), rt::ObjectErrorBase + 2010) << "the error information is filled too";
  for (auto& a : arguments) fvcom_variant_clear(&a);
}

// ---- Events ----

struct Received {
  DISPID id;
  std::vector<rt::Variant> arguments;
  friend bool operator==(const Received&, const Received&) = default;
};

class Events : public LateBound {
 protected:
  // The log is held by reference and must outlive the sink's connection. The event is recorded
  // before the extra action runs, so a handler that disconnects its own sink still has the event
  // in its log.
  Ptr<EventSink> sink(std::vector<Received>& log, std::function<void()> also = {}) {
    return make<EventSink>(toy::__clsCounter::iid, [&log, also](DISPID id, std::span<const rt::Variant> args) {
      log.push_back({id, {args.begin(), args.end()}});
      if (also) also();
    });
  }
  Connection connect(IUnknown* sink) { return Connection(counter_.get(), toy::__clsCounter::iid, sink); }
};

TEST_F(Events, ReachEverySinkInTheOrderTheyConnectedWithTheirArgumentsByValue) {
  std::vector<Received> first;
  std::vector<Received> second;
  std::vector<int> order;
  const Ptr<EventSink> a = sink(first, [&] { order.push_back(1); });
  const Ptr<EventSink> b = sink(second, [&] { order.push_back(2); });
  Connection ca = connect(a->unknown());
  Connection cb = connect(b->unknown());
  call(counter_.get(), "Add", {std::int32_t{3}});
  call(counter_.get(), "Announce", {"Anna", true, std::int16_t{7}});
  const std::vector<Received> expected{{toy::dispid::Changed, {std::int32_t{3}}},
                                       {toy::dispid::Named, {"Anna", true, std::int16_t{7}}}};
  EXPECT_EQ(first, expected) << "Long, String, Boolean and Integer keep their kinds";
  EXPECT_EQ(second, expected);
  // Each event reaches both sinks before the next one is raised, so the order alternates instead
  // of reading 1, 1, 2, 2.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));

  ca.disconnect();
  call(counter_.get(), "Add", {std::int32_t{1}});
  // The first sink keeps its two events, while the second receives the third one.
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 3u);
}

TEST_F(Events, ASinkMayDisconnectWhileTheEventRunsAndAFailingSinkStopsNobody) {
  std::vector<Received> leaving;
  std::vector<Received> staying;
  // Declared empty before the sink, because its handler needs the connection that is only made
  // further down.
  Connection leave;
  const Ptr<EventSink> failing = make<EventSink>(
      toy::__clsCounter::iid, [](DISPID, std::span<const rt::Variant>) { rt::raise(rt::err::Overflow); });
  const Ptr<EventSink> a = sink(leaving, [&] { leave.disconnect(); });
  const Ptr<EventSink> b = sink(staying);
  // The failing sink connects first, so the other two can only be reached if its error is passed
  // over.
  Connection cf = connect(failing->unknown());
  leave = connect(a->unknown());
  Connection cb = connect(b->unknown());
  // The sink's overflow does not reach the caller either: Add still returns its total.
  EXPECT_EQ(call(counter_.get(), "Add", {std::int32_t{2}}), rt::Variant(std::int32_t{2}));
  call(counter_.get(), "Add", {std::int32_t{2}});
  // The first sink left during the first event and misses the second; the other one gets both.
  EXPECT_EQ(leaving.size(), 1u);
  EXPECT_EQ(staying.size(), 2u);
}

TEST_F(Events, TheLastReferenceMayGoFromAHandler) {
  Ptr<_clsCounter> counter = counter_.query<_clsCounter>();
  // Leaves counter as the test's only reference, so the reset in the handler gives up the last one
  // the test holds.
  counter_.reset();
  std::vector<Received> log;
  Connection connection;
  const Ptr<EventSink> s = sink(log, [&] {
    connection.disconnect();
    counter.reset();
  });
  connection = Connection(counter.get(), toy::__clsCounter::iid, s->unknown());
  // The handler empties counter while Add is still running, so the call goes through a plain
  // pointer. The object must hold out until Add has returned.
  _clsCounter* const object = counter.get();
  std::int32_t amount = 1;
  std::int32_t total = 0;
  EXPECT_EQ(object->Add(&amount, &total), S_OK);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(counter);
  EXPECT_EQ(canUnloadNow(), S_OK) << "the counter is gone";
}

TEST_F(Events, OnlySinksOfTheEventInterfaceConnect) {
  // This sink answers for another interface than the counter's events, so Advise must refuse it.
  const Ptr<EventSink> other = make<EventSink>(IID_NULL, [](DISPID, std::span<const rt::Variant>) {});
  const Ptr<IConnectionPointContainer> container = counter_.query<IConnectionPointContainer>();
  Ptr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(&toy::__clsCounter::iid, point.out()), S_OK);
  // Starts at 7 so that the 0 checked below shows the refused call cleared it.
  std::uint32_t cookie = 7;
  EXPECT_EQ(point->Advise(other->unknown(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
  Ptr<IConnectionPoint> none;
  EXPECT_EQ(container->FindConnectionPoint(&IID_NULL, none.out()), CONNECT_E_NOCONNECTION);
  IID iid;
  ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, toy::__clsCounter::iid);
  Ptr<IConnectionPointContainer> back;
  ASSERT_EQ(point->GetConnectionPointContainer(back.out()), S_OK);
  // One object may show different pointers for its interfaces, but its IUnknown is the same each
  // time, so identity is compared through that.
  EXPECT_EQ(back.query<IUnknown>().get(), counter_.query<IUnknown>().get());
}

// ---- Unloading ----

TEST_F(Component, TheLibraryCanUnloadOnlyWithoutObjectsAndLocks) {
  EXPECT_EQ(canUnloadNow(), S_OK);
  {
    const Ptr<_clsCounter> counter = createInstance<_clsCounter>(toy::clsidCounter);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    Ptr<_clsItems> items;
    check(counter->get_Items(items.out()));
    Ptr<IUnknown> enumerator;
    check(items->NewEnum(enumerator.out()));
    // Releasing the collection changes nothing yet: the counter and the enumerator still keep the
    // library in use until the block ends.
    items.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(canUnloadNow(), S_OK);

  Ptr<IClassFactory> factory;
  // A class factory counts as an object too, even before it has created anything.
  ASSERT_EQ(fvcom_get_class_object(&toy::clsidCounter, &IClassFactory::iid, factory.outVoid()), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  ASSERT_EQ(factory->LockServer(1), S_OK);
  // The factory is gone but its lock stays, so the library must remain loaded.
  factory.reset();
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "locked";
  // The lock belongs to the library and not to the factory that set it, so a new factory can lift
  // it. Getting this factory works while the lock is held.
  ASSERT_EQ(fvcom_get_class_object(&toy::clsidCounter, &IClassFactory::iid, factory.outVoid()), S_OK);
  ASSERT_EQ(factory->LockServer(0), S_OK);
  factory.reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

}  // namespace
