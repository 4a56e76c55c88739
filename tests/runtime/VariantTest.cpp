#include "runtime/Variant.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "ErrorOf.h"

namespace {

using testing_support::errorOf;

TEST(Variant, KindsAndConversions) {
  EXPECT_EQ(rt::Variant().type(), rt::VarType::Empty);
  EXPECT_EQ(rt::Variant(std::int16_t{3}).type(), rt::VarType::Integer);
  EXPECT_EQ(rt::Variant(3).type(), rt::VarType::Long);
  EXPECT_EQ(rt::Variant("x").type(), rt::VarType::String);
  EXPECT_EQ(rt::Variant(true).toInt16(), -1);
  EXPECT_EQ(rt::Variant("12").toInt32(), 12);
  EXPECT_EQ(rt::Variant(2.5).toInt16(), 2);
  EXPECT_EQ(rt::Variant("1.5").toDouble(), 1.5);
  EXPECT_EQ(rt::Variant().toString(), "");
  EXPECT_EQ(rt::Variant(7).toString(), "7");
  EXPECT_EQ(rt::Variant(0.25).toString(), "0.25");
  EXPECT_EQ(rt::Variant(false).toString(), "False");
  EXPECT_TRUE(rt::Variant("True").toBool());
  EXPECT_EQ(rt::Variant("2005-03-14 16:30:00").toDate().fileText(), "2005-03-14 16:30:00");
  EXPECT_EQ(rt::Variant(40000).toString(), "40000");
}

TEST(Variant, ConversionErrors) {
  EXPECT_EQ(errorOf([] { rt::Variant(rt::Null).toInt32(); }), rt::err::InvalidUseOfNull);
  EXPECT_EQ(errorOf([] { rt::Variant(rt::Null).toString(); }), rt::err::InvalidUseOfNull);
  EXPECT_EQ(errorOf([] { rt::Variant("abc").toInt16(); }), rt::err::TypeMismatch);
  EXPECT_EQ(errorOf([] { rt::Variant(40000).toInt16(); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::Variant("40000").toInt16(); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::Variant("nan").toDouble(); }), rt::err::TypeMismatch);
  EXPECT_EQ(errorOf([] { rt::Variant("x").toDate(); }), rt::err::TypeMismatch);
}

TEST(Variant, ComparisonRules) {
  struct Row {
    const char* name;
    rt::Variant a, b;
    int result;
  };
  const Row rows[] = {
      {"numbers of two kinds", rt::Variant(std::int16_t{2}), rt::Variant(2.0), 0},
      {"number below text", rt::Variant(100), rt::Variant("1"), -1},
      {"texts", rt::Variant("abc"), rt::Variant("abd"), -1},
      {"empty as zero", rt::Variant(), rt::Variant(0), 0},
      {"empty as empty text", rt::Variant(), rt::Variant(""), 0},
      {"boolean as number", rt::Variant(true), rt::Variant(-1), 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rt::compare(r.a, r.b), r.result);
  }
  EXPECT_EQ(rt::compare(rt::Variant("ABC"), rt::Variant("abc"), true), 0);
  EXPECT_NE(rt::compare(rt::Variant("ABC"), rt::Variant("abc")), 0);
  EXPECT_FALSE(rt::compare(rt::Variant(rt::Null), rt::Variant(1)).has_value());
}

}  // namespace
