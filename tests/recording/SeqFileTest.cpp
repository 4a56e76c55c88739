#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <clocale>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "SeqReader.h"
#include "SeqWriter.h"
#include "TempDir.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "ErrorOf.h"
#include "Unreadable.h"

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

using testing_support::errorOf;

TEST(SeqReader, Tokenizer) {
  struct Row {
    const char* name;
    const char* bytes;
    std::vector<std::string> fields;
  };
  const Row rows[] = {
      {"quoted comma", "\"a,b\",c\r\n", {"a,b", "c"}},
      {"line end separates", "1\r\n2\r\n", {"1", "2"}},
      {"lone LF and CR", "1\n2\r3", {"1", "2", "3"}},
      {"comma before line end", "1,2,\r\n3\r\n", {"1", "2", "", "3"}},
      {"blanks skipped", "  1 ,  \"x y\"  ,2", {"1", "x y", "2"}},
      {"text after closing quote dropped", "\"ab\"cd,3", {"ab", "3"}},
      {"empty line", "\r\n5", {"", "5"}},
      {"no final line end", "7", {"7"}},
      {"quoted then line end", "\"ab\"\r\n\"c\"", {"ab", "c"}},
      {"quote inside", "\"a\"b\",c", {"a", "c"}},
  };
  // Each as it stands and followed by a long line, which reads the common fields straight from the buffer.
  const std::string tail(100, 'z');
  for (const Row& r : rows)
    for (const bool followed : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (followed ? ", followed" : ""));
      std::string bytes = r.bytes;
      std::vector<std::string> fields = r.fields;
      if (followed) {
        if (bytes.back() == '\n' || bytes.back() == '\r') fields.emplace_back();
        bytes += "\n" + tail;
        fields.push_back(tail);
      }
      TempDir dir;
      writeBytes(dir.file("f"), bytes);
      seq::Reader reader(dir.file("f"));
      for (const auto& f : fields) EXPECT_EQ(reader.readText(), f);
      EXPECT_EQ(errorOf([&] { reader.readText(); }), rt::err::InputPastEnd);
    }
}

TEST(SeqReader, Conversions) {
  struct Row {
    const char* name;
    const char* bytes;
    int error;  // 0: reads as expected
  };
  const Row rows[] = {
      {".5", ".5", 0},          {"1E-07", "1E-07", 0},         {"1E+20", "1E+20", 0},
      {"abc", "abc", rt::err::TypeMismatch},   {"nan", "nan", rt::err::TypeMismatch},
      {"inf", "inf", rt::err::TypeMismatch},   {"hex", "0x1A", rt::err::TypeMismatch},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    writeBytes(dir.file("f"), r.bytes);
    seq::Reader reader(dir.file("f"));
    EXPECT_EQ(errorOf([&] { reader.readDouble(); }), r.error);
  }
  TempDir dir;
  writeBytes(dir.file("f"), ".5,1E-07,1E+20,40000,40000,#TRUE#,#FALSE#,#2006-03-05 15:30:00#,#2006-03-05#,#15:30:00#");
  seq::Reader reader(dir.file("f"));
  EXPECT_EQ(reader.readDouble(), 0.5);
  EXPECT_EQ(reader.readDouble(), 1e-07);
  EXPECT_EQ(reader.readDouble(), 1e20);
  EXPECT_EQ(errorOf([&] { reader.readInt16(); }), rt::err::Overflow);  // 40000 into 16 bits
  EXPECT_EQ(reader.readInt32(), 40000);
  EXPECT_TRUE(reader.readBool());
  EXPECT_FALSE(reader.readBool());
  EXPECT_EQ(reader.readDate().fileText(), "2006-03-05 15:30:00");
  EXPECT_EQ(reader.readDate().fileText(), "2006-03-05");
  EXPECT_EQ(reader.readDate().fileText(), "15:30:00");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(errorOf([&] { reader.readInt32(); }), rt::err::InputPastEnd);
}

