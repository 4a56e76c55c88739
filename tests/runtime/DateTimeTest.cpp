#include "runtime/DateTime.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"

// Made during static initialisation, before or after the runtime's own constants.
const rt::DateTime kStaticDate = rt::DateTime::fromParts(2005, 3, 14, 16, 30, 0);

TEST(DateTime, DatesMadeDuringStaticInitialisation) { EXPECT_EQ(kStaticDate.fullText(), "2005-03-14 16:30:00"); }

TEST(DateTime, PartsAndOleDates) {
  EXPECT_EQ(rt::DateTime().oleDate(), 0.0);
  EXPECT_EQ(rt::DateTime::fromParts(1899, 12, 31).oleDate(), 1.0);
  EXPECT_EQ(rt::DateTime::fromParts(1900, 1, 1, 6).oleDate(), 2.25);
  EXPECT_EQ(rt::DateTime::fromParts(1899, 12, 29, 6).oleDate(), -1.25);
  const auto p = rt::DateTime::fromParts(2006, 3, 5, 15, 30, 0).parts();
  EXPECT_EQ(p.year, 2006);
  EXPECT_EQ(p.month, 3);
  EXPECT_EQ(p.day, 5);
  EXPECT_EQ(p.hour, 15);
  EXPECT_EQ(p.minute, 30);
  EXPECT_EQ(rt::DateTime(-1.25).parts().day, 29);
  EXPECT_EQ(rt::DateTime(-1.25).parts().hour, 6);
  EXPECT_THROW(rt::DateTime::fromParts(2006, 2, 29), rt::Error);
}

TEST(DateTime, TextForms) {
  struct Row {
    const char* name;
    rt::DateTime value;
    const char* fileText;
  };
  const Row rows[] = {
      {"date and time", rt::DateTime::fromParts(2006, 3, 5, 15, 30, 0), "2006-03-05 15:30:00"},
      {"midnight", rt::DateTime::fromParts(2006, 3, 5), "2006-03-05"},
      {"time only", rt::DateTime(0.5), "12:00:00"},
      {"zero", rt::DateTime(), "00:00:00"},
      {"before the zero date", rt::DateTime(-1.25), "1899-12-29 06:00:00"},
      {"rounds up to the next day", rt::DateTime(1.0 - 1e-9), "1899-12-31"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.value.fileText(), r.fileText);
    EXPECT_EQ(rt::DateTime::parse(r.fileText)->fileText(), r.fileText);
  }
  EXPECT_EQ(rt::DateTime(0.5).fullText(), "1899-12-30 12:00:00");
}

TEST(DateTime, ParsingRefusesNonsense) {
  for (const char* text : {"", "2006-13-01", "2006-02-30", "25:00:00", "12:60", "2006-03-05x", "abc", "0000-00-00"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(rt::DateTime::parse(text).has_value());
  }
  EXPECT_EQ(rt::DateTime::parse("00:30:00")->oleDate(), 30.0 / 1440.0);
  EXPECT_EQ(rt::DateTime::parse(" 2005-03-14 16:30:00 ")->fileText(), "2005-03-14 16:30:00");
}
