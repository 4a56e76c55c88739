/*
 * Pins down the requests sent to the server, byte for byte. An address is parsed into host, path
 * and port, and the request builders combine it with a session identifier and the encoded values
 * of a clsFields. Updates and deletes also carry a condition from BuildWhereCondition that finds
 * the row by its original values. Text leaves in Windows-1252, so lengths and percent codes count
 * bytes of that code page. Input that would alter the request is refused with an error.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Raised.h"
#include "WireRequest.h"
#include "clsFields.h"

namespace {

using rt::Variant;
using testing_support::raisedBy;

struct Column {
  const char* name;
  const char* type;
  const char* flags;
  Variant value;
};

std::shared_ptr<clsFields> fieldsOf(std::initializer_list<Column> columns) {
  auto fields = std::make_shared<clsFields>();
  for (const Column& c : columns) {
    auto f = std::make_shared<clsField>();
    f->InitField(c.name, c.type, "Team", c.flags);
    // This sets a value as loaded. Tests that need a changed value switch on edit mode afterwards
    // and assign through Value(), which keeps the loaded one for the condition.
    f->SetValue(c.value);
    fields->Add(f);
  }
  return fields;
}

TEST(WireRequest, AddressForms) {
  struct Row {
    const char* address;
    const char* host;
    const char* path;
    const char* hostName;
    int port;
  };
  // The scheme is dropped in any case, and the path gets a slash at both ends. host keeps the port
  // for the Host header while hostName goes without it: "localhost:8080" splits into "localhost"
  // and 8080. Without a port, 80 is used.
  const Row rows[] = {
      {"example.org/zol", "example.org", "/zol/", "example.org", 80},
      {"http://example.org/zol", "example.org", "/zol/", "example.org", 80},
      {"HTTP://example.org/zol/", "example.org", "/zol/", "example.org", 80},
      {"example.org", "example.org", "/", "example.org", 80},
      {"example.org/a/b", "example.org", "/a/b/", "example.org", 80},
      {"localhost:8080/zol", "localhost:8080", "/zol/", "localhost", 8080},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.address);
    EXPECT_EQ(ExtractHost(r.address), r.host);
    const zol::ServerAddress a = zol::parseServerAddress(r.address);
    EXPECT_EQ(a.host, r.host);
    EXPECT_EQ(a.path, r.path);
    EXPECT_EQ(a.hostName, r.hostName);
    EXPECT_EQ(a.port, r.port);
  }
  EXPECT_EQ(ExtractPath("example.org"), "/");
  // ExtractPath leaves the end of the path as it is; the closing slash is added by
  // parseServerAddress.
  EXPECT_EQ(ExtractPath("http://example.org/zol"), "/zol");
  // An address needs a host, and a port must be a number from 1 to 65535. Blanks and line breaks
  // are refused because they would break up the request line or the headers.
  for (const char* bad : {"", "/zol", "host:abc/zol", "host:0/zol", "host:65536", ":80/zol", "ho st/zol",
                          "host/zol\r\nX: y"}) {
    SCOPED_TRACE(bad);
    const auto raised = raisedBy([&] { zol::parseServerAddress(bad); });
    EXPECT_EQ(raised.number, rt::err::InvalidArgument);
    EXPECT_EQ(raised.description, "Invalid server address: " + std::string(bad));
  }
}

TEST(WireRequest, UrlEncodesEveryByteButDigitsAndLetters) {
  EXPECT_EQ(URLEncode("a b&c"), "a%20b%26c");
  // Each character is converted to Windows-1252 before encoding, so ä becomes the single code %E4
  // and the euro sign %80.
  EXPECT_EQ(URLEncode("ä€-_.\n"), "%E4%80%2D%5F%2E%0A");
  EXPECT_EQ(URLEncode(zol::trimSpaces("  SELECT * FROM Team WHERE UserID='x'  ")),
            "SELECT%20%2A%20FROM%20Team%20WHERE%20UserID%3D%27x%27");
  // The longest text accepted has 32767 characters, and one more raises Overflow. The limit
  // applies to the input: the euro text below is accepted although its result is 98301 characters
  // long.
  EXPECT_EQ(URLEncode(std::string(32767, 'a')).size(), 32767u);
  EXPECT_EQ(raisedBy([] { URLEncode(std::string(32768, 'a')); }).number, rt::err::Overflow);
  std::string euros;
  for (int i = 0; i < 32767; ++i) euros += "€";  // one character each, though three bytes in memory
  EXPECT_EQ(URLEncode(euros).size(), 3u * 32767u);
}

TEST(WireRequest, SessionRequestBytes) {
  const auto to = zol::parseServerAddress("localhost:8080/zol");
  // Content-Length counts the encoded body: 18 for db_name with its separator, 14 for user and 24
  // for pass make 56.
  EXPECT_EQ(zol::sessionRequest(to, "localhost", "Müller", "a&b=c% d€"),
            "POST /zol/SetSession.php HTTP/1.1\r\n"
            "Host: localhost:8080\r\n"
            "Accept: */*\r\n"
            "Connection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 56\r\n"
            "\r\n"
            "db_name=localhost&user=M%FCller&pass=a%26b%3Dc%25%20d%80");
  EXPECT_EQ(zol::sessionRequest(zol::parseServerAddress("example.org"), "", "", "").substr(0, 31),
            "POST /SetSession.php HTTP/1.1\r\n");
}

