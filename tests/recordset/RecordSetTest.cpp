/*
 * Drives clsZolRecordSet against a test server through queries, moves, finds and write requests. A
 * test logs in through the fixture, loads rows, acts on them, and then compares the state string
 * with what the server received or with the result of a fresh query. A write takes Edit or AddNew,
 * then assignments through Fields(), then Update; Delete needs no edit cycle. Refused and failed
 * calls are caught by raisedBy, and the tests then check that position, edit mode and values have
 * stayed as they were. The expected values rest on the server's starting data, in which team 7 has
 * three setups and team 8 has none.
 */
#include <chrono>
#include <functional>

#include "ZolErrors.h"
#include "ZolServerFixture.h"
#include "runtime/Cp1252.h"
#include "server/FormFields.h"

namespace {

using rt::Variant;
using testing_support::raisedBy;
using testing_support::Entries;
using testing_support::Kind;
using namespace std::chrono_literals;

// Team 7 holds the setups 1, 2 and 4. Because of the gap, row 3 has SetupNo 4, so a mix-up of
// position and number shows, and ORDER BY keeps the positions fixed.
constexpr const char* kThreeSetups = "SELECT * FROM TeamSetup WHERE TeamID=7 ORDER BY SetupNo";
constexpr const char* kNoSetups = "SELECT * FROM TeamSetup WHERE TeamID=8";
// Texts that the request encoding, the SQL escaping and the code page must all carry intact.
const std::string kAwkward = "O'Brien \\ \"Ärger\" € ß";

// The base class is set up before login() runs, so a test body can query at once.
class RecordSet : public testing_support::ZolServerTest {
 protected:
  void SetUp() override {
    ZolServerTest::SetUp();
    login();
  }
  // Runs the query anew on each call and gives a separate record set, which lets a test compare
  // the rows it holds with what the server has stored.
  std::shared_ptr<clsZolRecordSet> setups() { return query(kThreeSetups); }
  // The WHERE text of the last request the server received, decoded.
  std::string sentWhereText() {
    // Takes the latest request, so it must be called before another query is sent. The body starts
    // 4 characters after the start of the blank-line marker. The decoded field is still in code
    // page 1252 and is converted so that it can be compared with literals such as 'müller'.
    const std::string request = server().receivedRequests().back();
    const auto form = zolserver::decodeForm(std::string_view(request).substr(request.find("\r\n\r\n") + 4));
    const std::string* where = form ? zolserver::findField(*form, "SQL_WHERE_CONDITION") : nullptr;
    return where ? rt::fromCp1252(*where) : "(none)";
  }
  // Goes through Value, so it raises NotInEditMode unless Edit or AddNew has been called.
  static void assign(const std::shared_ptr<clsZolRecordSet>& rs, const char* column, const Variant& v) {
    rs->Fields()->Item(Variant(column))->Value(v);
  }
  // The state a test reads after each step: position, BOF, EOF, edit mode, SetupNo.
  static std::string state(const std::shared_ptr<clsZolRecordSet>& rs) {
    // With three rows, "4 EOF mode 0 no 0" is the place after the last row, where the fields read
    // as empty. Mode is 0 outside an edit cycle, 1 after Edit and 2 after AddNew. An empty result
    // is at position 0 with BOF and EOF both set.
    return std::to_string(rs->AbsolutePosition()) + (rs->BOF() ? " BOF" : "") + (rs->Eof() ? " EOF" : "") + " mode " +
           std::to_string(rs->EditMode()) + " no " + value(rs, "SetupNo").toString();
  }
};

TEST_F(RecordSet, EmptyResult) {
  const auto rs = query(kNoSetups);
  // Stops the test here on a null result, because the lines below dereference rs.
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_EQ(state(rs), "0 BOF EOF mode 0 no 0");
  EXPECT_EQ(value(rs, "Name").toString(), "");
  struct Row {
    const char* name;
    std::function<void()> call;
    int number;
    const char* description;
  };
  const Row rows[] = {
      {"MoveFirst", [&] { rs->MoveFirst(); }, zol::err::InvalidState, "Invalid record state for MoveFirst operation."},
      {"MoveLast", [&] { rs->MoveLast(); }, zol::err::InvalidState, "Invalid record state for MoveLast operation."},
      {"MoveNext", [&] { rs->MoveNext(); }, zol::err::InvalidState, "Invalid record state for MoveNext operation."},
      {"MovePrevious", [&] { rs->MovePrevious(); }, zol::err::InvalidState,
       "Invalid record state for MovePrevious operation."},
      {"MoveToPos", [&] { rs->MoveToPos(1); }, zol::err::InvalidState, "Invalid record state for MoveToPos operation."},
      {"Edit", [&] { rs->Edit(); }, zol::err::InvalidState, "Invalid record state"},
      {"Update", [&] { rs->Update(); }, zol::err::NoEditCycle,
       "Calling update() without having called AddNew() or Edit() before"},
      {"CancelUpdate", [&] { rs->CancelUpdate(); }, zol::err::NoEditCycle,
       "Calling CancelUpdate() without having called AddNew() or Edit() before"},
      {"Value", [&] { assign(rs, "Name", Variant("x")); }, zol::err::NotInEditMode,
       "Value cannot be changed if record is not in EditMode"},
  };
  // The calls share one record set, so the state is checked after each of them: a refused call
  // must not move the position or open an edit cycle.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto raised = raisedBy(r.call);
    EXPECT_EQ(raised.number, r.number);
    EXPECT_EQ(raised.description, r.description);
    EXPECT_EQ(state(rs), "0 BOF EOF mode 0 no 0");
  }
  // Unlike the calls above, a find or a Delete on an empty result does not raise. The find returns
  // 0 and sets NoMatch, and Delete sends no request.
  EXPECT_EQ(rs->FindFirst("SetupNo=1"), 0);
  EXPECT_TRUE(rs->NoMatch());
  rs->Delete();
  EXPECT_TRUE(writes().empty());
}

