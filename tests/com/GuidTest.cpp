/*
 * Checks the registry text form of GUIDs in both directions. A sample built at compile time is
 * compared field by field, printed and parsed back, and a table of malformed texts must each parse
 * to nothing.
 */
#include "com/Guid.h"

#include <gtest/gtest.h>

namespace {

constexpr com::GUID sample = com::guid("{66CBAAB2-5995-4961-BDB9-866729B7888C}");

TEST(Guid, RegistryFormRoundTripsInUpperCase) {
  EXPECT_EQ(sample.Data1, 0x66CBAAB2u);
  EXPECT_EQ(sample.Data2, 0x5995u);
  EXPECT_EQ(sample.Data3, 0x4961u);
  // Data4 keeps the last two groups as bytes in text order, BD B9 86 67 29 B7 88 8C.
  EXPECT_EQ(sample.Data4[0], 0xBD);
  EXPECT_EQ(sample.Data4[7], 0x8C);
  EXPECT_EQ(com::toString(sample), "{66CBAAB2-5995-4961-BDB9-866729B7888C}");
  EXPECT_EQ(com::parseGuid("{66cbaab2-5995-4961-bdb9-866729b7888c}"), sample);
  EXPECT_EQ(com::toString(com::IID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, MalformedTextsAreRefused) {
  struct Row {
    const char* name;
    const char* text;
  };
  // The moved dash, blank and sign rows keep the valid length, so a length check alone would let
  // them pass.
  const Row rows[] = {
      {"no braces", "66CBAAB2-5995-4961-BDB9-866729B7888C"},
      {"one digit short", "{66CBAAB2-5995-4961-BDB9-866729B7888}"},
      {"one digit long", "{66CBAAB2-5995-4961-BDB9-866729B7888CC}"},
      {"dash moved", "{66CBAAB25-995-4961-BDB9-866729B7888C}"},
      {"not hex", "{66CBAAB2-5995-4961-BDB9-866729B7888G}"},
      {"blank inside", "{66CBAAB2-5995-4961-BDB9-866729B 888C}"},
      {"sign", "{+6CBAAB2-5995-4961-BDB9-866729B7888C}"},
      {"empty", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(com::parseGuid(row.text));
  }
}

}  // namespace
