/*
 * Checks the buffer that stores the rows of a query answer. The rows stay in the buffer, while the
 * fields object it was loaded with shows one row at a time: MoveToRow() fills the fields from a
 * row, and UpdateRow() writes them back. The tests therefore move first and then read through the
 * fields. Rows are numbered from 1 without gaps, and the failing calls tested here must leave the
 * stored rows as they were.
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
using testing_support::queryData;
using testing_support::queryResult;
using testing_support::raisedBy;

// An int column takes 16-bit numbers, which the out-of-range case further down relies on: 40000 is
// above 32767.
const std::vector<testing_support::AnswerColumn> kColumns = {
    {"PosNo", "int"}, {"Name", "string"}, {"Rate", "double"}};

// A buffer loaded from a query answer with the given rows, as a query transfer fills it.
struct Loaded {
  explicit Loaded(const std::vector<std::vector<std::string>>& rows,
                  const std::vector<testing_support::AnswerColumn>& columns = kColumns) {
    const std::string answer = queryResult(columns, rows);
    content = std::string(GetTagContent(answer, "QUERYRESULT"));
    // The structure comes before the rows, because LoadData() converts each value by the type of
    // its column.
    fields = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE")).fields;
    buffer.LoadData(content, fields);
  }
  // Reads from the fields, so the result depends on the last MoveToRow() or assignment and not on
  // a row number.
  Variant value(const char* column) const { return fields->Item(Variant(column))->Value(); }

  std::string content;
  std::shared_ptr<clsFields> fields;
  clsDataBuffer buffer;
};

// Values as the server sends them, in Windows-1252.
const std::vector<std::vector<std::string>> kThree = {
    {"1", "Nord", "1.5"}, {"2", "S\xFC" "d \x80", "2,5"}, {"3", "", ""}};

TEST(clsDataBuffer, RowsConvertedByTheirColumns) {
  Loaded l(kThree);
  ASSERT_EQ(l.buffer.RowCount(), 3);
  int position = -1;
  EXPECT_TRUE(l.buffer.MoveToRow(2, position));
  EXPECT_EQ(position, 2);
  EXPECT_TRUE(l.value("PosNo") == Variant(std::int16_t{2}));
  // The bytes 0xFC and 0x80 are ü and the euro sign in Windows-1252; the fields give them back as
  // UTF-8.
  EXPECT_EQ(l.value("Name").toString(), "Süd €");
  // The server sent "2,5" here and "1.5" in the first row: both decimal marks are accepted.
  EXPECT_TRUE(l.value("Rate") == Variant(2.5));
  // At() counts the columns from 1, so this is PosNo. Loading a row sets the original value along
  // with the current one.
  EXPECT_TRUE(l.fields->At(1)->OriginalValue() == Variant(std::int16_t{2}));
  EXPECT_TRUE(l.buffer.MoveToRow(3, position));
  EXPECT_TRUE(l.value("Rate") == Variant(0.0));  // empty value, converted again on the load
  EXPECT_TRUE(l.value("Name") == Variant(""));
}

TEST(clsDataBuffer, MovesOutsideTheRowsClearTheFields) {
  Loaded l(kThree);
  struct Row {
    int target;
    bool result;
    int position;
  };
  // Positions are limited to one step outside the rows. With three rows, 4 and 7 both end at 4,
  // and 0 and -1 both end at 0.
  for (const Row& r : {Row{0, false, 0}, Row{4, false, 4}, Row{7, false, 4}, Row{-1, false, 0}, Row{1, true, 1}}) {
    SCOPED_TRACE(r.target);
    int position = -1;
    // Puts row 2 into the fields first, so that a move which failed to clear them would be noticed
    // by the name it left.
    l.buffer.MoveToRow(2, position);
    EXPECT_EQ(l.buffer.MoveToRow(r.target, position), r.result);
    EXPECT_EQ(position, r.position);
    EXPECT_EQ(l.value("Name").toString(), r.result ? "Nord" : "");
  }
  Loaded empty({});
  int position = -1;
  EXPECT_FALSE(empty.buffer.MoveToRow(1, position));
  // With no rows the position is 0 even for target 1, not one past the end as in the filled
  // buffer.
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(empty.value("PosNo") == Variant(std::int16_t{0}));
}

TEST(clsDataBuffer, RowOddities) {
  // Text between the tags is skipped, both outside the rows ("junk") and inside them ("x", "y"),
  // but blanks within a value are kept.
  const std::string data = "junk<DATAROW></DATAROW> <datarow><VALUE>9</VALUE></datarow>"
                           "<DATAROW>x<VALUE>4</VALUE>y<VALUE> a b </VALUE></DATAROW>";
  Loaded l({});
  l.buffer.LoadData("<QUERYDATA>" + data + "</QUERYDATA>", l.fields);
  ASSERT_EQ(l.buffer.RowCount(), 2);  // the lower-case row is no row
  int position = 0;
  EXPECT_TRUE(l.buffer.MoveToRow(1, position));
  EXPECT_EQ(l.value("Name").toString(), "");  // a row without values loads empty values
  EXPECT_TRUE(l.buffer.MoveToRow(2, position));
  EXPECT_TRUE(l.value("PosNo") == Variant(std::int16_t{4}));
  EXPECT_EQ(l.value("Name").toString(), " a b ");
  EXPECT_TRUE(l.value("Rate") == Variant(std::int16_t{0}));  // lacking: the type's empty value
}

TEST(clsDataBuffer, ParseErrors) {
  struct Row {
    const char* name;
    std::string payload;
    int number;
    std::string description;
  };
  const auto rows3 = [](const std::string& third) {
    return "<QUERYDATA><DATAROW><VALUE>1</VALUE></DATAROW><DATAROW><VALUE>2</VALUE></DATAROW>" + third +
           "</QUERYDATA>";
  };
  // In "row end inside a value" the first </DATAROW> closes the row, so the value counts as
  // unclosed although its end tag follows later.
  const Row rows[] = {
      {"missing </DATAROW>", rows3("<DATAROW><VALUE>3</VALUE>"), zol::err::InvalidState,
       "Could not parse data row: missing </DATAROW>-tag in line 3!;  Line 3!"},
      {"missing </VALUE>", rows3("<DATAROW><VALUE>3</DATAROW>"), zol::err::InvalidState,
       "Could not parse value: missing </VALUE>-tag;  Line 3!"},
      // Which fault is told when a row has several: the missing row end first, then the values in order.
      {"bad value in a row without its end", rows3("<DATAROW><VALUE>abc</VALUE>"), zol::err::InvalidState,
       "Could not parse data row: missing </DATAROW>-tag in line 3!;  Line 3!"},
      {"bad value before an unclosed one", rows3("<DATAROW><VALUE>abc</VALUE><VALUE>3</DATAROW>"),
       rt::err::TypeMismatch, "Type mismatch"},
      {"row end inside a value", rows3("<DATAROW><VALUE>3</DATAROW></VALUE></DATAROW>"), zol::err::InvalidState,
       "Could not parse value: missing </VALUE>-tag;  Line 3!"},
      {"one value too many", rows3(testing_support::dataRow({"3", "a", "1", "x"})), zol::err::FieldIndex,
       "Invalid field index: 4"},
      {"value that does not convert", rows3(testing_support::dataRow({"abc"})), rt::err::TypeMismatch,
       "Type mismatch"},
      {"value out of range", rows3(testing_support::dataRow({"40000"})), rt::err::Overflow, "Overflow"},
      {"no QUERYDATA", "<QUERYSTRUCTURE></QUERYSTRUCTURE>", zol::err::TagContent,
       "Cannot interpret result as <QUERYDATA>: Open tag not found."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Loaded l(kThree);
    const auto raised = raisedBy([&] { l.buffer.LoadData(r.payload, l.fields); });
    EXPECT_EQ(raised.number, r.number);
    EXPECT_EQ(raised.description, r.description);
    // The buffer held three rows before. Storing the two good rows would give 2 here, and 5 after
    // the append below.
    EXPECT_EQ(l.buffer.RowCount(), 3);  // nothing of a failed parse is stored
    // Appending must refuse the same payload with the same error number as loading.
    const auto appended = raisedBy([&] { l.buffer.AppendRows(r.payload); });
    EXPECT_EQ(appended.number, r.number);
    EXPECT_EQ(l.buffer.RowCount(), 3);
  }
}

TEST(clsDataBuffer, AppendAndDeleteKeepRowNumbersWithoutGaps) {
  Loaded l(kThree);
  EXPECT_EQ(l.buffer.AppendRows(queryData({{"4", "Ost", "4"}})), 1);
  // The result is the number of rows added, so data without rows gives 0 and is no error.
  EXPECT_EQ(l.buffer.AppendRows(queryData({})), 0);
  ASSERT_EQ(l.buffer.RowCount(), 4);
  // Removes the second of four rows. The empty name and "Ost" move up from 3 and 4 to 2 and 3,
  // which the loop below reads back.
  l.buffer.DeleteRow(2);
  ASSERT_EQ(l.buffer.RowCount(), 3);
  int position = 0;
  std::vector<std::string> names;
  for (int n = 1; n <= 3; ++n) {
    l.buffer.MoveToRow(n, position);
    names.push_back(l.value("Name").toString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Nord", "", "Ost"}));
  // Row 4 existed until the deletion; a number past the new end is refused.
  EXPECT_EQ(raisedBy([&] { l.buffer.DeleteRow(4); }).number, rt::err::InvalidArgument);
}

TEST(clsDataBuffer, AppendedRowsDoNotTouchAssignedValues) {
  Loaded l(kThree);
  l.fields->SetEditMode(true);
  // The typed value exists only in the fields until UpdateRow() stores it. Appending converts new
  // rows by the same columns, and must not leave their values in the fields.
  l.fields->Item(Variant("Name"))->Value(Variant("typed"));
  l.buffer.AppendRows(queryData({{"9", "from server", "1"}}));
  EXPECT_EQ(l.value("Name").toString(), "typed");
  // The first row is good and the second fails on "zz", so the fields must also be left alone when
  // the conversion breaks off midway.
  EXPECT_EQ(raisedBy([&] { l.buffer.AppendRows(queryData({{"8", "x", "1"}, {"zz"}})); }).number,
            rt::err::TypeMismatch);
  EXPECT_EQ(l.value("Name").toString(), "typed");
}

TEST(clsDataBuffer, UpdateRowStoresTheFieldsValues) {
  Loaded l(kThree);
  int position = 0;
  l.buffer.MoveToRow(2, position);
  l.fields->SetEditMode(true);
  l.fields->Item(Variant("Name"))->Value(Variant("West"));
  // A whole number is assigned to a double column and is expected back as 7.0.
  l.fields->Item(Variant("Rate"))->Value(Variant(7));
  l.buffer.UpdateRow(2);
  l.fields->SetEditMode(false);
  // Leaves the row and returns, so that the values compared come from the buffer and not from what
  // was still in the fields.
  l.buffer.MoveToRow(1, position);
  l.buffer.MoveToRow(2, position);
  EXPECT_EQ(l.value("Name").toString(), "West");
  EXPECT_TRUE(l.value("Rate") == Variant(7.0));

  // This row has two values for three columns. UpdateRow() refuses it, just as it refuses row 2,
  // which does not exist.
  l.buffer.LoadData("<QUERYDATA><DATAROW><VALUE>1</VALUE><VALUE>short</VALUE></DATAROW></QUERYDATA>", l.fields);
  l.buffer.MoveToRow(1, position);
  l.fields->SetEditMode(true);
  l.fields->Item(Variant("Name"))->Value(Variant("changed"));
  EXPECT_EQ(raisedBy([&] { l.buffer.UpdateRow(1); }).number, rt::err::InvalidArgument);
  EXPECT_EQ(raisedBy([&] { l.buffer.UpdateRow(2); }).number, rt::err::InvalidArgument);
  l.fields->SetEditMode(false);
  // Loading the row again replaces the typed "changed" with what is stored.
  l.buffer.MoveToRow(1, position);
  EXPECT_EQ(l.value("Name").toString(), "short");  // nothing changed by the failed update
}

}  // namespace
