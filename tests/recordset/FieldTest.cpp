/*
 * Checks how clsField converts, stores and renders a column value, and how clsFields looks up its
 * fields and passes operations on to them. Fields are built in memory by makeField, so no server
 * takes part. SetValue loads a value together with its original, while Value with an argument
 * needs edit mode and leaves the original alone until CommitValue. Errors are compared through
 * raisedBy, where number 0 means that the call returned.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Raised.h"
#include "ZolErrors.h"
#include "clsFields.h"
#include "runtime/DateTime.h"

namespace {

using testing_support::raisedBy;
using rt::Variant;

// Returns a shared_ptr because clsFields.Add takes fields in that form. The third InitField
// argument is the same for all fields, as no check here depends on it.
std::shared_ptr<clsField> makeField(const std::string& name, const std::string& type, const std::string& flags = "") {
  auto f = std::make_shared<clsField>();
  f->InitField(name, type, "T", flags);
  return f;
}

const Variant kDate = Variant(rt::DateTime::fromParts(2005, 3, 14, 16, 30, 0));

// The kind of the result counts as well as its value: an empty text or empty Variant becomes a
// 16-bit zero even in long and double columns.
TEST(clsField, ConvertsByFieldType) {
  struct Row {
    const char* name;
    const char* type;
    Variant in;
    Variant out;     // when error is 0
    int error = 0;
  };
  // Halves round to the even neighbour: "2.5" gives 2 and 3.5 gives 4. A lone comma is a decimal
  // point, so "1,5" is 1.5, but "1,000.5" is a type mismatch. A well-formed number that does not
  // fit is Overflow instead: 3000000000 is above 2147483647, and 40000 is above 32767. A time
  // without a date is a fraction of a day, so 00:30 is 1/48.
  const Row rows[] = {
      {"string keeps text", "string", Variant("  a b "), Variant("  a b ")},
      {"string of long", "string", Variant(7), Variant("7")},
      {"string of double", "string", Variant(2.5), Variant("2.5")},
      {"string of empty", "string", Variant(), Variant("")},
      {"string of date", "string", kDate, Variant("2005-03-14 16:30:00")},
      {"string of null", "string", Variant(rt::Null), {}, rt::err::InvalidUseOfNull},
      {"long empty text", "long", Variant(""), Variant(std::int16_t{0})},
      {"long empty variant", "long", Variant(), Variant(std::int16_t{0})},
      {"long text", "long", Variant("12"), Variant(12)},
      {"long fraction rounds to even", "long", Variant("2.5"), Variant(2)},
      {"long from double", "long", Variant(3.5), Variant(4)},
      {"long no number", "long", Variant("abc"), {}, rt::err::TypeMismatch},
      {"long hexadecimal", "long", Variant("0x10"), {}, rt::err::TypeMismatch},
      {"long nan", "long", Variant("nan"), {}, rt::err::TypeMismatch},
      {"long too large", "long", Variant("3000000000"), {}, rt::err::Overflow},
      {"int empty", "int", Variant(""), Variant(std::int16_t{0})},
      {"int text", "int", Variant("40"), Variant(std::int16_t{40})},
      {"int too large", "int", Variant("40000"), {}, rt::err::Overflow},
      {"int no number", "int", Variant("abc"), {}, rt::err::TypeMismatch},
      {"double empty", "double", Variant(""), Variant(std::int16_t{0})},
      {"real point", "real", Variant("1.5"), Variant(1.5)},
      {"real comma", "real", Variant("1,5"), Variant(1.5)},
      {"single from long", "single", Variant(3), Variant(3.0)},
      {"double thousands separator", "double", Variant("1,000.5"), {}, rt::err::TypeMismatch},
      {"double two commas", "double", Variant("1,000,5"), {}, rt::err::TypeMismatch},
      {"double infinity", "double", Variant("inf"), {}, rt::err::TypeMismatch},
      {"double too large", "double", Variant("1e400"), {}, rt::err::Overflow},
      {"date empty", "date", Variant(""), Variant(rt::DateTime())},
      {"datetime zero text", "datetime", Variant("0000-00-00 00:00:00"), Variant(rt::DateTime())},
      {"date zero date text", "date", Variant("0000-00-00"), Variant(rt::DateTime())},
      {"time half past midnight", "time", Variant("00:30:00"), Variant(rt::DateTime(1.0 / 48.0))},
      {"datetime text", "datetime", Variant("2005-03-14 16:30:00"), kDate},
      {"datetime stays", "datetime", kDate, kDate},
      {"datetime no date", "datetime", Variant("abc"), {}, rt::err::TypeMismatch},
      {"datetime bad month", "datetime", Variant("2005-13-01"), {}, rt::err::TypeMismatch},
      {"other type holds text", "blob", Variant(12), Variant("12")},
      {"type in capitals", "LONG", Variant("12"), Variant(12)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto f = makeField("C", r.type);
    // The comparisons run inside the lambda, so a conversion that throws skips them and error rows
    // can leave out unset. If an expected error does not come, the number stays 0 and the check
    // after the lambda fails.
    const auto raised = raisedBy([&] {
      const Variant v = f->ConvertValue(r.in);
      EXPECT_EQ(v.typeName(), r.out.typeName());
      EXPECT_TRUE(v == r.out) << v.toString();
    });
    EXPECT_EQ(raised.number, r.error);
  }
}

TEST(clsField, WireAndSqlTexts) {
  struct Row {
    const char* name;
    const char* type;
    Variant value;
    const char* text;
    const char* sql;
  };
  const Row rows[] = {
      {"empty long", "long", Variant(""), "0", "0"},
      {"long", "long", Variant(42), "42", "42"},
      {"negative int", "int", Variant(-7), "-7", "-7"},
      {"real", "real", Variant("1,5"), "1.5", "1.5"},
      {"large double", "double", Variant(1e20), "100000000000000000000", "100000000000000000000"},
      {"zero date", "datetime", Variant("0000-00-00 00:00:00"), "0000-00-00 00:00:00", "'0000-00-00 00:00:00'"},
      {"date only", "date", Variant("2005-03-14"), "2005-03-14 00:00:00", "'2005-03-14 00:00:00'"},
      {"text", "string", Variant("O'Neil"), "O'Neil", "'O\\'Neil'"},
      {"text with backslash", "string", Variant("O'Brien\\"), "O'Brien\\", "'O\\'Brien\\\\'"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto f = makeField("C", r.type);
    f->SetValue(r.value);
    EXPECT_EQ(f->GetValueText(false), r.text);
    EXPECT_EQ(f->GetValueText(true), r.text);
    EXPECT_EQ(f->GetSQLValue(true), r.sql);
  }
}

// Flags are found wherever they stand in the text and in either case, while FieldFlags returns the
// text as it was given.
TEST(clsField, FlagsAnywhereInAnyCase) {
  const auto a = makeField("ID", "long", "not_null primary_key auto_increment");
  EXPECT_TRUE(a->IsPrimaryKey());
  EXPECT_TRUE(a->NotNull());
  EXPECT_TRUE(a->AutoIncrement());
  const auto b = makeField("ID", "long", "PRIMARY_KEY");
  EXPECT_TRUE(b->IsPrimaryKey());
  EXPECT_FALSE(b->NotNull());
  EXPECT_EQ(b->FieldFlags(), "PRIMARY_KEY");
  EXPECT_FALSE(makeField("ID", "long", "")->IsPrimaryKey());
}

TEST(clsField, ValueChangesOnlyInEditMode) {
  const auto f = makeField("PosNo", "int");
  f->SetValue(Variant("3"));
  // Refused although 3 is already the value: the mode decides, not whether the value would change.
  const auto refused = raisedBy([&] { f->Value(Variant(std::int16_t{3})); });
  EXPECT_EQ(refused.number, zol::err::NotInEditMode);
  EXPECT_EQ(refused.source, "clsField");
  EXPECT_EQ(refused.description, "Value cannot be changed if record is not in EditMode");

  f->SetEditMode(true);
  f->Value(Variant("5"));
  EXPECT_TRUE(f->Value() == Variant(std::int16_t{5}));
  EXPECT_TRUE(f->OriginalValue() == Variant(std::int16_t{3}));
  // A failed conversion stores nothing, so the 5 assigned before stays current.
  EXPECT_EQ(raisedBy([&] { f->Value(Variant("abc")); }).number, rt::err::TypeMismatch);
  EXPECT_EQ(raisedBy([&] { f->Value(Variant("40000")); }).number, rt::err::Overflow);
  EXPECT_TRUE(f->Value() == Variant(std::int16_t{5}));

  f->SetEditMode(true);  // a second Edit throws the assignment away
  EXPECT_TRUE(f->Value() == Variant(std::int16_t{3}));
  f->Value(Variant(9));
  f->CommitValue();
  f->SetEditMode(false);
  EXPECT_TRUE(f->OriginalValue() == Variant(std::int16_t{9}));
}

// Value converts its argument to the column's type as ConvertValue does: 7 becomes the text "7" in
// a string column, and "12" the number 12 in a long one.
TEST(clsField, AssignedValuesTakeTheColumnsKind) {
  const auto s = makeField("Name", "string");
  const auto l = makeField("TeamID", "long");
  s->SetEditMode(true);
  l->SetEditMode(true);
  s->Value(Variant(7));
  l->Value(Variant("12"));
  EXPECT_TRUE(s->Value() == Variant("7"));
  EXPECT_TRUE(l->Value() == Variant(12));
}

// Numbers count from 1 and names ignore case. The kind of the index picks the lookup, so the text
// "1" is searched as a name and Null is a type mismatch.
TEST(clsFields, ItemByNameOrNumber) {
  clsFields fields;
  fields.Add(makeField("TeamID", "long"));
  fields.Add(makeField("PosNo", "int"));
  EXPECT_EQ(fields.Count(), 2);
  EXPECT_EQ(fields.Item(Variant("posno"))->Name(), "PosNo");
  EXPECT_EQ(fields.Item(Variant(2))->Name(), "PosNo");
  EXPECT_EQ(fields.Item(Variant(std::int16_t{1}))->Name(), "TeamID");

  struct Row {
    const char* name;
    Variant index;
    int number;
    const char* description;
  };
  const Row rows[] = {
      {"number 0", Variant(0), zol::err::FieldIndex, "Invalid field index: 0"},
      {"number past the end", Variant(3), zol::err::FieldIndex, "Invalid field index: 3"},
      {"unknown name", Variant("Nope"), zol::err::FieldIndex, "No such field: Nope"},
      {"a number as text is a name", Variant("1"), zol::err::FieldIndex, "No such field: 1"},
      {"neither text nor number", Variant(rt::Null), rt::err::TypeMismatch, "Type mismatch"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto raised = raisedBy([&] { fields.Item(r.index); });
    EXPECT_EQ(raised.number, r.number);
    EXPECT_EQ(raised.description, r.description);
    if (r.number == zol::err::FieldIndex) {
      EXPECT_EQ(raised.source, "clsFields.Item()");
    }
  }
  // POSNO collides with PosNo because names ignore case, and the refused Add leaves the two fields
  // as they were.
  EXPECT_EQ(raisedBy([&] { fields.Add(makeField("POSNO", "int")); }).number, rt::err::DuplicateKey);
  EXPECT_EQ(fields.Count(), 2);
}

TEST(clsFields, ClearRestoreCommitAndEditModeReachEveryField) {
  clsFields fields;
  fields.Add(makeField("A", "long"));
  fields.Add(makeField("B", "string"));
  fields.Item(Variant(1))->SetValue(Variant(5));
  fields.Item(Variant(2))->SetValue(Variant("x"));
  fields.SetEditMode(true);
  fields.Item(Variant(1))->Value(Variant(6));
  fields.Item(Variant(2))->Value(Variant("y"));
  // Brings back the originals 5 and "x" but leaves edit mode on, which is why "z" can be assigned
  // below without another SetEditMode.
  fields.RestoreValues();
  EXPECT_TRUE(fields.Item(Variant(1))->Value() == Variant(5));
  EXPECT_TRUE(fields.Item(Variant(2))->Value() == Variant("x"));
  fields.Item(Variant(2))->Value(Variant("z"));
  fields.CommitValues();
  EXPECT_TRUE(fields.Item(Variant(2))->OriginalValue() == Variant("z"));
  // Resets to the empty value of the column's type, a 16-bit zero for long and "" for string, and
  // reaches the original value too, as the check on the second field shows.
  fields.ClearValues();
  EXPECT_TRUE(fields.Item(Variant(1))->Value() == Variant(std::int16_t{0}));
  EXPECT_TRUE(fields.Item(Variant(2))->OriginalValue() == Variant(""));
}

}  // namespace