TEST_F(RecordSet, MovesOnThreeRows) {
  const auto rs = setups();
  ASSERT_EQ(rs->RecordCount(), 3);
  struct Step {
    const char* name;
    std::function<bool()> move;
    bool result;
    const char* state;
  };
  // The steps form a chain: each one starts where the one before it ended, so their order matters.
  // The result tells whether the move landed on a row. Positions out of range stop just outside
  // the rows: MoveToPos(9) ends at 4 with EOF, and MoveToPos(0) at 0 with BOF.
  const Step steps[] = {
      {"MoveNext", [&] { return rs->MoveNext(); }, true, "2 mode 0 no 2"},
      {"MoveNext", [&] { return rs->MoveNext(); }, true, "3 mode 0 no 4"},
      {"MoveNext past the end", [&] { return rs->MoveNext(); }, false, "4 EOF mode 0 no 0"},
      {"MovePrevious from EOF", [&] { return rs->MovePrevious(); }, true, "3 mode 0 no 4"},
      {"MoveFirst", [&] { return rs->MoveFirst(); }, true, "1 mode 0 no 1"},
      {"MovePrevious before the start", [&] { return rs->MovePrevious(); }, false, "0 BOF mode 0 no 0"},
      {"MoveNext from BOF", [&] { return rs->MoveNext(); }, true, "1 mode 0 no 1"},
      {"MoveToPos 0", [&] { return rs->MoveToPos(0); }, false, "0 BOF mode 0 no 0"},
      {"MoveToPos 9", [&] { return rs->MoveToPos(9); }, false, "4 EOF mode 0 no 0"},
      {"MoveLast", [&] { return rs->MoveLast(); }, true, "3 mode 0 no 4"},
      {"MoveToPos 2", [&] { return rs->MoveToPos(2); }, true, "2 mode 0 no 2"},
  };
  EXPECT_EQ(state(rs), "1 mode 0 no 1");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.move(), s.result);
    EXPECT_EQ(state(rs), s.state);
  }
  // The first step past an end returns false, and a further step in the same direction raises.
  // Here MoveLast and MoveNext reach position 4, so the next MoveNext is refused.
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_EQ(raisedBy([&] { rs->MoveNext(); }).description, "Invalid record state for MoveNext operation.");
  rs->MoveFirst();
  rs->MovePrevious();
  EXPECT_EQ(raisedBy([&] { rs->MovePrevious(); }).description, "Invalid record state for MovePrevious operation.");
}

