// Automation strings and variants, their passage to and from rt::Variant, and error numbers in HRESULTs.
#include <gtest/gtest.h>

#include "com/Api.h"
#include "com/Bstr.h"
#include "com/Errors.h"
#include "com/Object.h"
#include "com/Var.h"

namespace {

using namespace com;

TEST(Bstr, KeepsEveryByteAndItsLength) {
  const std::string text("Grüße \0 €", 12);
  const Bstr s(text);
  // Eight bytes stand before the NUL in UTF-8, so a length found by scanning would be 8 instead of
  // the full size.
  EXPECT_EQ(fvcom_string_length(s.get()), text.size());
  EXPECT_EQ(s.str(), text);
  EXPECT_EQ(reinterpret_cast<const char*>(s.get())[text.size()], '\0') << "terminated for C readers";
  EXPECT_EQ(Bstr(s).str(), text) << "copies are deep";
  EXPECT_EQ(view(nullptr), "") << "null is the empty string";
  // An empty text still gets an allocation of its own, although a null pointer reads as empty too.
  EXPECT_NE(Bstr("").get(), nullptr);
  // A length without a source leaves nothing to copy, and the result is null.
  EXPECT_EQ(fvcom_string_alloc(nullptr, 3), nullptr);
}

TEST(Var, KeepsTheKindOfEveryValueBothWays) {
  struct Row {
    const char* name;
    rt::Variant value;
    VARTYPE vt;
  };
  // The C++ type of each initializer picks the kind: int16_t becomes VT_I2 and int32_t VT_I4.
  // Nothing is an object kind without an object, distinct from both Null and Empty.
  const Row rows[] = {
      {"Empty", rt::Variant(), VT_EMPTY},
      {"Null", rt::Null, VT_NULL},
      {"Integer", std::int16_t{-7}, VT_I2},
      {"Long", std::int32_t{-2147221504}, VT_I4},
      {"Single", 1.5f, VT_R4},
      {"Double", 0.1, VT_R8},
      {"Date", rt::DateTime::fromParts(2009, 3, 1, 12, 30), VT_DATE},
      {"String", std::string("Müller \"€\""), VT_BSTR},
      {"Boolean", true, VT_BOOL},
      {"Nothing", nothing(), VT_DISPATCH},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Var v(row.value);
    EXPECT_EQ(v.get().vt, row.vt);
    EXPECT_EQ(v.value(), row.value);
    // The copy must keep the value as well, which matters for kinds that own memory, such as
    // strings.
    EXPECT_EQ(Var(v).value(), row.value);
  }
  EXPECT_EQ(Var(rt::Variant(true)).get().boolVal, VARIANT_TRUE) << "True is -1";
}

TEST(Var, ReadsThroughReferences) {
  std::int32_t number = 42;
  BSTR text = allocString("by reference");
  // detach leaves inner as a plain VARIANT that no destructor clears; a Double owns nothing, so
  // none is needed.
  VARIANT inner = Var(rt::Variant(2.5)).detach();
  VARIANT byRef;
  // With VT_BYREF the union holds a pointer to the caller's variable. byRef can therefore be
  // retagged below without clearing, since it never owns what it points to.
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &number;
  EXPECT_EQ(toValue(byRef), rt::Variant(std::int32_t{42}));
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = &text;
  EXPECT_EQ(toValue(byRef), rt::Variant("by reference"));
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = &inner;
  EXPECT_EQ(toValue(byRef), rt::Variant(2.5));
  // Clearing a reference must leave its target alone, which the next line checks. For the same
  // reason text is still freed by hand, exactly once.
  fvcom_variant_clear(&byRef);  // owns nothing
  EXPECT_EQ(toValue(inner), rt::Variant(2.5));
  fvcom_string_free(text);
}

// An object that counts its references, to see variants take and give them back.
class Probe final : public Object<Probe, IDispatch> {
 public:
  HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(std::uint32_t, LCID, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID*, const char* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, const IID*, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, std::uint32_t*) override {
    return E_NOTIMPL;
  }
  // Release returns the count left after undoing the AddRef, so the reading changes nothing: with
  // one holder the count goes to 2 and back to 1.
  std::uint32_t refs() {
    AddRef();
    return Release();
  }
};

TEST(Var, ObjectsKeepTheirReferencesCounted) {
  // probe holds the first reference. Everything made in the inner block adds to it and must have
  // given it back when the block ends.
  const Ptr<Probe> probe = make<Probe>();
  {
    const Var v(static_cast<IDispatch*>(probe.get()));
    EXPECT_EQ(probe->refs(), 2u);
    const rt::Variant value = v.value();
    // The exact number is left open, as the wrapper may hold more than one reference.
    EXPECT_GT(probe->refs(), 2u) << "the rt::Variant holds the object too";
    const Var back(value);
    EXPECT_EQ(back.get().vt, VT_DISPATCH);
    // The way back must yield the same interface pointer, not a wrapper around the wrapper.
    EXPECT_EQ(back.get().pdispVal, static_cast<IDispatch*>(probe.get()));
    EXPECT_EQ(objectOf(value).get(), probe->unknown());
  }
  EXPECT_EQ(probe->refs(), 1u);
  // COM requires every query for IUnknown on an object to return the same pointer, since clients
  // compare it to tell objects apart.
  EXPECT_EQ(probe.query<IUnknown>().get(), probe->unknown()) << "one identity";
  EXPECT_FALSE(probe.query<IClassFactory>());
}

TEST(Var, ForeignObjectsAndUnknownKindsAreTypeMismatches) {
  // An rt::Object that is no COM object has no interface pointer to put into a VARIANT.
  struct Foreign : rt::Object {};
  EXPECT_THROW(Var(rt::Variant(std::shared_ptr<rt::Object>(std::make_shared<Foreign>()))), rt::Error);
  VARIANT missing;
  // This pair is how Automation marks an omitted optional argument. It has no counterpart as a
  // value, so toValue raises error 13.
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  try {
    toValue(missing);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::err::TypeMismatch);
  }
}