// Only a file that does not exist is "not found"; a FIFO is refused without waiting for a writer.
TEST(SeqReader, EachOpenFailureHasItsNumber) {
  TempDir dir;
  writeBytes(dir.file("plain"), "1");
  writeBytes(dir.file("locked"), "1");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string path;
    int error;
  };
  const Row rows[] = {
      {"missing", dir.file("none"), rt::err::FileNotFound},
      {"in a missing folder", dir.file("none/f"), rt::err::FileNotFound},
      {"below a file", dir.file("plain/f"), rt::err::FileNotFound},
      {"a folder", dir.path().string(), rt::err::PathFileAccess},
      {"a FIFO", dir.file("fifo"), rt::err::PathFileAccess},
      {"a device", "/dev/zero", rt::err::PathFileAccess},
      {"a regular file", dir.file("plain"), 0},
      {"unreadable", dir.file("locked"), rt::err::PermissionDenied},
  };
  const testing_support::Unreadable locked(dir.file("locked"));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.error == rt::err::PermissionDenied && !locked.holds())
      GTEST_SKIP() << "this process reads a file of mode 000";
    const rt::Error e = testing_support::errorFrom([&] { seq::Reader reader(r.path); });
    EXPECT_EQ(e.number(), r.error);
    if (r.error != 0) {
      EXPECT_EQ(e.description(), rt::describe(r.error));
    }
  }
}

// A field runs to at most 1 MiB, quotes included, whatever ends it; a longer one is refused as past the end.
TEST(SeqReader, FieldsUpTo1MiB) {
  constexpr std::size_t kBound = 1 << 20;
  struct Row {
    const char* name;
    std::string field;
    bool read;
  };
  const Row rows[] = {
      {"plain, at the bound", std::string(kBound, '1'), true},
      {"plain, one beyond", std::string(kBound + 1, '1'), false},
      {"text, at the bound", "\"" + std::string(kBound - 2, 'a') + "\"", true},
      {"text, one beyond", "\"" + std::string(kBound - 1, 'a') + "\"", false},
      {"text and what follows its quote, one beyond", "\"" + std::string(kBound - 3, 'a') + "\"bc", false},
      {"text without its closing quote", "\"" + std::string(4 * kBound, 'a'), false},
      {"zeros", std::string(4 * kBound, '\0'), false},
  };
  for (const Row& r : rows)
    for (const char* end : {",", "\r\n", "\r", "\n", ""}) {
      SCOPED_TRACE(std::string(r.name) + ", ended by " + testing::PrintToString(std::string(end)));
      TempDir dir;
      writeBytes(dir.file("f"), "  " + r.field + end + (*end ? "7" : ""));
      seq::Reader reader(dir.file("f"));
      if (!r.read) {
        EXPECT_EQ(errorOf([&] { reader.readText(); }), rt::err::InputPastEnd);
        continue;
      }
      EXPECT_EQ(reader.rawField().size(), r.field.front() == '"' ? kBound - 2 : kBound);
      if (*end) {
        EXPECT_EQ(reader.readInt32(), 7);
      }
      EXPECT_TRUE(reader.atEnd());
    }
}

