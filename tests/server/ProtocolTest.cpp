// The five scripts answer the protocol's request texts byte for byte.

#include "ServerTestSupport.h"

namespace server_test {
namespace {

// Nothing is escaped, so the arguments must be given just as they appear in the answer. A computed
// column has an empty table and empty flags.
std::string field(std::string_view type, std::string_view table, std::string_view flags, std::string_view name) {
  return "<FIELD TYPE=\"" + std::string(type) + "\" TABLE=\"" + std::string(table) + "\" FLAGS=\"" +
         std::string(flags) + "\">" + std::string(name) + "</FIELD>";
}

// An empty text gives <VALUE></VALUE>, which is also how a database null is expected to arrive.
// The answer alone cannot tell the two apart.
std::string row(std::initializer_list<std::string_view> values) {
  std::string out = "<DATAROW>";
  for (const std::string_view value : values) out += "<VALUE>" + std::string(value) + "</VALUE>";
  return out + "</DATAROW>";
}

// With rows left empty the structure is still there and QUERYDATA is an empty element, which is
// the answer for a query without matches.
std::string queryAnswer(const std::string& fields, const std::string& rows) {
  return "<ACK>OK</ACK><QUERYRESULT><QUERYSTRUCTURE>" + fields + "</QUERYSTRUCTURE><QUERYDATA>" + rows +
         "</QUERYDATA></QUERYRESULT>";
}

// The columns stand in the order in which SELECT * returns them, and the values given to row()
// must follow the same order. Both columns of the combined key carry the primary_key flag.
const std::string TeamSetupFields =
    field("long", "TeamSetup", "not_null primary_key", "TeamID") +
    field("long", "TeamSetup", "not_null primary_key", "SetupNo") + field("string", "TeamSetup", "", "Name") +
    field("string", "TeamSetup", "", "Description") + field("double", "TeamSetup", "", "Efficiency") +
    field("long", "TeamSetup", "", "MaxShotDist") + field("long", "TeamSetup", "", "MaxPassLength") +
    field("int", "TeamSetup", "", "KickOffPos1") + field("int", "TeamSetup", "", "KickOffPos2") +
    field("int", "TeamSetup", "", "CornerLeftPos") + field("int", "TeamSetup", "", "CornerRightPos");

using ProtocolTest = ServerTest;

TEST_F(ProtocolTest, LoginAnswersASessionIdentifier) {
  const std::string answer = send(loginRequest("demo", "demo"));
  const std::string session = sessionOf(answer);
  ASSERT_EQ(session.size(), 32u) << answer;
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (const char c : session) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << session;
  // The whole answer is rebuilt from the identifier that was read out of it, so extra text around
  // the identifier would fail the test.
  EXPECT_EQ(answer, okAnswer("<ACK>" + session + "</ACK>"));
  EXPECT_NE(login(), session) << "every login gets an identifier of its own";
}

// The scripts answer both under the folder and at the root. Another folder gets a 404 although the
// script name is right.
TEST_F(ProtocolTest, LoginWorksUnderTheFolderAndAtTheRoot) {
  EXPECT_FALSE(sessionOf(send(loginRequest("demo", "demo", "/zol/"))).empty());
  EXPECT_FALSE(sessionOf(send(loginRequest("demo", "demo", "/"))).empty());
  EXPECT_TRUE(send(loginRequest("demo", "demo", "/other/")).starts_with("HTTP/1.1 404 Not Found\r\n"));
}

TEST_F(ProtocolTest, LoginNamesAndPasswordsArriveInTheirCodePage) {
  struct Row {
    const char* name;
    const char* user;
    const char* password;
  };
  const Row rows[] = {
      {"umlauts in Windows-1252", "müller", "grün"},
      {"quote and backslash, URL-special characters", "O'Brien\\", "a&b=c%d e"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(login(r.user, r.password).size(), 32u);
  }
  // This request is written out by hand so that the check does not rest on the encoding done by
  // loginRequest. In Windows-1252 the ü is the single byte FC, hence %FC, whereas UTF-8 would need
  // %C3%BC.
  const std::string raw = postRequest("/zol/SetSession.php", "db_name=Fulvanto&user=m%FCller&pass=gr%FCn");
  EXPECT_EQ(sessionOf(send(raw)).size(), 32u);
}

TEST_F(ProtocolTest, QueryAnswersStructureAndRows) {
  const std::string session = login();
  const std::string answer = send(queryRequest(session, "SELECT * FROM Team WHERE TeamID=7"));
  // The comparison includes the HTTP head, so a change to a header fails here as well as one in
  // the body.
  EXPECT_EQ(answer, okAnswer(queryAnswer(field("long", "Team", "not_null primary_key", "TeamID") +
                                             field("string", "Team", "not_null", "Name") +
                                             field("string", "Team", "", "UserID"),
                                         row({"7", "FC Beispiel", "demo"}))));
}

TEST_F(ProtocolTest, QueryOfStoredSetupsGivesTypesKeysAndNullAsEmptyValue) {
  const std::string session = login();
  EXPECT_EQ(
      query(session, "SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=4"),
      queryAnswer(TeamSetupFields, row({"7", "4", "5-3-2 Defensiv", "", "0.75", "20", "30", "10", "11", "7", "9"})));
}

// Without rows the types cannot be derived from values, so they must come from the table's
// definition.
TEST_F(ProtocolTest, QueryWithoutRowsStillDescribesItsColumns) {
  const std::string session = login();
  EXPECT_EQ(query(session, "SELECT * FROM TeamSetup WHERE TeamID=8 ORDER BY SetupNo"),
            queryAnswer(TeamSetupFields, ""));
}

TEST_F(ProtocolTest, ComputedColumnsHaveNoTableAndATypeFromTheirValues) {
  const std::string session = login();
  // A computed column is named by its alias or, without one, by its expression as written. Its
  // type follows the value: the maximum 4 is a long, while the average is a double although it
  // prints as 35 without decimals.
  EXPECT_EQ(query(session, "SELECT MAX(SetupNo), COUNT(*) AS n, AVG(MaxPassLength) FROM TeamSetup WHERE TeamID=7"),
            queryAnswer(field("long", "", "", "MAX(SetupNo)") + field("long", "", "", "n") +
                            field("double", "", "", "AVG(MaxPassLength)"),
                        row({"4", "3", "35"})));
  // The maximum over no rows is null. With no value to take a type from, the column is reported as
  // a string.
  EXPECT_EQ(query(session, "SELECT MAX(SetupNo) FROM TeamSetup WHERE TeamID=8"),
            queryAnswer(field("string", "", "", "MAX(SetupNo)"), row({""})));
}

TEST_F(ProtocolTest, AJoinNamesTheSourceTableOfEachColumn) {
  const std::string session = login();
  // The query uses the aliases t and p, but the expected fields name the real tables. The not_null
  // flag of Team.Name comes through the join too.
  EXPECT_EQ(query(session,
                  "SELECT t.Name, p.LastName FROM Team t JOIN Player p ON p.TeamID = t.TeamID "
                  "WHERE p.PlayerID = 702"),
            queryAnswer(field("string", "Team", "not_null", "Name") + field("string", "Player", "", "LastName"),
                        row({"FC Beispiel", "Müller"})));
}

TEST_F(ProtocolTest, TextsTravelInWindows1252) {
  const std::string session = login();
  const std::string answer =
      send(queryRequest(session, "SELECT FirstName, LastName FROM Player WHERE LastName='Müller'"));
  // The raw bytes are checked here: each ü must be the one byte FC, not the two bytes of UTF-8.
  EXPECT_NE(answer.find("<VALUE>J\xFCrgen</VALUE><VALUE>M\xFC"
                        "ller</VALUE>"),
            std::string::npos)
      << answer;
  // The encoded query is spelled out instead of being built by queryRequest, so the decoding of a
  // GET request is tested on its own.
  const std::string raw = getRequest("/zol/ExecuteQuery.php",
                                     "zol_sess=" + session + "&query=SELECT%20Name%20FROM%20Team%20WHERE%20TeamID%3D8");
  EXPECT_EQ(send(raw),
            okAnswer(queryAnswer(field("string", "Team", "not_null", "Name"), row({"SV Grün-Weiß Übersee"}))));
}

TEST_F(ProtocolTest, QueryTextsInTheClientsDialect) {
  struct Row {
    const char* name;
    const char* sql;
    const char* value;
  };
  const Row rows[] = {
      {"backslash escapes in a literal", "SELECT TeamID FROM Team WHERE UserID='O\\'Brien\\\\'", "9"},
      {"doubled quote", "SELECT TeamID FROM Team WHERE UserID='O''Brien\\\\'", "9"},
      {"double-quoted literal", "SELECT TeamID FROM Team WHERE UserID=\"demo\"", "7"},
      {"escaped double quote", "SELECT COUNT(*) FROM Team WHERE Name=\"\\\"\"", "0"},
      {"trailing semicolon and blanks", "  SELECT TeamID FROM Team WHERE TeamID = 7;  ", "7"},
      {"quoted text in a literal", "SELECT TeamID FROM Team WHERE TeamID='7'", "7"},
      {"CONCAT of a float column", "SELECT SetupNo FROM TeamSetup WHERE TeamID=7 AND CONCAT(Efficiency)=0.85", "1"},
      {"CONCAT of texts", "SELECT CONCAT(FirstName, ' ', LastName) FROM Player WHERE PlayerID=715", "Marco D'Angelo"},
      {"comments", "SELECT /* all */ TeamID FROM Team # only one\nWHERE TeamID=8 -- the rival\n", "8"},
      {"minus minus is no comment", "SELECT 5--3", "8"},
  };
  const std::string session = login();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string answer = query(session, r.sql);
    // The closing DATAROW right behind the value makes sure that the row has one column and that 7
    // does not match the start of a longer number.
    EXPECT_NE(answer.find("<DATAROW><VALUE>" + std::string(r.value) + "</VALUE></DATAROW>"), std::string::npos)
        << answer;
  }
}

TEST_F(ProtocolTest, InsertAnswersTheStoredRow) {
  const std::string session = login();
  // The description contains an umlaut, an ampersand and quotation marks. The ampersand would
  // split the form if it were not encoded on the way in, and it comes back in the answer as it is,
  // without an XML escape.
  const std::string answer = send(writeRequest("InsertRecord.php", session, "TeamSetup",
                                               {{"TeamID", "7"},
                                                {"SetupNo", "3"},
                                                {"Name", "Neue Taktik"},
                                                {"Description", "Für Regen & \"Wind\""},
                                                {"Efficiency", "0.5"},
                                                {"MaxShotDist", "22"},
                                                {"MaxPassLength", "33"},
                                                {"KickOffPos1", "10"},
                                                {"KickOffPos2", "11"},
                                                {"CornerLeftPos", "6"},
                                                {"CornerRightPos", "9"}}));
  // The same text is expected in the answer to the insert and in a later query. This shows that
  // the insert reports what the table really holds.
  const std::string stored =
      row({"7", "3", "Neue Taktik", "Für Regen & \"Wind\"", "0.5", "22", "33", "10", "11", "6", "9"});
  EXPECT_EQ(answer, okAnswer("<ACK>OK</ACK><INSERTRESULT><QUERYDATA>" + stored + "</QUERYDATA></INSERTRESULT>"));
  EXPECT_EQ(query(session, "SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=3"),
            queryAnswer(TeamSetupFields, stored));
}

TEST_F(ProtocolTest, InsertAnswersInTheOrderOfTheColumnsSent) {
  const std::string session = login();
  // The columns are sent in an order that differs from the table's, and the answer must keep the
  // order sent. The empty Efficiency comes back empty and not as 0.
  EXPECT_EQ(ask(writeRequest("InsertRecord.php", session, "TeamSetup",
                             {{"Name", "Kurz"}, {"SetupNo", "5"}, {"TeamID", "8"}, {"Efficiency", ""}})),
            "<ACK>OK</ACK><INSERTRESULT><QUERYDATA>" + row({"Kurz", "5", "8", ""}) + "</QUERYDATA></INSERTRESULT>");
}

TEST_F(ProtocolTest, UpdateChangesTheOneRowItsConditionMatches) {
  const std::string session = login();
  // The text mixes both kinds of quotes with a backslash, the characters that would end or alter
  // an SQL literal if they were inserted unescaped.
  const std::string name = "Müllers \"Taktik\" mit 'Pfiff' \\ Schrägstrich";
  // The condition travels in the same form as the column values, under a name of its own that must
  // not be taken for a column. The key columns are sent along with their old values.
  const std::string answer = send(writeRequest("UpdateRecord.php", session, "TeamSetup",
                                               {{"TeamID", "7"},
                                                {"SetupNo", "1"},
                                                {"Name", name},
                                                {"Description", ""},
                                                {"Efficiency", "0.9"},
                                                {"MaxShotDist", "25"},
                                                {"MaxPassLength", "35"},
                                                {"KickOffPos1", "10"},
                                                {"KickOffPos2", "11"},
                                                {"CornerLeftPos", "6"},
                                                {"CornerRightPos", "9"},
                                                {"SQL_WHERE_CONDITION", "TeamID=7 AND SetupNo=1"}}));
  // Unlike an insert, an update answers with the bare acknowledgement, so the test has to read the
  // row back to see the change.
  EXPECT_EQ(answer, okAnswer("<ACK>OK</ACK>"));
  EXPECT_EQ(query(session, "SELECT Name, Description, Efficiency FROM TeamSetup WHERE TeamID=7 AND SetupNo=1"),
            queryAnswer(field("string", "TeamSetup", "", "Name") + field("string", "TeamSetup", "", "Description") +
                            field("double", "TeamSetup", "", "Efficiency"),
                        row({name, "", "0.9"})));
}

TEST_F(ProtocolTest, UpdateConditionsInTheClientsDialect) {
  struct Row {
    const char* name;
    const char* table;
    const char* column;
    const char* condition;
  };
  // These conditions find their row by ordinary columns instead of the key. Each one uses a
  // different pair of table and column, so the counts below do not disturb each other.
  const Row rows[] = {
      {"key-less record set with a float", "TeamSetup", "Name",
       "Name='4-4-2 Grundordnung' AND CONCAT(Efficiency)=0.85"},
      {"escaped quote and backslash", "Team", "Name", "Name='Dublin Backslash United' AND UserID='O\\'Brien\\\\'"},
      {"text with an umlaut", "Player", "FirstName", "LastName='Müller'"},
  };
  const std::string session = login();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ask(writeRequest("UpdateRecord.php", session, r.table,
                               {{r.column, "Geändert"}, {"SQL_WHERE_CONDITION", r.condition}})),
              "<ACK>OK</ACK>");
    // The new text did not come from the condition, so counting it shows how many rows were
    // changed. A count of 1 rules out both a missed row and a condition that matched too much.
    EXPECT_NE(query(session, std::string("SELECT COUNT(*) FROM ") + r.table + " WHERE " + r.column + "='Geändert'")
                  .find("<VALUE>1</VALUE>"),
              std::string::npos);
  }
}

