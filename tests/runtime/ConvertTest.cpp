#include "runtime/Convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "runtime/Error.h"
#include "ErrorOf.h"

namespace {

using testing_support::errorOf;

TEST(Convert, RoundHalfEvenToIntegers) {
  struct Row {
    const char* name;
    double in;
    int out;
  };
  const Row rows[] = {{"2.5", 2.5, 2},     {"3.5", 3.5, 4},   {"-2.5", -2.5, -2}, {"-3.5", -3.5, -4},
                      {"0.5", 0.5, 0},     {"1.5", 1.5, 2},   {"2.4999", 2.4999, 2}, {"-0.5", -0.5, 0},
                      {"32767.4", 32767.4, 32767}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rt::toInt16(r.in), r.out);
    EXPECT_EQ(rt::toInt32(r.in), r.out);
  }
}

TEST(Convert, NarrowingOverflows) {
  EXPECT_EQ(errorOf([] { rt::toInt16(32767.5); }), rt::err::Overflow);  // rounds to 32768
  EXPECT_EQ(errorOf([] { rt::toInt16(-32768.5); }), 0);                  // rounds to -32768
  EXPECT_EQ(errorOf([] { rt::toInt16(40000.0); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::toInt16(std::int64_t{40000}); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::toInt32(2147483647.5); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::toInt32(std::nan("")); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::toInt32(HUGE_VAL); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::toInt64(9223372036854775808.0); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::toSingle(1e300); }), rt::err::Overflow);
}

TEST(Convert, ParsesNumberTexts) {
  struct Row {
    const char* text;
    double value;
  };
  const Row rows[] = {{".5", 0.5},       {"0.5", 0.5},       {"5.", 5.0},      {"-.5", -0.5},  {"+3", 3.0},
                      {"1E-07", 1e-07},  {"1E+20", 1e20},    {"1e3", 1000.0},  {"  42 ", 42.0}, {"-0", -0.0},
                      {"1e-400", 0.0},   {"007", 7.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(rt::parseDouble(r.text), r.value);
  }
  EXPECT_TRUE(std::signbit(rt::parseDouble("-0")));
}

TEST(Convert, RefusesWhatIsNoNumber) {
  for (const char* text : {"", " ", "abc", "nan", "NaN", "inf", "-inf", "infinity", "0x10", "1e", "1e+", ".", "-",
                           "1.2.3", "1,5", "12abc", "#TRUE#"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(errorOf([&] { rt::parseDouble(text); }), rt::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { rt::parseInt32(text); }), rt::err::TypeMismatch);
  }
  EXPECT_EQ(errorOf([] { rt::parseDouble("1e400"); }), rt::err::Overflow);
}

TEST(Convert, TextToIntegers) {
  EXPECT_EQ(rt::parseInt16("40"), 40);
  EXPECT_EQ(rt::parseInt16("-32768"), -32768);
  EXPECT_EQ(rt::parseInt16("2.5"), 2);
  EXPECT_EQ(rt::parseInt32("3.5"), 4);
  EXPECT_EQ(rt::parseInt32("1E3"), 1000);
  EXPECT_EQ(errorOf([] { rt::parseInt16("40000"); }), rt::err::Overflow);
  EXPECT_EQ(errorOf([] { rt::parseInt32("99999999999999999999"); }), rt::err::Overflow);
}

TEST(Convert, DoublesRoundTripBitForBit) {
  const double values[] = {0.1, 1.0 / 3.0, 1e-7, 1e20, -0.0, std::numeric_limits<double>::denorm_min(),
                           5e-310, 123456789.123456789, -1.7976931348623157e308, 52.5};
  for (const double v : values) {
    const std::string text = rt::formatDouble(v);
    SCOPED_TRACE(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(rt::parseDouble(text)), std::bit_cast<std::uint64_t>(v));
  }
  EXPECT_EQ(rt::formatDouble(1e20), "1E+20");
  EXPECT_EQ(rt::formatDouble(1e-7), "1E-07");
  EXPECT_EQ(rt::formatDouble(0.5), "0.5");
  EXPECT_EQ(rt::formatDouble(100), "100");
  EXPECT_EQ(rt::formatSingle(0.1f), "0.1");
}

TEST(Convert, PlainDecimalTexts) {
  struct Row {
    const char* name;
    double value;
    const char* text;
  };
  const Row rows[] = {{"fraction", 2.5, "2.5"},        {"negative", -0.75, "-0.75"},
                      {"whole", 100, "100"},           {"large", 1e20, "100000000000000000000"},
                      {"small", 1e-7, "0.0000001"},    {"seventeen digits", 0.1 + 0.2, "0.30000000000000004"},
                      {"negative zero", -0.0, "-0"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rt::formatPlainDouble(r.value), r.text);
  }
  for (const double v : {std::numeric_limits<double>::denorm_min(), -1.7976931348623157e308, 1.0 / 3.0}) {
    const std::string text = rt::formatPlainDouble(v);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(rt::parseDouble(text)), std::bit_cast<std::uint64_t>(v));
  }
  EXPECT_EQ(rt::formatPlainSingle(0.1f), "0.1");
  EXPECT_EQ(rt::formatPlainSingle(1e10f), "10000000000");
}