// A find returns the position of the match, counted from 1, and moves there. Without a match it
// returns 0, sets NoMatch and stays where it was.
TEST_F(RecordSet, FindsAmongTheHeldRows) {
  const auto rs = setups();
  EXPECT_EQ(rs->FindFirst("SetupNo=4"), 3);
  EXPECT_EQ(state(rs), "3 mode 0 no 4");
  EXPECT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->FindNext("SetupNo=4"), 0);
  EXPECT_TRUE(rs->NoMatch());
  EXPECT_EQ(state(rs), "3 mode 0 no 4");
  // The search starts beside the current row, not on it: from row 3 it goes back to row 2, whose
  // SetupNo is 2.
  EXPECT_EQ(rs->FindPrevious("SetupNo<4"), 2);
  EXPECT_EQ(rs->FindLast("Name=  '4-4-2 Grundordnung'"), 1);
  EXPECT_EQ(rs->FindPrevious("SetupNo>0"), 0);  // on row 1
  EXPECT_EQ(rs->FindNext("SetupNo>1"), 2);
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_EQ(rs->FindNext("SetupNo>0"), 0);      // at EOF
  EXPECT_EQ(rs->FindPrevious("SetupNo>0"), 3);  // from EOF: all rows from the last one down
  // An unknown column raises instead of counting as no match, and the position stays at 3.
  EXPECT_EQ(raisedBy([&] { rs->FindFirst("Nope=1"); }).number, zol::err::FieldIndex);
  EXPECT_EQ(state(rs), "3 mode 0 no 4");
}

TEST_F(RecordSet, EditCycleStates) {
  const auto rs = setups();
  rs->MoveLast();
  rs->Edit();
  EXPECT_EQ(rs->EditMode(), 1);
  assign(rs, "Name", Variant("x"));
  rs->Edit();  // a second Edit throws the assignment away
  EXPECT_EQ(value(rs, "Name").toString(), "5-3-2 Defensiv");
  assign(rs, "Name", Variant("y"));
  rs->CancelUpdate();
  EXPECT_EQ(value(rs, "Name").toString(), "5-3-2 Defensiv");
  EXPECT_EQ(state(rs), "3 mode 0 no 4");

  // AddNew empties the fields and stands at position 4, after the three held rows, although
  // RecordCount does not grow until Update succeeds.
  rs->AddNew();
  EXPECT_EQ(state(rs), "4 EOF mode 2 no 0");
  assign(rs, "Name", Variant("new"));
  // A second AddNew keeps what was assigned, whereas a second Edit reloads the row.
  rs->AddNew();
  EXPECT_EQ(value(rs, "Name").toString(), "new");
  const auto edit = raisedBy([&] { rs->Edit(); });
  EXPECT_EQ(edit.number, zol::err::EditAfterAddNew);
  EXPECT_EQ(edit.description, "Edit may not be called after using AddNew. Do an Update or CancelUpdate first.");
  rs->CancelUpdate();
  EXPECT_EQ(state(rs), "1 mode 0 no 1");  // row 1, whichever row was current before
  EXPECT_TRUE(writes().empty());
}

