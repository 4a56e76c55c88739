/*
 * Checks findNoCase twice: against rows with known positions, and against a slow reference search
 * on random text. Both must fold case by the Windows-1252 code page and give npos when no match
 * begins at or after the start position.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TextSearch.h"
#include "runtime/Cp1252.h"

namespace {

using zol::text::findNoCase;
using zol::text::npos;

// The plain search that findNoCase must agree with.
std::size_t naiveFind(const std::string& text, const std::string& pattern, std::size_t from) {
  // The bound is a sum because text.size() - pattern.size() would wrap for a pattern longer than
  // the text. An empty pattern matches at from itself, unless from lies past the end.
  for (std::size_t i = from; i + pattern.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < pattern.size() && same; ++k)
      same = rt::foldCp1252(static_cast<unsigned char>(text[i + k])) ==
             rt::foldCp1252(static_cast<unsigned char>(pattern[k]));
    if (same) return i;
  }
  return npos;
}

TEST(TextSearch, FindsWithoutRegardToCase) {
  struct Row {
    const char* name;
    std::string text, pattern;
    std::size_t from, found;
  };
  const Row rows[] = {
      {"upper in lower", "ab<querydata>", "<QUERYDATA>", 0, 2},
      {"from past the match", "<T><T>", "<t>", 1, 3},
      {"from past the end", "<T>", "<T>", 9, npos},
      {"longer than the text", "<T", "<T>", 0, npos},
      {"empty pattern", "abc", "", 2, 2},
      {"code page letters", "x\xC4\xD6", "\xE4\xF6", 0, 1},  // ÄÖ and äö in Windows-1252
      {"repeated letters", "AAAAAB", "aab", 0, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(findNoCase(r.text, r.pattern, r.from), r.found);
  }
}

TEST(TextSearch, AgreesWithAPlainSearch) {
  // The fixed seed repeats the same cases in each run, and the small alphabet makes partial
  // matches frequent.
  std::mt19937 random(7);
  const std::string alphabet = "<>/aAbB\xE4\xC4 ";
  for (int round = 0; round < 3000; ++round) {
    std::string text, pattern;
    for (int i = static_cast<int>(random() % 60); i > 0; --i) text += alphabet[random() % alphabet.size()];
    for (int i = static_cast<int>(random() % 6); i > 0; --i) pattern += alphabet[random() % alphabet.size()];
    const std::size_t from = random() % 8;
    ASSERT_EQ(findNoCase(text, pattern, from), naiveFind(text, pattern, from)) << text << " / " << pattern;
  }
}

}  // namespace