std::uint64_t exactBits(const std::string& text) {
  double expected = 0;
  std::from_chars(text.data(), text.data() + text.size(), expected);
  return std::bit_cast<std::uint64_t>(expected);
}

// As a file reader scans a number: within a line that may run on, which takes the quick ways; where a scan cannot
// tell, it reads nothing and leaves the number to parseDouble. The word-wise way, which processors without vector
// instructions take, is tried here too.
void expectReadInLine(const std::string& text, std::uint64_t bits, bool runsOn) {
  const std::string line = text + (runsOn ? ",-0.5,12.25,0,#FALSE#\r\n\"10270\",34.02455350958462,8.1559\r\n" : "\n");
  for (const auto scan : {rt::scanShortDecimal, rt::decimal::wordsNumber}) {
    double inLine = 0;
    const std::size_t used = scan(line.data(), line.data() + line.size(), inLine);
    if (used == 0) continue;
    ASSERT_EQ(used, text.size()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(inLine), bits) << text;
  }
}

// Decimal texts of every length up to twenty digits, coordinates of seventeen digits, and texts halfway between two
// doubles, read exactly as the standard library reads them.
TEST(Convert, DecimalTextsReadExactly) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 20);
    std::string text = std::to_string(random() % 10 + 1);
    while (static_cast<int>(text.size()) < digits) text += static_cast<char>('0' + random() % 10);
    text.insert(static_cast<std::size_t>(random() % (text.size() + 1)), ".");
    if (random() % 4 == 0) text += "E" + std::to_string(static_cast<int>(random() % 61) - 30);
    if (random() % 2 == 0) text = "-" + text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(rt::parseDouble(text)), exactBits(text)) << text;
    ASSERT_NO_FATAL_FAILURE(expectReadInLine(text, exactBits(text), i % 2 == 1));
    const double shortest = std::bit_cast<double>(random() % 0x7FF0000000000000u);  // any finite double
    const std::string written = rt::formatDouble(shortest);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(rt::parseDouble(written)), std::bit_cast<std::uint64_t>(shortest))
        << written;
    // A coordinate as the generator writes it: up to seventeen significant digits, the shortest that read back.
    const double coordinate = std::ldexp(static_cast<double>(random() >> 11), -53) * 105.0;
    char written17[32];
    const auto end = std::to_chars(written17, written17 + sizeof written17, coordinate).ptr;
    ASSERT_NO_FATAL_FAILURE(
        expectReadInLine(std::string(written17, end), std::bit_cast<std::uint64_t>(coordinate), true));
  }
  // Halfway between two doubles, exactly a double but written long, or zero written long.
  for (const char* edge : {"9007199254740993", "9007199254740995", "1.00000000000000011102230246251565",
                           "0.30000000000000001665", "4503599627370497.5", "123456789012345678.9E-2",
                           "4503599627370496.5", "2251799813685248.25", "-1125899906842624.125",
                           "0.5000000000000000", "-1.250000000000000000", "3.000000000000000000",
                           "0.0000000000000000", "-0.000000000000000000", "0.0000000000000000001",
                           "0.9999999999999999999", "1234567.000000000001", "0.00044028907298923056",
                           // mantissas about 2^53, past which a double holds not every whole number
                           "9.007199254740992", "9.007199254740993", "-90.07199254740993", "900719.9254740993",
                           "9007199.254740993", "9.007199254740991", "0.9007199254740993"}) {
    SCOPED_TRACE(edge);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(rt::parseDouble(edge)), exactBits(edge));
    expectReadInLine(edge, exactBits(edge), true);
  }
}

}  // namespace
