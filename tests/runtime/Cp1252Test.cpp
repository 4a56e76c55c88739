#include "runtime/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, GermanTextRoundTrips) {
  const std::string text = "äöüß€ÄÖÜ Müller „Tor“ – …";
  const std::string bytes = rt::toCp1252(text);
  EXPECT_EQ(bytes, "\xe4\xf6\xfc\xdf\x80\xc4\xd6\xdc M\xfcller \x84Tor\x93 \x96 \x85");
  EXPECT_EQ(rt::fromCp1252(bytes), text);
}

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(rt::toCp1252(rt::fromCp1252(all)), all);
}

TEST(Cp1252, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(rt::toCp1252("a\u4e2db"), "a?b");
  EXPECT_EQ(rt::toCp1252("x\xff\xfey"), "x??y");      // malformed UTF-8
  EXPECT_EQ(rt::toCp1252("\xe2\x82"), "??");  // cut in the middle of a character
}

TEST(Cp1252, TheCharactersTheCodePageLacks) {
  using Characters = std::vector<std::string>;
  EXPECT_EQ(rt::missingFromCp1252("äöüß€ „Tor“ – … Œ"), Characters{});
  EXPECT_EQ(rt::missingFromCp1252("Sturm \U0001F600 中场 \U0001F600 中"), (Characters{"\U0001F600", "中", "场"}));
  EXPECT_EQ(rt::missingFromCp1252("x\xffy\xfe"), Characters{"\uFFFD"});  // malformed UTF-8
}

TEST(Cp1252, CaseFoldingCoversTheCodePageLetters) {
  EXPECT_TRUE(rt::equalsNoCase("MÜLLER", "müller"));
  EXPECT_TRUE(rt::equalsNoCase("ŠŒŽŸ", "šœžÿ"));
  EXPECT_TRUE(rt::equalsNoCase("PosNo", "posno"));
  EXPECT_FALSE(rt::equalsNoCase("×", "÷"));  // not letters
  EXPECT_FALSE(rt::equalsNoCase("a", "ä"));
  EXPECT_EQ(rt::upperCase("straße müller"), "STRAßE MÜLLER");
  EXPECT_EQ(rt::foldCp1252(0xC4), 0xE4);
  EXPECT_EQ(rt::foldCp1252(0x8A), 0x9A);
}