TEST(WireRequest, QueryRequestBytes) {
  const auto to = zol::parseServerAddress("http://example.org/zol");
  // queryRequest inserts the query as given, so the caller encodes it first. Encoding it again
  // would turn each %20 into %2520.
  EXPECT_EQ(zol::queryRequest(to, "S1", URLEncode("SELECT * FROM Team")),
            "GET /zol/ExecuteQuery.php?zol_sess=S1&query=SELECT%20%2A%20FROM%20Team HTTP/1.1\r\n"
            "Host: example.org\r\n"
            "Accept: */*\r\n"
            "Connection: close\r\n"
            "\r\n");
}

TEST(WireRequest, WriteRequestBytes) {
  const auto to = zol::parseServerAddress("example.org/zol");
  const auto fields = fieldsOf({{"TeamID", "long", "primary_key", Variant(7)},
                                {"Name", "string", "", Variant("Ä€'x")},
                                {"Rate", "double", "", Variant(1.5)}});
  const std::string head = "Host: example.org\r\nAccept: */*\r\nConnection: close\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\n";
  // The session identifier goes as it is: its "€" is one byte.
  EXPECT_EQ(zol::insertRequest(to, "S€", "Team", *fields),
            "POST /zol/InsertRecord.php HTTP/1.1\r\n" + head + "Content-Length: 58\r\n\r\n" +
                "zol_sess=S\x80&table=Team&TeamID=7&Name=%C4%80%27x&Rate=1%2E5");
  // An update sends all fields, the key included, and then the condition, which is encoded like a
  // value. Its 31 characters raise the length from 58 to 89.
  EXPECT_EQ(zol::updateRequest(to, "S1", "Team", *fields),
            "POST /zol/UpdateRecord.php HTTP/1.1\r\n" + head + "Content-Length: 89\r\n\r\n" +
                "zol_sess=S1&table=Team&TeamID=7&Name=%C4%80%27x&Rate=1%2E5&SQL_WHERE_CONDITION=TeamID%3D7");
  // A delete sends no field values, just the table and the condition.
  EXPECT_EQ(zol::deleteRequest(to, "S1", "Team", *fields),
            "POST /zol/DeleteRecord.php HTTP/1.1\r\n" + head + "Content-Length: 53\r\n\r\n" +
                "zol_sess=S1&table=Team&SQL_WHERE_CONDITION=TeamID%3D7");
}