// Insert as the first row of an empty result: after Update the new record is row 1 and the edit
// cycle is closed. The texts "1" and "0,5" are converted on assignment, so Efficiency reads 0.5.
TEST_F(RecordSet, InsertIntoAnEmptyResult) {
  const auto rs = query(kNoSetups);
  rs->AddNew();
  EXPECT_EQ(state(rs), "0 BOF EOF mode 2 no 0");
  assign(rs, "TeamID", Variant(8));
  assign(rs, "SetupNo", Variant("1"));
  assign(rs, "Name", Variant(kAwkward));
  assign(rs, "Efficiency", Variant("0,5"));
  rs->Update();
  EXPECT_EQ(writes(), Entries{"InsertRecord.php"});
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(state(rs), "1 mode 0 no 1");
  EXPECT_EQ(value(rs, "Name").toString(), kAwkward);
  EXPECT_TRUE(value(rs, "Efficiency") == Variant(0.5));
  // A fresh query shows what the server stored, including "" for the Description that was not
  // assigned.
  const auto again = query(kNoSetups);
  ASSERT_EQ(again->RecordCount(), 1);
  EXPECT_EQ(value(again, "Name").toString(), kAwkward);
  EXPECT_EQ(value(again, "Description").toString(), "");
}

TEST_F(RecordSet, UpdateRoundTrip) {
  const auto rs = setups();
  ASSERT_EQ(rs->FindFirst("SetupNo=2"), 2);
  rs->Edit();
  assign(rs, "Description", Variant(kAwkward));
  assign(rs, "MaxPassLength", Variant(41));
  rs->Update();
  EXPECT_EQ(state(rs), "2 mode 0 no 2");
  EXPECT_TRUE(rs->Fields()->Item(Variant("Description"))->OriginalValue() == Variant(kAwkward));
  const std::string sent = server().receivedRequests().back();
  // Decoded, this is TeamID=7 AND SetupNo=2. The leading & ties the match to the start of the
  // field name.
  EXPECT_NE(sent.find("&SQL_WHERE_CONDITION=TeamID%3D7%20AND%20SetupNo%3D2"), std::string::npos);
  // Leaving the row and coming back reloads the fields from the held row, so the check below does
  // not just read the values left over from the assignment.
  rs->MoveFirst();
  rs->MoveToPos(2);
  EXPECT_EQ(value(rs, "Description").toString(), kAwkward);  // the held row took the new values
  const auto again = setups();
  again->MoveToPos(2);
  EXPECT_EQ(value(again, "Description").toString(), kAwkward);
  EXPECT_TRUE(value(again, "MaxPassLength") == Variant(41));
  again->MoveToPos(1);
  EXPECT_EQ(value(again, "Name").toString(), "4-4-2 Grundordnung");
}

