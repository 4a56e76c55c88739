// The server's readers of outside input: requests, forms, SQL texts and fault texts.

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "server/DeliveryPlan.h"
#include "server/FormFields.h"
#include "server/HttpRequest.h"
#include "server/MySqlDialect.h"
#include "server/Refusal.h"

namespace {

using namespace zolserver;
using namespace std::chrono_literals;

// Literals are rewritten while backquoted names pass through. MySQL's backslash escapes are
// resolved and a quote inside a literal is doubled, so 'O\'Brien\\' becomes 'O''Brien\', where
// SQLite takes the backslash as a plain character.
TEST(MySqlDialect, LiteralsBecomeSqliteLiterals) {
  struct Row {
    const char* name;
    const char* mysql;
    const char* sqlite;
  };
  // The C++ escapes come on top of the SQL ones: "\\n" here is a backslash and an n for the
  // translator. A comment becomes one blank so that the words around it do not run together, and
  // the newline ending a line comment is kept. In 5--3 a blank is inserted because SQLite would
  // read the two minus signs as the start of a comment.
  const Row rows[] = {
      {"plain", "SELECT * FROM Team WHERE TeamID=7", "SELECT * FROM Team WHERE TeamID=7"},
      {"escaped quote and backslash", "UserID='O\\'Brien\\\\'", "UserID='O''Brien\\'"},
      {"doubled quote", "'it''s'", "'it''s'"},
      {"double quotes are a literal", "\"say \\\"hi\\\"\"", "'say \"hi\"'"},
      {"single quote inside double quotes", "\"it's\"", "'it''s'"},
      {"control escapes", "'\\n\\r\\t\\b\\Z'", "'\n\r\t\b\x1A'"},
      {"LIKE escapes keep their backslash", "'50\\%\\_'", "'50\\%\\_'"},
      {"unknown escape is the character", "'\\q\\ü'", "'qü'"},
      {"backquoted name", "SELECT `a``b` FROM `T`", "SELECT `a``b` FROM `T`"},
      {"quote inside a backquoted name", "SELECT `it's` FROM T", "SELECT `it's` FROM T"},
      {"line comments", "SELECT 1 -- one\n# two\n", "SELECT 1  \n \n"},
      {"block comment", "SELECT/* x */1", "SELECT 1"},
      {"quote inside a comment", "SELECT 1 /* it's */", "SELECT 1  "},
      {"double minus without blank", "SELECT 5--3", "SELECT 5- -3"},
      {"comment at the end", "SELECT 1--", "SELECT 1 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(translateMySql(r.mysql).text, r.sqlite);
  }
}

// The first word comes back in capitals with leading blanks and comments skipped. A text that
// starts with a literal or a parenthesis has none. Parentheses inside literals do not count
// towards the balance.
TEST(MySqlDialect, FirstWordAndParentheses) {
  EXPECT_EQ(translateMySql("  select 1").firstWord, "SELECT");
  EXPECT_EQ(translateMySql("/* c */ With x AS (SELECT 1) SELECT * FROM x").firstWord, "WITH");
  EXPECT_EQ(translateMySql("'SELECT'").firstWord, "");
  EXPECT_EQ(translateMySql("(SELECT 1)").firstWord, "");
  EXPECT_TRUE(translateMySql("(a=1) AND (b=')')").balanced);
  // The numbers of opening and closing parentheses are equal here, but the first one closes what
  // was not opened. Comparing totals would therefore not be enough.
  EXPECT_FALSE(translateMySql("a=1) OR (1=1").balanced);
  EXPECT_FALSE(translateMySql("(a=1").balanced);
}

TEST(MySqlDialect, RefusesWhatItCannotTranslate) {
  // Literals, names and comments that are still open at the end are refused instead of being
  // closed silently, and so is the escape for a zero byte.
  for (const char* text : {"'open", "'ends in a backslash\\", "\"open", "`open", "/* open", "'\\0'"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(translateMySql(text), Refusal);
  }
  // The explicit length of 9 keeps the zero byte behind the eight characters of SELECT 1. Built
  // from the pointer alone, the string would end before it.
  EXPECT_THROW(translateMySql(std::string("SELECT 1\0", 9)), Refusal);
}

// The quote that delimits the text is doubled inside it: the single quote for a literal, the
// double quote for an identifier.
TEST(MySqlDialect, QuotesNamesAndTexts) {
  EXPECT_EQ(sqliteLiteral("O'Brien"), "'O''Brien'");
  EXPECT_EQ(sqliteIdentifier("Na\"me"), "\"Na\"\"me\"");
}

TEST(FormFields, DecodesPairsInOrder) {
  // The text is split at & and = before it is decoded, so %3D and %26 end up as characters of a
  // value. The empty piece between the two ampersands yields no field, which leaves five. A plus
  // becomes a blank, and %E4 stays a single byte, as no code page is applied here.
  const auto fields = decodeForm("a=1&b=x%20y+z&&empty=&flag&c=%E4%3D%26");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 5u);
  EXPECT_EQ((*fields)[0].name, "a");
  EXPECT_EQ((*fields)[1].value, "x y z");
  EXPECT_EQ((*fields)[2].value, "");
  EXPECT_EQ((*fields)[3].name, "flag");
  EXPECT_EQ((*fields)[4].value, "\xE4=&");
  EXPECT_EQ(*findField(*fields, "c"), "\xE4=&");
  // Names are compared with case, and a missing one gives a null pointer that callers must check
  // before they dereference it.
  EXPECT_EQ(findField(*fields, "A"), nullptr);
  // An empty text is a valid form without fields, not a failure.
  EXPECT_TRUE(decodeForm("")->empty());
}

// One bad escape, in a name or in a value, makes the whole form fail. This covers an escape that
// is cut short as well as one with characters that are not hexadecimal.
TEST(FormFields, RefusesBrokenEscapes) {
  for (const char* text : {"a=%", "a=%4", "a=%G1", "%zz=1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(decodeForm(text));
  }
}

TEST(HttpRequest, ReadsRequestsAsTheyArrive) {
  // The header name is in lower case and its value has blanks around it. The length of 5 covers
  // ab=cd, so EXTRA lies behind the request and must not get into the body.
  const std::string post = "POST /zol/SetSession.php HTTP/1.1\r\nHost: h\r\ncontent-length:  5 \r\n\r\nab=cdEXTRA";
  struct Row {
    const char* name;
    std::string bytes;
    RequestStatus status;
  };
  // Cutting seven bytes off post leaves ab=, three of the five announced. The large body is
  // refused by its announced length alone, 8388609 being one more than 8 * 1024 * 1024. The large
  // head is refused although its end has not arrived, so a client cannot make the server collect
  // it without limit.
  const Row rows[] = {
      {"head only in part", "GET /x HTTP/1.1\r\nHost: h\r\n", RequestStatus::Incomplete},
      {"body in part", post.substr(0, post.size() - 7), RequestStatus::Incomplete},
      {"complete", post, RequestStatus::Complete},
      {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", RequestStatus::Complete},
      {"no target", "GET HTTP/1.1\r\n\r\n", RequestStatus::Malformed},
      {"relative target", "GET x HTTP/1.1\r\n\r\n", RequestStatus::Malformed},
      {"two blanks", "GET  / HTTP/1.1\r\n\r\n", RequestStatus::Malformed},
      {"blank in target", "GET /a b HTTP/1.1\r\n\r\n", RequestStatus::Malformed},
      {"bad header name", "GET / HTTP/1.1\r\nBad Name: x\r\n\r\n", RequestStatus::Malformed},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", RequestStatus::Malformed},
      {"length with sign", "POST / HTTP/1.1\r\nContent-Length: +1\r\n\r\na", RequestStatus::Malformed},
      {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", RequestStatus::Unsupported},
      {"body too large", "POST / HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n", RequestStatus::TooLarge},
      {"head too large", "GET /" + std::string(MaxRequestHead, 'a'), RequestStatus::TooLarge},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(parseHttpRequest(r.bytes).status, r.status);
  }
  const ParsedRequest parsed = parseHttpRequest(post);
  EXPECT_EQ(parsed.request.method, "POST");
  EXPECT_EQ(parsed.request.path, "/zol/SetSession.php");
  EXPECT_EQ(parsed.request.body, "ab=cd");
  // The lookup ignores case, and the value comes without the blanks that surrounded it.
  EXPECT_EQ(*parsed.request.header("CONTENT-LENGTH"), "5");
  const ParsedRequest get = parseHttpRequest("GET /zol/ExecuteQuery.php?zol_sess=x&query=a%3Fb HTTP/1.1\r\n\r\n");
  EXPECT_EQ(get.request.path, "/zol/ExecuteQuery.php");
  // The query string is handed on still encoded. Decoding it here would make an encoded & look
  // like a separator when the form is split later.
  EXPECT_EQ(get.request.query, "zol_sess=x&query=a%3Fb");
}

// A text is the name of a fault followed by options of the form key=value, with colons between
// them.
TEST(Fault, ParsesCommandLineTexts) {
  const Fault split = Fault::parse("split:at=40,120:pause=100");
  EXPECT_EQ(split.kind, Fault::Kind::SplitAnswer);
  EXPECT_EQ(split.splitAt, (std::vector<std::size_t>{40, 120}));
  EXPECT_EQ(split.effectivePause(), 100ms);
  const Fault timeout = Fault::parse("session-timeout:count=2:script=ExecuteQuery.php");
  EXPECT_EQ(timeout.requests, 2);
  EXPECT_EQ(timeout.script, "ExecuteQuery.php");
  EXPECT_EQ(Fault::parse("trickle:chunk=4").chunk, 4u);
  // Without a pause option, effectivePause() supplies the default, 2 ms for a trickle. The word
  // held selects the pause that waits for a release.
  EXPECT_EQ(Fault::parse("trickle").effectivePause(), 2ms);
  EXPECT_EQ(Fault::parse("delay:pause=held").effectivePause(), Fault::Held);
  // The text option takes everything up to the end, colons and equals signs included, so it has to
  // come last.
  EXPECT_EQ(Fault::parse("error:count=1:text=Denied: a=b:c").text, "Denied: a=b:c");
  const std::pair<const char*, Fault::Kind> kinds[] = {
      {"header-first", Fault::Kind::HeaderFirst}, {"silence", Fault::Kind::Silence},
      {"endless", Fault::Kind::Endless},          {"404", Fault::Kind::NotFound},
      {"500", Fault::Kind::FatalError},           {"garbage", Fault::Kind::Garbage},
      {"keep-alive", Fault::Kind::KeepAlive},     {"close", Fault::Kind::CloseWithoutAnswer},
  };
  for (const auto& [text, kind] : kinds) EXPECT_EQ(Fault::parse(text).kind, kind) << text;
}

TEST(Fault, RefusesMalformedTexts) {
  // The cases are an empty text, an unknown name, a position that is no number, an option without
  // a value, a negative pause, a chunk of zero and an unknown option. A chunk of zero bytes would
  // make no progress through the answer.
  for (const char* text :
       {"", "sleep", "split:at=1,x", "delay:pause", "delay:pause=-5", "trickle:chunk=0", "404:colour=red"}) {
    SCOPED_TRACE(text);
    // The error number matters here as well as the throw, so the exception is caught and examined.
    try {
      Fault::parse(text);
      ADD_FAILURE() << "accepted";
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.number(), rt::err::InvalidArgument);
    }
  }
}

// A session timeout passes over the login script even when no script is named, and naming a script
// narrows it further. A default Fault applies to no request.
TEST(Fault, SessionTimeoutsSpareLogins) {
  Fault f = Fault::parse("session-timeout");
  EXPECT_FALSE(f.appliesTo("SetSession.php"));
  EXPECT_TRUE(f.appliesTo("DeleteRecord.php"));
  f.script = "ExecuteQuery.php";
  EXPECT_FALSE(f.appliesTo("DeleteRecord.php"));
  EXPECT_FALSE(Fault{}.appliesTo("ExecuteQuery.php"));
}

TEST(DeliveryPlan, PiecesCoverTheAnswerOnce) {
  const std::string answer = "HTTP/1.1 200 OK\r\n\r\n<ACK>x</ACK>";
  // The answer is 31 bytes long. The cuts at 0 and 99 fall outside it and the second 5 is a
  // repeat, so 3 and 5 remain and the pieces are 3, 2 and 26 bytes long.
  Fault f = Fault::parse("split:at=0,5,5,3,99:pause=7");
  const DeliveryPlan plan = planDelivery(answer, f);
  std::string joined;
  std::vector<std::size_t> pieces;
  for (const DeliveryStep& step : plan)
    if (step.action == DeliveryStep::Action::Write) {
      joined += step.bytes;
      pieces.push_back(step.bytes.size());
    } else if (step.action == DeliveryStep::Action::Wait) {
      EXPECT_EQ(step.pause, 7ms);
    }
  // Joining the written pieces must give back the answer, which rules out lost, repeated or
  // reordered bytes.
  EXPECT_EQ(joined, answer);
  EXPECT_EQ(pieces, (std::vector<std::size_t>{3, 2, answer.size() - 5}));
  EXPECT_EQ(plan.back().action, DeliveryStep::Action::Close);
  EXPECT_EQ(planDelivery(answer, Fault::parse("header-first"))[0].bytes, "HTTP/1.1 200 OK\r\n\r\n");
  // Two steps leave room for one write and the close, and none for a pause.
  EXPECT_EQ(planDelivery(answer, Fault{}).size(), 2u);
}

}  // namespace