TEST_F(ProtocolTest, DeleteRemovesTheOneRowItsConditionMatches) {
  const std::string session = login();
  // A delete sends no column values, just the table and the condition.
  EXPECT_EQ(
      send(writeRequest("DeleteRecord.php", session, "TeamSetup", {{"SQL_WHERE_CONDITION", "TeamID=7 AND SetupNo=2"}})),
      okAnswer("<ACK>OK</ACK>"));
  // Setups 1, 2 and 4 exist before the delete. Finding 1 and 4 afterwards shows that the
  // neighbouring rows of the same team were spared.
  EXPECT_EQ(query(session, "SELECT SetupNo FROM TeamSetup WHERE TeamID=7 ORDER BY SetupNo"),
            queryAnswer(field("long", "TeamSetup", "not_null primary_key", "SetupNo"), row({"1"}) + row({"4"})));
}

TEST_F(ProtocolTest, ParametersMayComeInTheQueryStringOfAPost) {
  const std::string session = login();
  // The session comes in the URL and the query in the body, so the script must combine both
  // sources. Looking at the body alone would leave the request without a session.
  const std::string request = postRequest("/zol/ExecuteQuery.php?zol_sess=" + session,
                                          "query=" + urlEncode("SELECT TeamID FROM Team WHERE TeamID=8"));
  EXPECT_EQ(ask(request), queryAnswer(field("long", "Team", "not_null primary_key", "TeamID"), row({"8"})));
}

}  // namespace
}  // namespace server_test