TEST_F(RecordSet, WhereTextKeepsTheKindOfEachOriginalValue) {
  // A non-key column before the key columns is part of the WHERE text. Each row loads one column of its own
  // row and assigns a value of another kind or the empty text; the update must find that row.
  struct Row {
    const char* name;
    std::string sql;
    const char* column;
    Variant assigned;
    const char* where;
  };
  // Puts the tested column ahead of the keys and narrows the query to one row by its keys. The
  // same query still finds the row after the column has changed.
  const auto setup = [](const char* column, int no) {
    return std::string("SELECT ") + column + ", TeamID, SetupNo FROM TeamSetup WHERE TeamID=7 AND SetupNo=" +
           std::to_string(no);
  };
  const auto user = [](const char* id) {
    return std::string("SELECT Registered, UserID FROM _ApplicationUser WHERE UserID='") + id + "'";
  };
  // The condition is built from the value loaded, not the one assigned: Efficiency 0.75 is still
  // compared as 0.75 after it was set to "". Doubles are compared through CONCAT, longs are
  // written bare, and dates and strings are quoted.
  const Row rows[] = {
      {"double emptied", setup("Efficiency", 4), "Efficiency", Variant(""),
       "CONCAT(Efficiency)=0.75 AND TeamID=7 AND SetupNo=4"},
      {"double given a long", setup("Efficiency", 2), "Efficiency", Variant(2),
       "CONCAT(Efficiency)=0.8 AND TeamID=7 AND SetupNo=2"},
      {"date emptied", user("demo"), "Registered", Variant(""), "Registered='2005-03-14 16:30:00' AND UserID='demo'"},
      {"date given a number", user("müller"), "Registered", Variant(40000),
       "Registered='2006-08-01 09:15:00' AND UserID='müller'"},
      {"long emptied", setup("MaxShotDist", 4), "MaxShotDist", Variant(""), "MaxShotDist=20 AND TeamID=7 AND SetupNo=4"},
      {"long given a double", setup("MaxShotDist", 2), "MaxShotDist", Variant(2.5),
       "MaxShotDist=28 AND TeamID=7 AND SetupNo=2"},
      {"string given a number", setup("Name", 4), "Name", Variant(7), "Name='5-3-2 Defensiv' AND TeamID=7 AND SetupNo=4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto rs = query(r.sql);
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->Edit();
    assign(rs, r.column, r.assigned);
    const auto raised = raisedBy([&] { rs->Update(); });
    EXPECT_EQ(raised.number, 0) << raised.description;
    // Must come before the query in the next check, which would itself become the last request.
    EXPECT_EQ(sentWhereText(), r.where);
    EXPECT_EQ(rt::compare(value(query(r.sql), r.column), value(rs, r.column)), 0);
  }
}

TEST_F(RecordSet, DeleteMovesToTheNextRow) {
  const auto rs = setups();
  rs->MoveToPos(2);
  // Delete also ends an open edit cycle: the mode is 0 afterwards and the assignment below is
  // refused. The position stays 2, which is now the row with SetupNo 4.
  rs->Edit();
  rs->Delete();
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(state(rs), "2 mode 0 no 4");
  EXPECT_EQ(raisedBy([&] { assign(rs, "Name", Variant("x")); }).number, zol::err::NotInEditMode);
  rs->Delete();  // the last row: the new last row becomes current
  EXPECT_EQ(state(rs), "1 mode 0 no 1");
  rs->Delete();
  EXPECT_EQ(state(rs), "0 BOF EOF mode 0 no 0");
  rs->Delete();  // nothing to delete
  // Three requests for four calls, because the last Delete finds no row.
  EXPECT_EQ(writes(), (Entries{"DeleteRecord.php", "DeleteRecord.php", "DeleteRecord.php"}));
  EXPECT_EQ(query(kThreeSetups)->RecordCount(), 0);
}

TEST_F(RecordSet, UpdateOverTwoTablesSendsNothing) {
  const auto rs = query("SELECT Team.Name, Player.LastName FROM Team, Player WHERE Player.TeamID=Team.TeamID");
  ASSERT_GT(rs->RecordCount(), 0);
  rs->Edit();
  assign(rs, "LastName", Variant("x"));
  // Emptied so that the last entry checked below comes from the refused Update and not from the
  // query.
  log->clear();
  const auto raised = raisedBy([&] { rs->Update(); });
  const std::string text = "Update operation not supported for Queries over more than one table.";
  EXPECT_EQ(raised.number, zol::err::NotSupported);
  EXPECT_EQ(raised.description, text);
  EXPECT_EQ(raised.source, "ZolRecordSet");
  EXPECT_EQ(log->entries.back(), "stop 1 " + std::to_string(zol::err::NotSupported) + " " + text);
  EXPECT_TRUE(writes().empty());
  // The refusal leaves the edit cycle open and the assigned value in place, so the caller still
  // has to cancel it.
  EXPECT_EQ(rs->EditMode(), 1);
  EXPECT_EQ(value(rs, "LastName").toString(), "x");
}

// Runs an update, an insert and a delete against each kind of failure and checks that neither the
// record sets nor the server's rows change.
TEST_F(RecordSet, FailedWritesChangeNothing) {
  struct Row {
    const char* name;
    std::function<void()> prepare;
    int number;
  };
  const Row rows[] = {
      {"server error", [&] {
         zolserver::Fault f;
         f.kind = Kind::ErrorAnswer;
         f.text = "Duplicate entry";
         server().setFault(f);
       }, zol::err::ServerError},
      {"timeout", [&] {
         setFault(Kind::Silence);
         connection->TransferTimeout(100ms);
       }, zol::err::Timeout},
      {"cancel", [&] {
         setFault(Kind::Silence);
         // Cancels from within the transfer's own start event, so the request is already under way
         // when it is stopped.
         connection->StartDataTransfer.connect([&] { connection->Cancel(); });
       }, zol::err::Cancelled},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto rs = setups();
    rs->MoveToPos(2);
    rs->Edit();
    assign(rs, "Name", Variant("changed"));
    auto added = setups();
    added->AddNew();
    assign(added, "TeamID", Variant(7));
    assign(added, "SetupNo", Variant(9));
    auto deleted = setups();
    // The failure is switched on after the three record sets are loaded, as it would otherwise hit
    // their queries too.
    r.prepare();
    for (const auto& call : {std::function<void()>([&] { rs->Update(); }), std::function<void()>([&] { added->Update(); }),
                             std::function<void()>([&] { deleted->Delete(); })}) {
      const auto raised = raisedBy(call);
      EXPECT_EQ(raised.number, r.number);
      EXPECT_EQ(raised.source, "ZolRecordSet");
      EXPECT_FALSE(connection->IsBusy());
    }
    // Both edit cycles stay open with their assigned values, so the caller can call Update again
    // or cancel.
    EXPECT_EQ(state(rs), "2 mode 1 no 2");
    EXPECT_EQ(value(rs, "Name").toString(), "changed");
    EXPECT_EQ(state(added), "4 EOF mode 2 no 9");
    EXPECT_EQ(added->RecordCount(), 3);
    EXPECT_EQ(deleted->RecordCount(), 3);
    // Undoes what prepare did before the next query. A handler left connected would cancel that
    // query and the rows that follow.
    server().clearFault();
    connection->TransferTimeout(30s);
    connection->StartDataTransfer.disconnectAll();
    EXPECT_EQ(setups()->RecordCount(), 3);
  }
  // Fixes the number itself. The table compares with the constant and would not notice if its
  // value changed.
  EXPECT_EQ(raisedBy([] { rt::raise(zol::err::Cancelled, "", ""); }).number, rt::ObjectErrorBase + 2094);
}

// Moving is allowed while an edit is open, so Update can be called at EOF. It then fails for want
// of a row, before a request is sent.
TEST_F(RecordSet, UpdateWithoutACurrentRowSendsNothing) {
  const auto rs = setups();
  rs->Edit();
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_EQ(raisedBy([&] { rs->Update(); }).description, "Invalid record state");
  EXPECT_TRUE(writes().empty());
}

TEST_F(RecordSet, ValuesHoldingATagOfTheAnswersAreRefused) {
  // Every tag the answer's reader looks for, in the letter cases it accepts: stored, such a value would make
  // every later answer holding its row unreadable.
  struct Row {
    const char* value;
    const char* tag;  // as the refusal quotes it
  };
  // The refusal quotes the tag as the value spells it and stops before attributes, so <QueryResult
  // a="1"> is reported as <QueryResult.
  const Row rows[] = {
      {"a<ACK>b", "<ACK>"},
      {"</ACK>", "</ACK>"},
      {"<ERR>", "<ERR>"},
      {"x</ERR>", "</ERR>"},
      {"<QUERYRESULT>", "<QUERYRESULT>"},
      {"</QUERYRESULT>", "</QUERYRESULT>"},
      {"a<queryresult>", "<queryresult>"},
      {"<QueryResult a=\"1\">", "<QueryResult"},
      {"<QUERYSTRUCTURE>", "<QUERYSTRUCTURE>"},
      {"</QueryStructure>", "</QueryStructure>"},
      {"<QUERYDATA>", "<QUERYDATA>"},
      {"</querydata>", "</querydata>"},
      {"<INSERTRESULT>", "<INSERTRESULT>"},
      {"</InsertResult>", "</InsertResult>"},
      {"<FIELD>", "<FIELD>"},
      {"<field TYPE=\"long\">", "<field"},
      {"</Field>", "</Field>"},
      {"<DATAROW>", "<DATAROW>"},
      {"</DATAROW>", "</DATAROW>"},
      {"<VALUE>", "<VALUE>"},
      {"a</VALUE>b", "</VALUE>"},
  };
  const auto rs = setups();
  const auto added = setups();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    const std::string refusal =
        std::string("The value of field Description cannot be sent: it contains the tag ") + r.tag + ".";
    rs->Edit();
    assign(rs, "Description", Variant(r.value));
    added->AddNew();
    assign(added, "TeamID", Variant(7));
    assign(added, "SetupNo", Variant(9));
    assign(added, "Description", Variant(r.value));
    for (const auto& written : {rs, added}) {
      const auto raised = raisedBy([&] { written->Update(); });
      EXPECT_EQ(raised.number, rt::err::InvalidArgument);
      EXPECT_EQ(raised.description, refusal);
      // Both record sets are reused for the next value, and an AddNew still open would keep its
      // old assignments. The mode is tested first because CancelUpdate raises when no edit cycle
      // is open.
      if (written->EditMode() != 0) written->CancelUpdate();
    }
    EXPECT_TRUE(writes().empty());
  }
}