TEST(ErrorNumbers, TravelAsHresultsAndBack) {
  struct Row {
    const char* name;
    std::int32_t number;
    HRESULT hr;
  };
  // Numbers based on ObjectErrorBase pass through unchanged: 0x80040000 + 2009 is 0x800407D9.
  // Others go into the low 16 bits under 0x800A0000, so 10061, which is 0x274D, becomes
  // 0x800A274D.
  const Row rows[] = {
      {"object error", rt::ObjectErrorBase + 2009, hresult(0x800407D9)},
      {"plain number", 2009, hresult(0x800A07D9)},
      {"type mismatch", rt::err::TypeMismatch, hresult(0x800A000D)},
      {"socket error", 10061, hresult(0x800A274D)},
      {"cannot create", rt::err::CannotCreateObject, hresult(0x800A01AD)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(hresultFromNumber(row.number), row.hr);
    EXPECT_EQ(numberFromHresult(row.hr), row.number);
  }
  // 70000 exceeds 65535, the most that the low 16 bits can hold, so the number itself is lost.
  EXPECT_EQ(hresultFromNumber(70000), E_FAIL) << "too large for the control facility";
}

TEST(ErrorNumbers, StandardFailuresReadAsThePlatformsErrors) {
  struct Row {
    HRESULT hr;
    std::int32_t number;
    const char* description;
  };
  // 429 and 438 each stand for two failures, so this mapping cannot be reversed.
  const Row rows[] = {
      {REGDB_E_CLASSNOTREG, 429, "ActiveX component can't create object"},
      {CLASS_E_CLASSNOTAVAILABLE, 429, "ActiveX component can't create object"},
      {E_NOINTERFACE, 430, "Class does not support Automation or does not support expected interface"},
      {DISP_E_MEMBERNOTFOUND, 438, "Object doesn't support this property or method"},
      {DISP_E_UNKNOWNNAME, 438, "Object doesn't support this property or method"},
      {DISP_E_NONAMEDARGS, 446, "Object doesn't support named arguments"},
      {DISP_E_PARAMNOTOPTIONAL, 449, "Argument not optional"},
      {DISP_E_BADPARAMCOUNT, 450, "Wrong number of arguments or invalid property assignment"},
      {DISP_E_TYPEMISMATCH, 13, "Type mismatch"},
      {DISP_E_OVERFLOW, 6, "Overflow"},
      {E_OUTOFMEMORY, 7, "Out of memory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.description);
    const rt::Error e = errorFrom(row.hr);
    EXPECT_EQ(e.number(), row.number);
    EXPECT_EQ(e.description(), row.description);
  }
}

TEST(ErrorInfo, BelongsToTheFailureThatRecordedItAndIsTakenOnce) {
  const HRESULT hr = setError(rt::Error(rt::ObjectErrorBase + 2008, "ZolRecordSet", "Access denied"));
  EXPECT_EQ(hr, hresult(0x800407D8));
  // errorFrom consumes the record. The second call below still gets a number from the HRESULT, but
  // only the generic description.
  const rt::Error first = errorFrom(hr);
  EXPECT_EQ(first.number(), rt::ObjectErrorBase + 2008);
  EXPECT_EQ(first.source(), "ZolRecordSet");
  EXPECT_EQ(first.description(), "Access denied");
  EXPECT_EQ(errorFrom(hr).description(), "Application-defined or object-defined error") << "taken already";

  // The record belongs to 0x800A000D. Asking about another failure first must discard it, so that
  // even the matching HRESULT finds no source afterwards.
  setError(rt::Error(rt::err::TypeMismatch, "stale", "stale"));
  EXPECT_EQ(errorFrom(DISP_E_MEMBERNOTFOUND).source(), "") << "a record of another failure is not used";
  EXPECT_EQ(errorFrom(hresult(0x800A000D)).source(), "") << "and is forgotten";
}

TEST(ErrorInfo, GuardTurnsEveryExceptionIntoAFailure) {
  EXPECT_EQ(guard([] {}), S_OK);
  // No description is given here, so "Overflow" below is filled in from the error number.
  const HRESULT raised = guard([] { rt::raise(rt::err::Overflow, "Convert"); });
  const rt::Error e = errorFrom(raised);
  EXPECT_EQ(e.number(), rt::err::Overflow);
  EXPECT_EQ(e.source(), "Convert");
  EXPECT_EQ(e.description(), "Overflow");
  EXPECT_EQ(errorFrom(guard([] { throw std::bad_alloc(); })).number(), rt::err::OutOfMemory);
  // An ordinary standard exception has no number of its own: it becomes E_FAIL and keeps its
  // what() text. Anything not derived from std::exception, like the int below, becomes
  // E_UNEXPECTED.
  const rt::Error other = errorFrom(guard([] { throw std::runtime_error("broken"); }));
  EXPECT_EQ(other.number(), E_FAIL);
  EXPECT_EQ(other.description(), "broken");
  EXPECT_EQ(errorFrom(guard([] { throw 42; })).number(), E_UNEXPECTED);
}

}  // namespace