// A file of zeros, as a crash of the file system leaves one, is refused within its first field: the reader takes
// a few MiB, not the file's size (nor, as a doubling buffer would, three times it).
TEST(SeqReader, AFileWithoutSeparatorsIsRefusedAtItsStart) {
  TempDir dir;
  const std::string path = dir.file("zeros.fvr");
  writeBytes(path, "");
  ASSERT_EQ(::truncate(path.c_str(), 256 << 20), 0);
  const auto peakKiB = [] {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peakKiB();
  for (const auto& read : std::vector<std::function<void(seq::Reader&)>>{
           [](seq::Reader& r) { r.readText(); }, [](seq::Reader& r) { r.readDouble(); },
           [](seq::Reader& r) { r.readInt32(); }, [](seq::Reader& r) { r.readBool(); }}) {
    seq::Reader reader(path);
    EXPECT_EQ(errorOf([&] { read(reader); }), rt::err::InputPastEnd);
  }
  // A few MiB, far below the file's size also with a sanitizer's own use (the reader takes 3 MiB at the most).
  EXPECT_LT(peakKiB() - before, 64 << 10) << "KiB more at the peak";
}

TEST(SeqReader, UnclosedQuoteIsPastTheEnd) {
  TempDir dir;
  writeBytes(dir.file("f"), "1,\"abc");
  seq::Reader reader(dir.file("f"));
  EXPECT_EQ(reader.readInt32(), 1);
  EXPECT_EQ(errorOf([&] { reader.readText(); }), rt::err::InputPastEnd);
}

TEST(SeqReader, FieldsAcrossBufferBoundaries) {
  TempDir dir;
  // Long texts and CR LF pairs land on every offset of the reader's chunks.
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    std::string text(static_cast<std::size_t>(i * 37 % 500), static_cast<char>('a' + i % 26));
    bytes += "\"" + text + "\"," + std::to_string(i) + "\r\n";
    expected.push_back(text);
  }
  writeBytes(dir.file("f"), bytes);
  seq::Reader reader(dir.file("f"));
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(reader.readText(), expected[static_cast<std::size_t>(i)]);
    ASSERT_EQ(reader.readInt32(), i);
  }
  EXPECT_TRUE(reader.atEnd());
}

// Numbers and flags are mostly read straight from the buffer; every way a field can look gives what the field's
// text gives.
TEST(SeqReader, NumbersAndFlagsInEveryForm) {
  struct Row {
    const char* name;
    const char* bytes;  // the field under test, then "7" as the next field
    double value;
    int error;
  };
  const Row rows[] = {
      {"comma", "2.5,7", 2.5, 0},
      {"CR LF", "2.5\r\n7", 2.5, 0},
      {"lone CR", "2.5\r7", 2.5, 0},
      {"lone LF", "2.5\n7", 2.5, 0},
      {"blanks around", "  2.5  ,7", 2.5, 0},
      {"quoted", "\"2.5\",7", 2.5, 0},
      {"negative zero", "-0,7", -0.0, 0},
      {"exponent", "-1.5E+3,7", -1500, 0},
      {"twenty digits", "12345678901234567890,7", 12345678901234567890.0, 0},
      {"seventeen digits", "52.384719263528174,7", 52.384719263528174, 0},
      {"text after the number", "2.5x,7", 0, rt::err::TypeMismatch},
      {"empty field", ",7", 0, rt::err::TypeMismatch},
      {"nan", "nan,7", 0, rt::err::TypeMismatch},
      {"beyond double", "1e400,7", 0, rt::err::Overflow},
      {"at the end of the file", "2.5", 2.5, 0},
      {"lone zero", "0,7", 0.0, 0},
      {"lone zero, CR LF", "0\r\n7", 0.0, 0},
      {"signed zero", "+0\n7", 0.0, 0},
      {"zero with exponent", "0e5,7", 0.0, 0},
      {"zeros", "00,7", 0.0, 0},
      {"zero then text", "0x,7", 0, rt::err::TypeMismatch},
  };
  // One by one and as a group of one; where a field follows, also with a long line after it, which reads the
  // common numbers straight from the buffer.
  const std::string tail = "," + std::string(100, '9');
  for (const Row& r : rows)
    for (const int way : {0, 1, 2, 3}) {
      const bool grouped = way % 2 == 1;
      const bool followed = way >= 2;
      if (followed && !std::string_view(r.bytes).ends_with("7")) continue;
      SCOPED_TRACE(std::string(r.name) + (grouped ? ", grouped" : "") + (followed ? ", followed" : ""));
      TempDir dir;
      writeBytes(dir.file("f"), std::string(r.bytes) + (followed ? tail : ""));
      seq::Reader reader(dir.file("f"));
      double value = 0;
      EXPECT_EQ(errorOf([&] {
                  if (grouped)
                    reader.readDoubles({&value, 1});
                  else
                    value = reader.readDouble();
                }),
                r.error);
      if (r.error != 0) continue;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(r.value));
      if (std::string_view(r.bytes).ends_with("7")) {
        EXPECT_EQ(reader.readInt32(), 7);
      }
    }
  struct Flag {
    const char* bytes;
    bool value;
    int error;
  };
  const Flag flags[] = {{"#TRUE#,7", true, 0},   {"#FALSE#\r\n7", false, 0}, {" #TRUE# ,7", true, 0},
                        {"1,7", true, 0},        {"0,7", false, 0},          {"#TRUE#x,7", false, rt::err::TypeMismatch},
                        {"#FALSE#", false, 0}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.bytes);
    TempDir dir;
    writeBytes(dir.file("f"), f.bytes);
    seq::Reader reader(dir.file("f"));
    bool value = !f.value;
    EXPECT_EQ(errorOf([&] { value = reader.readBool(); }), f.error);
    if (f.error != 0) continue;
    EXPECT_EQ(value, f.value);
  }
}