TEST_F(RecordSet, TagLookAlikesComeBackIntact) {
  // Near misses that must pass: other names such as <QUERY> and <QueryResults>, escaped brackets,
  // a space after the bracket, and <value> and <Ack>, whose tags count in capitals, while <field>
  // is refused in small letters too.
  const std::string lookAlikes = "<QUERY> &lt;QUERYRESULT&gt; <QueryResults> <value> <Ack> < ERR>";
  const auto rs = setups();
  rs->Edit();
  assign(rs, "Description", Variant(lookAlikes));
  rs->Update();
  const auto added = query(kNoSetups);
  added->AddNew();
  assign(added, "TeamID", Variant(8));
  assign(added, "SetupNo", Variant(1));
  assign(added, "Description", Variant(lookAlikes));
  added->Update();
  EXPECT_EQ(value(added, "Description").toString(), lookAlikes);
  EXPECT_EQ(writes(), (Entries{"UpdateRecord.php", "InsertRecord.php"}));
  // The edited row is row 1, which is also the current row of a new query. Reading it back shows
  // that the answer can still be parsed with this text in it.
  EXPECT_EQ(value(setups(), "Description").toString(), lookAlikes);
  EXPECT_EQ(value(query(kNoSetups), "Description").toString(), lookAlikes);
}

