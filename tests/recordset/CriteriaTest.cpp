/*
 * Checks how a data buffer reads search criteria and finds rows with them. The fixture writes a
 * small table as a server answer, parses the column definitions back and loads the rows, so the
 * column types decide how a criteria value is converted. FindRow() then takes a text, a direction
 * and a start row and returns a row number counted from 1, or 0 if nothing matches. Malformed text
 * raises an error whose number, source and wording are compared. The last test works on a single
 * condition without a buffer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Raised.h"
#include "WireAnswer.h"
#include "ZolAnswer.h"
#include "ZolErrors.h"
#include "clsDataBuffer.h"

namespace {

using rt::Variant;
using testing_support::raisedBy;

// Five rows: PosNo 1 to 5, a name, a second number B.
class Criteria : public ::testing::Test {
 protected:
  // The names cover a blank, a quote and two spellings that differ only in case. B repeats its
  // values, so a second condition has to decide between rows.
  void SetUp() override { load({{"1", "Nord", "1"}, {"2", "a b", "2"}, {"3", "O'Neil", "1"}, {"4", "Abc", "2"},
                               {"5", "abc", "2"}}); }
  // Replaces fields and rows together. The structure is parsed first because LoadData() needs the
  // column types, and the buffer gets the whole content since it looks for the data tag itself.
  void load(const std::vector<std::vector<std::string>>& rows) {
    const std::string content(GetTagContent(
        testing_support::queryResult({{"PosNo", "int"}, {"Name", "string"}, {"B", "long"}}, rows), "QUERYRESULT"));
    fields_ = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE")).fields;
    buffer_.LoadData(content, fields_);
  }
  std::shared_ptr<clsFields> fields_;
  clsDataBuffer buffer_;
};

TEST_F(Criteria, FoundRows) {
  struct Row {
    const char* criteria;
    bool forward;
    // 0 stands for the natural end of the search: row 1 forward, the last row backward. Thus
    // "PosNo<3" backward from 0 passes rows 5, 4 and 3 and stops at 2. Forward, -1 also begins at
    // row 1, and backward, 9 begins at row 5; starting beyond the other end finds nothing.
    int start;
    int row;
  };
  // Conditions must all hold, whichever word joins them: "B=2 OR PosNo>2" gives row 4, although
  // row 2 already has B=2. Text is compared with regard to case, so 'abc' and 'Abc' find different
  // rows.
  const Row rows[] = {
      {"PosNo=3", true, 0, 3},
      {"PosNo = 3", true, 0, 3},
      {"PosNo= 3", true, 0, 3},
      {"  posno=3  ", true, 0, 3},
      {"PosNo =3", true, 0, 3},
      {"PosNo>=3", true, 0, 3},
      {"PosNo <> 1", true, 0, 2},
      {"PosNo<3", true, 0, 1},
      {"PosNo<3", false, 0, 2},
      {"PosNo<3", false, 5, 2},
      {"PosNo>3", true, 2, 4},
      {"PosNo>3", true, 6, 0},
      {"PosNo<3", false, -1, 0},
      {"PosNo<3", true, -1, 1},
      {"PosNo>3", false, 9, 5},
      {"PosNo =  3", true, 0, 3},
      {"PosNo=   3", true, 0, 3},
      {"PosNo  >=  4 AND B =  2", true, 0, 4},
      {"Name=  'a b'", true, 0, 2},
      {"(PosNo=  4)", true, 0, 4},
      {"PosNo=''", true, 0, 0},  // an empty value written out: the column type's empty value
      {"Name=\"\"", true, 0, 0},
      {"", true, 0, 1},
      {"", false, 0, 5},
      {"B=2 AND PosNo>2", true, 0, 4},
      {"B=2 OR PosNo>2", true, 0, 4},
      {"B=2 PosNo>2", true, 0, 4},
      {"B=1 and Name='O''Neil'", true, 0, 3},
      {"Name='a b'", true, 0, 2},
      {"Name=\"a b\"", true, 0, 2},
      {"Name=\"O'Neil\"", true, 0, 3},
      {"Name='abc'", true, 0, 5},
      {"Name='Abc'", true, 0, 4},
      {"Name=abc", true, 0, 5},
      {"Name>'O'", true, 0, 2},  // by character codes: "a b" is above "O"
      {"(PosNo=4)", true, 0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.criteria);
    EXPECT_EQ(buffer_.FindRow(r.criteria, r.forward, r.start), r.row);
  }
}

TEST_F(Criteria, ParsedTerms) {
  // Covers three things at once: a column name in other case, a doubled quote that stands for one,
  // and a last term with no joining word.
  const auto conditions = buffer_.ParseCriteria("posno <= 3 AND Name='x''y' B=7");
  ASSERT_EQ(conditions.size(), 3u);
  EXPECT_EQ(conditions[0]->Field()->Name(), "PosNo");
  EXPECT_EQ(conditions[0]->Operator(), "<=");
  EXPECT_TRUE(conditions[0]->FieldValue() == Variant(std::int16_t{3}));
  EXPECT_TRUE(conditions[1]->FieldValue() == Variant("x'y"));
  EXPECT_TRUE(conditions[2]->FieldValue() == Variant(7));
  // The column decides the type of the value: 3 stays text for Name, and an empty value becomes
  // the number 0 for PosNo.
  EXPECT_TRUE(buffer_.ParseCriteria("Name=3")[0]->FieldValue() == Variant("3"));
  EXPECT_TRUE(buffer_.ParseCriteria("PosNo=''")[0]->FieldValue() == Variant(std::int16_t{0}));
}

TEST_F(Criteria, Refusals) {
  struct Row {
    const char* criteria;
    int number;
    const char* source;
    const char* description;
  };
  // With several faults the column is looked up first: "Nope=" reports the unknown field, not the
  // missing value. A closing bracket does not count as a value, and the message repeats name and
  // operator without the blanks between them.
  const Row rows[] = {
      {"Name='abc", 2009, "ParseCriteria", "Parse error: Quote was not closed!"},
      {"Name=\"abc'", 2009, "ParseCriteria", "Parse error: Quote was not closed!"},
      {"PosNo==1", 2009, "clsFieldCondition.Init()", "Unsupported operator: =="},
      {"PosNo", 2009, "clsFieldCondition.Init()", "Unsupported operator: "},
      {"PosNo LIKE 3", 2009, "clsFieldCondition.Init()", "Unsupported operator: LIKE"},
      {"PosNo=", 2009, "ParseCriteria", "Parse error: Value missing after PosNo=!"},
      {"PosNo >=   ", 2009, "ParseCriteria", "Parse error: Value missing after PosNo>=!"},
      {"PosNo= ) AND B=1", 2009, "ParseCriteria", "Parse error: Value missing after PosNo=!"},
      {"B=1 AND PosNo<>  ", 2009, "ParseCriteria", "Parse error: Value missing after PosNo<>!"},
      {"Nope=1", zol::err::FieldIndex, "clsFields.Item()", "No such field: Nope"},
      {"Nope=", zol::err::FieldIndex, "clsFields.Item()", "No such field: Nope"},
      {"PosNo=abc", rt::err::TypeMismatch, "", "Type mismatch"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.criteria);
    const auto raised = raisedBy([&] { buffer_.FindRow(r.criteria, true, 0); });
    EXPECT_EQ(raised.number, r.number);
    EXPECT_EQ(raised.source, r.source);
    EXPECT_EQ(raised.description, r.description);
  }
  // 32768 characters is one more than a signed 16-bit length can hold.
  EXPECT_EQ(raisedBy([&] { buffer_.FindRow(std::string(32768, 'x'), true, 0); }).number, rt::err::Overflow);
}

TEST_F(Criteria, ErrorsAlsoWithoutRows) {
  load({});
  EXPECT_EQ(buffer_.FindRow("PosNo=1", true, 0), 0);
  // The criteria are parsed even when there is no row to test, so a wrong name is reported and not
  // hidden behind a result of 0.
  EXPECT_EQ(raisedBy([&] { buffer_.FindRow("Nope=1", true, 0); }).description, "No such field: Nope");
}

TEST_F(Criteria, CacheFollowsTheText) {
  EXPECT_EQ(buffer_.FindRow("Name='Abc'", true, 0), 4);
  // Differs from the search before only in case. A cached parse that ignored case would return row
  // 4 again.
  EXPECT_EQ(buffer_.FindRow("Name='abc'", true, 0), 5);
  EXPECT_EQ(buffer_.FindRow(" Name='abc' ", false, 0), 5);
  EXPECT_EQ(raisedBy([&] { buffer_.FindRow("Name='", true, 0); }).number, 2009);
  // The failed parse just before must not have left anything behind that changes this result.
  EXPECT_EQ(buffer_.FindRow("Name='abc'", true, 0), 5);
}

TEST_F(Criteria, RowLackingATestedValue) {
  buffer_.LoadData("<QUERYDATA><DATAROW><VALUE>1</VALUE></DATAROW></QUERYDATA>", fields_);
  EXPECT_EQ(buffer_.FindRow("PosNo=1", true, 0), 1);
  // The row holds only its first value. Testing a column it lacks raises an error instead of
  // comparing with an empty value.
  EXPECT_EQ(raisedBy([&] { buffer_.FindRow("B=1", true, 0); }).number, rt::err::InvalidArgument);
}

TEST(clsFieldCondition, MatchesByKind) {
  auto f = std::make_shared<clsField>();
  f->InitField("D", "datetime", "T", "");
  clsFieldCondition c;
  EXPECT_FALSE(c.Matches(Variant(1)));  // made by a client: no field, no operator
  EXPECT_EQ(raisedBy([&] { c.Matches(); }).number, rt::err::ObjectNotSet);
  // The blanks around the operator are dropped, and the text is converted to a date because the
  // field is one.
  c.Init(f, " > ", "2005-03-14");
  EXPECT_EQ(c.Operator(), ">");
  EXPECT_TRUE(c.Matches(Variant(rt::DateTime::fromParts(2005, 3, 15))));
  // 2005-03-14 is day 38425 counted from 30 December 1899, so 40000 is later.
  EXPECT_TRUE(c.Matches(Variant(40000.0)));  // a number against a date: by the day count
  EXPECT_FALSE(c.Matches(Variant(rt::Null)));
  // Matches() without an argument tests the field's current value, here one day before the limit.
  f->SetValue(Variant("2005-03-13"));
  EXPECT_FALSE(c.Matches());
}

}  // namespace
