/*
 * Follows a server answer from raw bytes to column descriptions. An AnswerBuffer takes the bytes
 * in chunks, and frame() then checks the HTTP status and gives a ResultTag, or raises an error.
 * The later tests call the parsing steps directly: SplitResultTag on a body without HTTP headers,
 * GetTagContent on one element, ParseQueryStructure on a list of FIELD elements. Errors are caught
 * by raisedBy and compared by number and description, where number 0 means that nothing was
 * raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnswerBuffer.h"
#include "Raised.h"
#include "WireAnswer.h"
#include "ZolAnswer.h"
#include "ZolErrors.h"
#include "clsFields.h"

namespace {

using testing_support::httpAnswer;
using testing_support::Raised;
using testing_support::raisedBy;

const std::string kNoHttp =
    "Server response is not a valid http response. There may be technical problems - please restart the "
    "application and try again.";

// The outcome of framing an answer that arrived in the given chunks.
struct Outcome {
  // When this holds an error, the members below keep their defaults, because frame() did not
  // return.
  Raised raised;
  bool isError = false;
  std::string message, payload;
  // The source of the error is not compared here; the test checks it once, on the unsplit answer.
  bool operator==(const Outcome& o) const {
    return raised.number == o.raised.number && raised.description == o.raised.description &&
           isError == o.isError && message == o.message && payload == o.payload;
  }
};

Outcome frameChunks(const std::vector<std::string_view>& chunks) {
  Outcome out;
  // The buffer lives only inside the lambda, so the results are stored in the strings of out
  // before it goes. frame() runs once, after the last chunk.
  out.raised = raisedBy([&] {
    zol::AnswerBuffer buffer;
    for (const auto c : chunks) buffer.append(c);
    const ResultTag tag = buffer.frame();
    out.isError = tag.isError;
    out.message = tag.message;
    out.payload = tag.payload;
  });
  return out;
}

struct AnswerRow {
  const char* name;
  std::string answer;
  // 0 also stands for an answer with an ERR tag: frame() returns it as a ResultTag and raises
  // nothing.
  int number;
  std::string description;  // or the acknowledgement's message
  std::string payload;
};

// A tag takes precedence over the status, so an ERR body under status 500 is still framed as an
// error answer. Without a tag the status line is reported, followed by the body from "Fatal error"
// on if it occurs: "<b>Fatal error</b>: x" adds "Fatal error</b>: x" on a new line. When an ERR
// element stands before an ACK element, the ACK message is the one returned.
std::vector<AnswerRow> answerRows() {
  return {
      {"acknowledgement", httpAnswer("<ACK>S1</ACK><QUERYRESULT/>"), 0, "S1", "<QUERYRESULT/>"},
      {"error answer", httpAnswer("<ERR>Access denied</ERR>"), 0, "Access denied", ""},
      {"blank before the tag", httpAnswer(" <ACK>x</ACK>"), 0, "x", ""},
      {"tag in an error status", httpAnswer("<ERR>no</ERR>", "HTTP/1.1 500 Internal Server Error"), 0, "no", ""},
      {"404", httpAnswer("<html>Not here</html>", "HTTP/1.1 404 Not Found"), zol::err::FilesNotFound,
       "The required files are not located on the specified location. Please check servername and address and "
       "the path to the files' directory.",
       ""},
      {"500", httpAnswer("oops", "HTTP/1.1 500 Internal Server Error"), zol::err::HttpError,
       "HTTP Error occurred: HTTP/1.1 500 Internal Server Error", ""},
      {"500 with fatal error", httpAnswer("<b>Fatal error</b>: x", "HTTP/1.1 500 Internal Server Error"),
       zol::err::HttpError, "HTTP Error occurred: HTTP/1.1 500 Internal Server Error\nFatal error</b>: x", ""},
      {"200 without a tag", httpAnswer("PHP Fatal error: y"), zol::err::HttpError,
       "HTTP Error occurred: HTTP/1.1 200 OK\nFatal error: y", ""},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n", zol::err::NoHttp, kNoHttp, ""},
      {"status line without a space", "HTTP/1.1\r\n\r\n", zol::err::NoHttp, kNoHttp, ""},
      {"status without a reason", "HTTP/1.1 200  \r\n\r\n", zol::err::NoHttp, kNoHttp, ""},
      {"empty answer", "", zol::err::InvalidState,
       "Could not parse Tag, as string does not start with '<ACK>' or '<ERR>'.", ""},
      {"unclosed acknowledgement", httpAnswer("<ACK>abc"), zol::err::InvalidState,
       "Could not parse Tag, as string does not end with </ACK>: <ACK>abc", ""},
      {"error answer before acknowledgement", httpAnswer("<ERR>a</ERR><ACK>b</ACK>"), 0, "b", ""},
  };
}

TEST(AnswerBuffer, AnswersSplitAnywhereFrameAlike) {
  for (const AnswerRow& r : answerRows()) {
    SCOPED_TRACE(r.name);
    // The answer in one piece is checked against the row first and then serves as the reference
    // for the split versions.
    const Outcome whole = frameChunks({r.answer});
    EXPECT_EQ(whole.raised.number, r.number);
    if (r.number != 0) {
      EXPECT_EQ(whole.raised.description, r.description);
      EXPECT_EQ(whole.raised.source, "ZolRecordSet");
    } else {
      EXPECT_EQ(whole.message, r.description);
      EXPECT_EQ(whole.payload, r.payload);
    }
    const std::string_view a = r.answer;
    // Both ends are included, so an empty first or last chunk is tried too. The second cut halves
    // the rest: for 10 bytes and i = 4, j is 7 and the chunks hold 4, 3 and 3 bytes.
    for (std::size_t i = 0; i <= a.size(); ++i) {
      EXPECT_EQ(frameChunks({a.substr(0, i), a.substr(i)}), whole) << "split at " << i;
      const std::size_t j = i + (a.size() - i) / 2;
      EXPECT_EQ(frameChunks({a.substr(0, i), a.substr(i, j - i), a.substr(j)}), whole) << "split at " << i << ", " << j;
    }
    // For the empty answer this list stays empty, so frame() is called on a buffer that was never
    // appended to.
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < a.size(); ++i) bytes.push_back(a.substr(i, 1));
    EXPECT_EQ(frameChunks(bytes), whole) << "one byte at a time";
  }
}

// The first chunk ends exactly after the blank line that closes the headers. No tag has arrived at
// that point, and append must not treat this as a failed answer.
TEST(AnswerBuffer, HeaderAloneIsNoError) {
  zol::AnswerBuffer buffer;
  buffer.append("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
  buffer.append("<ACK>S1</ACK>");
  EXPECT_EQ(buffer.frame().message, "S1");
}

TEST(AnswerBuffer, RefusesAnswersBeyondItsLimit) {
  // The limit is inclusive: ten bytes fit and the eleventh raises. The refused chunk is not
  // stored, so the size stays 10.
  zol::AnswerBuffer buffer(10);
  buffer.append("0123456789");
  const auto raised = raisedBy([&] { buffer.append("x"); });
  EXPECT_EQ(raised.number, zol::err::AnswerTooLarge);
  EXPECT_EQ(raised.description, "The answer of the server is larger than the limit of 10 bytes.");
  EXPECT_EQ(buffer.size(), 10u);
  // One byte more than 1 MiB in a single chunk is refused as well, and a limit of 1 << 20 is
  // worded in MiB instead of bytes.
  EXPECT_EQ(raisedBy([&] { zol::AnswerBuffer(std::size_t{1} << 20).append(std::string((1 << 20) + 1, 'x')); })
                .description,
            "The answer of the server is larger than the limit of 1 MiB.");
}

TEST(WireAnswer, FramingAndErrorAnswers) {
  const ResultTag ack = SplitResultTag("<ACK>abc</ACK>");
  EXPECT_FALSE(ack.isError);
  EXPECT_EQ(ack.message, "abc");
  EXPECT_EQ(ack.payload, "");
  // SplitResultTag wants the tag at the very first character. A leading blank, which frame()
  // accepts in the rows above, is an error here.
  const auto startError = "Could not parse Tag, as string does not start with '<ACK>' or '<ERR>'.";
  for (const char* text : {" <ACK>x</ACK>", "", "x<ERR>e</ERR>"}) {
    SCOPED_TRACE(text);
    const auto raised = raisedBy([&] { SplitResultTag(text); });
    EXPECT_EQ(raised.number, zol::err::InvalidState);
    EXPECT_EQ(raised.description, startError);
  }
  struct Row {
    const char* message;
    int number;
  };
  // The message decides the number: "session timeout" in either case gives SessionTimeout, while
  // the same words one letter short give ServerError. The text itself is passed on as the
  // description.
  for (const Row& r : {Row{"Session Timeout reached", zol::err::SessionTimeout},
                       Row{"SESSION TIMEOUT", zol::err::SessionTimeout}, Row{"Access denied", zol::err::ServerError},
                       Row{"session timeou", zol::err::ServerError}}) {
    SCOPED_TRACE(r.message);
    const auto raised = raisedBy([&] { zol::raiseErrorAnswer(r.message); });
    EXPECT_EQ(raised.number, r.number);
    EXPECT_EQ(raised.description, r.message);
    EXPECT_EQ(raised.source, "ZolRecordSet");
  }
  // The message arrives in Windows-1252, where E4 is ä and 80 is the euro sign; the description
  // holds the converted text.
  EXPECT_EQ(raisedBy([] { zol::raiseErrorAnswer("Fehler \xE4\x80"); }).description, "Fehler ä€");
}

TEST(WireAnswer, QuotedAnswersAreCutAtOneKibibyte) {
  // The 1024 characters quoted include the tag, so 5 of them are "<ACK>" and 1019 are x.
  const std::string answer = "<ACK>" + std::string(3000, 'x');
  const auto raised = raisedBy([&] { SplitResultTag(answer); });
  EXPECT_EQ(raised.description,
            "Could not parse Tag, as string does not end with </ACK>: " + answer.substr(0, 1024) + "...");
  // 1024 characters of the message plus the three dots make 1027.
  EXPECT_EQ(raisedBy([] { zol::raiseErrorAnswer(std::string(2000, 'e')); }).description.size(), 1027u);
}

TEST(WireAnswer, TagContent) {
  struct Row {
    const char* name;
    const char* text;
    const char* content;  // when description is empty
    const char* description;
  };
  // Tag names match in any case and attributes of the opening tag are skipped. An element must
  // occur exactly once: a second opening or closing tag is an error even if the first pair is
  // complete.
  const Row rows[] = {
      {"plain", "x<T>abc</T>y", "abc", ""},
      {"any case", "<t>abc</T>", "abc", ""},
      {"attributes", "<T a=\"1\">abc</t>", "abc", ""},
      {"empty", "<T></T>", "", ""},
      {"no opening tag", "abc</T>", "", "Cannot interpret result as <T>: Open tag not found."},
      {"attributes without end", "<T a", "", "Cannot interpret result as <T>: Open tag not found."},
      {"no closing tag", "<T>abc", "", "Cannot interpret result as <T>: Close tag not found."},
      {"closed before opened", "</T><T>abc", "", "Cannot interpret result as <T>: Close tag found before start tag."},
      {"two closing tags", "<T>abc</T>0123456789</T>", "", "Cannot interpret result as <T>: Multiple <T> tags."},
      {"two opening tags", "<T>0123456789abc<T>x</T>", "", "Cannot interpret result as <T>: Multiple <T> tags."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string_view content;
    const auto raised = raisedBy([&] { content = GetTagContent(r.text, "T"); });
    if (*r.description) {
      EXPECT_EQ(raised.number, zol::err::TagContent);
      EXPECT_EQ(raised.description, r.description);
    } else {
      EXPECT_EQ(raised.number, 0) << raised.description;
      EXPECT_EQ(content, r.content);
    }
  }
}

TEST(WireAnswer, ColumnList) {
  // Attribute order and the case of tag and attribute names do not matter, the type is turned to
  // lower case, and an absent attribute reads as empty text. Positions in the field list start at
  // 1.
  const auto s = ParseQueryStructure(
      "<FIELD TYPE=\"long\" TABLE=\"Team\" FLAGS=\"primary_key\">TeamID</FIELD>"
      "<field flags=\"\" table=\"Team\" type=\"STRING\">Name</field>"
      "<FIELD TABLE=\"Team\">Note</FIELD>");
  ASSERT_EQ(s.fields->Count(), 3);
  EXPECT_EQ(s.table, "Team");
  const auto& id = s.fields->At(1);
  EXPECT_EQ(id->Name(), "TeamID");
  EXPECT_EQ(id->FieldType(), "long");
  EXPECT_TRUE(id->IsPrimaryKey());
  EXPECT_EQ(s.fields->At(2)->FieldType(), "string");
  EXPECT_EQ(s.fields->At(2)->SourceTable(), "Team");
  EXPECT_EQ(s.fields->At(3)->FieldType(), "");
  EXPECT_EQ(s.fields->At(3)->FieldFlags(), "");
  EXPECT_EQ(ParseQueryStructure("").fields->Count(), 0);
  // The literal is split after \xDF because the following e is a hexadecimal digit and would
  // otherwise become part of the escape.
  EXPECT_EQ(ParseQueryStructure("<FIELD TYPE=\"string\" TABLE=\"T\">Gr\xF6\xDF" "e</FIELD>").fields->At(1)->Name(),
            "Größe");
}

TEST(WireAnswer, ColumnListErrors) {
  struct Row {
    const char* name;
    const char* content;
    int number;
  };
  // Column names are compared without regard to case, so A and a count as duplicates. A FIELD that
  // is not closed raises a different number than an attribute that cannot be read.
  const Row rows[] = {
      {"unquoted attribute", "<FIELD TYPE=string>A</FIELD>", zol::err::FieldAttributes},
      {"FIELD without closing tag", "<FIELD TYPE=\"long\">A", rt::err::InvalidArgument},
      {"FIELD without end of tag", "<FIELD TYPE=\"long\"", rt::err::InvalidArgument},
      {"duplicate column", "<FIELD TYPE=\"long\">A</FIELD><FIELD TYPE=\"long\">a</FIELD>", rt::err::DuplicateKey},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(raisedBy([&] { ParseQueryStructure(r.content); }).number, r.number);
  }
  EXPECT_EQ(raisedBy([] { ParseQueryStructure("<FIELD TYPE=string>A</FIELD>"); }).description,
            "Cannot parse field attributes: Value without quotation.");
}

TEST(WireAnswer, SingleTableRule) {
  struct Row {
    const char* name;
    std::vector<const char*> tables;
    const char* single;
  };
  // Empty table names before the first real one are passed over. After that, a column with another
  // name, an empty one included, leaves the result empty: "Team" then "" gives "". Names are
  // compared with regard to case.
  const Row rows[] = {
      {"empty then the same table", {"", "Team", "Team"}, "Team"},
      {"a table then an empty one", {"Team", ""}, ""},
      {"tables differing in case", {"Team", "team"}, ""},
      {"two tables", {"Team", "Player"}, ""},
      {"only empty tables", {"", ""}, ""},
      {"no columns", {}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string content;
    // Numbering the columns C1, C2 and so on keeps their names distinct, since a duplicate would
    // raise an error before the table rule could be seen.
    int n = 0;
    for (const char* t : r.tables)
      content += "<FIELD TYPE=\"long\" TABLE=\"" + std::string(t) + "\">C" + std::to_string(++n) + "</FIELD>";
    EXPECT_EQ(ParseQueryStructure(content).table, r.single);
  }
}

TEST(WireAnswer, AttributeReading) {
  const std::string tag = "<FIELD TYPE=\"long\" TABLE=\"T>";
  // The last argument is the position of the ">" that ends the tag. A value without a closing
  // quote stops there, so TABLE gives T and not "T>".
  EXPECT_EQ(GetFieldAttribute("TYPE", tag, 0, tag.size() - 1), "long");
  EXPECT_EQ(GetFieldAttribute("TABLE", tag, 0, tag.size() - 1), "T");  // no closing quote before ">"
  EXPECT_EQ(GetFieldAttribute("FLAGS", tag, 0, tag.size() - 1), "");
  // The search range ends at the first ">", so the TABLE attribute of the second FIELD must not be
  // found.
  const std::string two = "<FIELD TYPE=\"a\">x</FIELD><FIELD TABLE=\"b\">y</FIELD>";
  EXPECT_EQ(GetFieldAttribute("TABLE", two, 0, two.find('>')), "");  // only within its own tag
}

}  // namespace