// The checks run in the Progress handler while another query is using the same connection, so rs
// is busy through no call of its own.
TEST_F(RecordSet, WhileTheConnectionIsBusy) {
  const auto rs = setups();
  bool checked = false;
  connection->Progress.connect([&] {
    // Progress can fire more than once in a transfer. The flag limits the checks to the first
    // time, and its test at the end proves that the handler ran.
    if (checked) return;
    checked = true;
    EXPECT_TRUE(rs->IsBusy());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->EditMode(), 0);
    EXPECT_EQ(rs->FindFirst("SetupNo=3"), 0);  // finds nothing: no busy test
    // A match would have to move the record set, and that is refused while busy. The search for
    // SetupNo=3 above matches no row, so it returns 0.
    EXPECT_EQ(raisedBy([&] { rs->FindFirst("SetupNo=2"); }).number, zol::err::Busy);
    EXPECT_EQ(raisedBy([&] { rs->MoveNext(); }).number, zol::err::Busy);
    EXPECT_EQ(raisedBy([&] { rs->AbsolutePosition(); }).number, zol::err::Busy);
    EXPECT_EQ(raisedBy([&] { rs->Edit(); }).description, "Object is still busy!");
  });
  ASSERT_TRUE(query(kThreeSetups));
  EXPECT_TRUE(checked);
  // Still on row 1: the calls refused during the transfer have not moved it.
  EXPECT_EQ(rs->AbsolutePosition(), 1);
}

}  // namespace