TEST(SeqReader, NumbersAcrossBufferBoundaries) {
  TempDir dir;
  // Numbers of every length and all line ends land on every offset of the reader's chunks.
  const char* const ends[] = {",", "\r\n", "\n", "\r", " ,"};
  std::string bytes;
  std::vector<double> expected;
  for (int i = 0; i < 60000; ++i) {
    const double v = (i % 7 == 0 ? -1.0 : 1.0) * i / (1 + i % 13) * 0.37;
    bytes += rt::formatDouble(v) + ends[i % 5] + (i % 3 == 0 ? "#TRUE#," : "#FALSE#\r\n");
    expected.push_back(v);
  }
  writeBytes(dir.file("f"), bytes);
  seq::Reader reader(dir.file("f"));
  for (int i = 0; i < 60000; ++i) {
    ASSERT_EQ(reader.readDouble(), expected[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(reader.readBool(), i % 3 == 0) << i;
  }
  EXPECT_TRUE(reader.atEnd());
}

// Lines of six numbers read as one group each: numbers of every length and every line end on every offset of the
// reader's chunks, the last line without its line end.
TEST(SeqReader, NumberGroupsAcrossBufferBoundaries) {
  TempDir dir;
  const char* const ends[] = {",", "\r\n", "\n", "\r", " ,", ","};
  std::string bytes;
  std::vector<double> expected;
  for (int i = 0; i < 60000; ++i) {
    const double v = (i % 7 == 0 ? -1.0 : 1.0) * i / (1 + i % 13) * (i % 11 == 0 ? 0.37 : 0.25);
    bytes += rt::formatDouble(v) + (i % 6 == 5 ? "," : ends[i % 6]);
    if (i % 6 == 5) bytes += i % 12 == 5 ? "#TRUE#\r\n" : "#FALSE#\n";
    expected.push_back(v);
  }
  bytes += "1.5,-2,\"3.25\",4e1,5.5,6";
  for (const double v : {1.5, -2.0, 3.25, 40.0, 5.5, 6.0}) expected.push_back(v);
  writeBytes(dir.file("f"), bytes);
  seq::Reader reader(dir.file("f"));
  double group[6];
  for (std::size_t line = 0; line * 6 < expected.size(); ++line) {
    reader.readDoubles(group);
    for (std::size_t k = 0; k < 6; ++k)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(group[k]), std::bit_cast<std::uint64_t>(expected[line * 6 + k]))
          << line << ", " << k;
    if (line * 6 + 6 < expected.size()) {
      ASSERT_EQ(reader.readBool(), line % 2 == 0) << line;
    }
  }
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(errorOf([&] { reader.readDoubles(group); }), rt::err::InputPastEnd);
}

TEST(SeqWriter, WritesTheTextForm) {
  TempDir dir;
  const std::string path = dir.file("f");
  {
    seq::Writer w(path);
    w.write({"V0.1", 12});
    w.write({std::int16_t{3}, 0, "Anpfiff, los!"});
    w.write({0.5, 1e-7, 1e20, true, false});
    w.write({rt::DateTime::fromParts(2006, 3, 5, 15, 30, 0), rt::DateTime::fromParts(2006, 3, 5)});
    w.write({"Sag \"Hallo\"", "Müller €"});
    w.write({1, 2}, false);
    w.write({3});
    w.write({4}, false);
    w.writeLineEnd();
    w.close();
  }
  EXPECT_EQ(readBytes(path),
            "\"V0.1\",12\r\n3,0,\"Anpfiff, los!\"\r\n0.5,1E-07,1E+20,#TRUE#,#FALSE#\r\n"
            "#2006-03-05 15:30:00#,#2006-03-05#\r\n\"Sag 'Hallo'\",\"M\xfcller \x80\"\r\n1,2,3\r\n4,\r\n");
  seq::Reader r(path);
  EXPECT_EQ(r.readText(), "V0.1");
  EXPECT_EQ(r.readInt16(), 12);
  r.readText(), r.readText(), r.readText();
  r.readText(), r.readText(), r.readText(), r.readText(), r.readText();
  r.readText(), r.readText();
  EXPECT_EQ(r.readText(), "Sag 'Hallo'");
  EXPECT_EQ(r.readText(), "Müller €");
  // A record written as two statements reads like one written in one line.
  EXPECT_EQ(r.readInt32(), 1);
  EXPECT_EQ(r.readInt32(), 2);
  EXPECT_EQ(r.readInt32(), 3);
  EXPECT_EQ(r.readInt32(), 4);
  EXPECT_EQ(r.readText(), "");  // the comma before the line end
  EXPECT_TRUE(r.atEnd());
}

TEST(SeqWriter, DoublesRoundTripBitForBit) {
  TempDir dir;
  const double values[] = {0.1, 1.0 / 3.0, 1e-7, 1e20, -0.0, std::numeric_limits<double>::denorm_min(), 0.5};
  {
    seq::Writer w(dir.file("f"));
    for (double v : values) w.write({v});
    w.close();
  }
  seq::Reader r(dir.file("f"));
  for (double v : values) EXPECT_EQ(std::bit_cast<std::uint64_t>(r.readDouble()), std::bit_cast<std::uint64_t>(v));
}

TEST(SeqWriter, BooleansIgnoreTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // absent locales leave "C"; the form must not depend on either
  TempDir dir;
  {
    seq::Writer w(dir.file("f"));
    w.write({true, 0.5});
    w.close();
  }
  EXPECT_EQ(readBytes(dir.file("f")), "#TRUE#,0.5\r\n");
  seq::Reader r(dir.file("f"));
  EXPECT_TRUE(r.readBool());
  EXPECT_EQ(r.readDouble(), 0.5);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(SeqWriter, AFailedSaveKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.file("f");
  writeBytes(path, "old");
  {
    seq::Writer w(path);
    w.write({"new"});
  }  // never closed
  EXPECT_EQ(readBytes(path), "old");
}

TEST(SeqWriter, DiskFullSurfacesAtTheWriteAndCanBeRepeated) {
  seq::Writer w("/dev/full");
  std::string big(70000, 'x');
  EXPECT_EQ(errorOf([&] {
              w.write({big});
              w.write({big});
            }),
            rt::err::DiskFull);
  EXPECT_EQ(errorOf([&] { w.write({big}); }), rt::err::DiskFull);  // repeating fails again, nothing doubled
  w.abandon();
  EXPECT_FALSE(w.isOpen());
}

}  // namespace