TEST(WireRequest, WhereTexts) {
  struct Row {
    const char* name;
    std::shared_ptr<clsFields> fields;
    const char* where;
  };
  // Columns are taken in order. Those without the key flag join the condition only until the first
  // key column has appeared: for A, ID (key), B the result has A and ID but not B. Without a key,
  // all columns are used. Floating-point columns are compared as text through CONCAT, with 2.0
  // written as 2. The value in the last row is built with an explicit length of 5 so that its NUL
  // is kept.
  const Row rows[] = {
      {"key columns", fieldsOf({{"TeamID", "long", "primary_key", Variant(7)},
                                {"SetupNo", "long", "PRIMARY_KEY not_null", Variant(2)},
                                {"Name", "string", "", Variant("x")}}),
       "TeamID=7 AND SetupNo=2"},
      {"no key columns", fieldsOf({{"A", "string", "", Variant("x")}, {"B", "long", "", Variant(5)}}),
       "A='x' AND B=5"},
      {"non-key column before the key", fieldsOf({{"A", "string", "", Variant("x")},
                                                  {"ID", "long", "primary_key", Variant(5)},
                                                  {"B", "long", "", Variant(6)}}),
       "A='x' AND ID=5"},
      {"float key", fieldsOf({{"Rate", "double", "primary_key", Variant(1.5)}}), "CONCAT(Rate)=1.5"},
      {"real and single", fieldsOf({{"R", "real", "", Variant(2.0)}, {"S", "single", "", Variant(0.25)}}),
       "CONCAT(R)=2 AND CONCAT(S)=0.25"},
      {"date", fieldsOf({{"D", "datetime", "primary_key", Variant("2005-03-14 16:30:00")}}),
       "D='2005-03-14 16:30:00'"},
      {"quote, backslash and NUL", fieldsOf({{"N", "string", "primary_key", Variant(std::string("O'B\\\0", 5))}}),
       "N='O\\'B\\\\\\0'"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(BuildWhereCondition(*r.fields), r.where);
  }
}

TEST(WireRequest, WhereTextTakesOriginalValuesInTheirOwnKind) {
  const auto fields = fieldsOf({{"ID", "long", "primary_key", Variant(5)}, {"N", "string", "", Variant("a")}});
  // From here on an assignment leaves the original value in place. The condition must still name
  // the stored row, ID=5, while the request body carries the new value 6.
  fields->SetEditMode(true);
  fields->Item(Variant("ID"))->Value(Variant(6));
  EXPECT_EQ(BuildWhereCondition(*fields), "ID=5");
  EXPECT_NE(zol::updateRequest(zol::parseServerAddress("h"), "S", "T", *fields).find("&ID=6&"), std::string::npos);
  // A key loaded as one kind and assigned another kind or the empty text (which is a 16-bit 0 for numbers).
  struct Row {
    const char* type;
    Variant loaded;
    Variant assigned;
    const char* where;
  };
  // The condition must come from the loaded value and the column type, whatever is assigned later:
  // a double loaded as "1.5" and then set to empty text still gives CONCAT(K)=1.5, not a
  // comparison with 0.
  const Row rows[] = {
      {"double", Variant("1.5"), Variant(""), "CONCAT(K)=1.5"},
      {"single", Variant("0.75"), Variant(""), "CONCAT(K)=0.75"},
      {"real", Variant("2.5"), Variant(7), "CONCAT(K)=2.5"},
      {"datetime", Variant("2005-03-14 16:30:00"), Variant(""), "K='2005-03-14 16:30:00'"},
      {"long", Variant("3"), Variant(1.5), "K=3"},
      {"string", Variant("x"), Variant(2.5), "K='x'"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    const auto key = fieldsOf({{"K", r.type, "primary_key", r.loaded}});
    key->SetEditMode(true);
    key->Item(Variant(1))->Value(r.assigned);
    const std::string sent = zol::updateRequest(zol::parseServerAddress("h"), "S", "T", *key);
    // The condition is the last parameter, so everything after its name is the condition; 21 is
    // the length of "&SQL_WHERE_CONDITION=".
    EXPECT_EQ(sent.substr(sent.find("&SQL_WHERE_CONDITION=") + 21), URLEncode(r.where));
  }
}

TEST(WireRequest, ColumnNamesOutsideLettersDigitsAndUnderscoreAreEncoded) {
  // An underscore stays as it is in a column name, although URLEncode turns it into %5F in a
  // value. Other special characters must be encoded, or "a=b&c" would read as two parameters.
  const auto fields = fieldsOf({{"Pos_1", "long", "", Variant(1)},
                                {"Pos No", "long", "", Variant(2)},
                                {"Größe", "long", "", Variant(3)},
                                {"a=b&c", "long", "", Variant(4)}});
  const std::string r = zol::insertRequest(zol::parseServerAddress("h"), "S", "T", *fields);
  EXPECT_NE(r.find("&Pos_1=1&Pos%20No=2&Gr%F6%DFe=3&a%3Db%26c=4"), std::string::npos);
}

TEST(WireRequest, RefusesWhatWouldChangeTheRequestOrNotComeBack) {
  const auto to = zol::parseServerAddress("h");
  const auto fields = fieldsOf({{"N", "string", "", Variant("x")}});
  // The session identifier is sent without encoding, so a character that separates or ends parts
  // of the request has to be refused, not escaped.
  for (const char* session : {"a b", "a&b", "a#b", "a?b", "a%b", "a\rb", "a\x7f"}) {
    SCOPED_TRACE(session);
    const auto raised = raisedBy([&] { zol::queryRequest(to, session, "q"); });
    EXPECT_EQ(raised.number, rt::err::InvalidArgument);
    EXPECT_EQ(raised.description,
              "The session identifier of the server contains characters that are not allowed in a request.");
    EXPECT_EQ(raisedBy([&] { zol::deleteRequest(to, session, "T", *fields); }).number, rt::err::InvalidArgument);
  }
  // Opening and closing forms are both refused, wherever they stand in the value.
  for (const char* value : {"a<VALUE>b", "</VALUE>", "<DATAROW>", "x</DATAROW>", "</querydata>", "<InsertResult>"}) {
    SCOPED_TRACE(value);
    fields->Item(Variant(1))->SetValue(Variant(value));
    const auto raised = raisedBy([&] { zol::insertRequest(to, "S", "T", *fields); });
    EXPECT_EQ(raised.number, rt::err::InvalidArgument);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // description begins with the text.
    EXPECT_EQ(raised.description.rfind("The value of field N cannot be sent: it contains the tag <", 0), 0u);
    EXPECT_EQ(raisedBy([&] { zol::updateRequest(to, "S", "T", *fields); }).number, rt::err::InvalidArgument);
  }
  // VALUE and DATAROW count as tags in capitals only, so the same words in lower case must still
  // be sent.
  fields->Item(Variant(1))->SetValue(Variant("<value> and <datarow> in lower case"));
  EXPECT_EQ(raisedBy([&] { zol::insertRequest(to, "S", "T", *fields); }).number, 0);
}

}  // namespace
