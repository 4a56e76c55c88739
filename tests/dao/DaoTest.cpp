#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ErrorOf.h"
#include "OdbcDataSource.h"
#include "TempDir.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "runtime/Error.h"

namespace {

using dao::Database;
using dao::Recordset;
using testing_support::errorOf;
using testing_support::TempDir;

void fillSample(const std::string& path) {
  auto db = Database::createFile(path);
  db->Execute(
      "CREATE TABLE Pos (TeamID INTEGER NOT NULL, PosNo INTEGER NOT NULL, Name VARCHAR(50), X DOUBLE, "
      "PRIMARY KEY (TeamID, PosNo))");
  db->Execute(
      "CREATE TABLE Arena (ArenaID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(50) NOT NULL DEFAULT "
      "'Standard', Width INTEGER DEFAULT 70)");
  db->Execute("CREATE TABLE Loose (A INTEGER, B VARCHAR(10))");
  const char* insert = "INSERT INTO Pos (TeamID, PosNo, Name, X) VALUES (?, ?, ?, ?)";
  db->Execute(insert, {7, 1, "Keeper", 0.01});
  db->Execute(insert, {7, 2, rt::Null, 0.25});
  db->Execute(insert, {7, 3, "O'Brien", rt::Null});
  db->Execute(insert, {8, 1, "Other", 0.5});
  db->Execute("INSERT INTO Loose (A, B) VALUES (1, 'x')");
}

// Every behaviour below holds for a database file and for the same file reached as an ODBC data source.
struct Backend {
  std::string name;
  std::function<std::shared_ptr<Database>(const TempDir&, const std::string& file)> open;
};

void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

class DaoBackend : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().name == "odbc" && testing_support::OdbcDataSource::driverPath().empty())
      GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    fillSample(file_);
    db_ = GetParam().open(dir_, file_);
  }
  std::unique_ptr<Recordset> open(const std::string& sql, const dao::Params& p = {}, int type = dao::dbOpenDynaset,
                                  int options = 0) {
    return db_->OpenRecordset(sql, p, type, options);
  }
  // What a fresh connection sees (so only committed work counts).
  std::string namesOfTeam(int team) {
    auto other = GetParam().open(dir_, file_);
    auto rs = other->OpenRecordset("SELECT PosNo, Name FROM Pos WHERE TeamID = ? ORDER BY PosNo", {team});
    std::string out;
    for (; !rs->Eof(); rs->MoveNext()) {
      const rt::Variant name = rs->Fields("Name").Value();
      out += std::to_string(rs->Fields(0).Value().toInt32()) + ":" + (name.isNull() ? "Null" : name.toString()) + " ";
    }
    return out;
  }

  TempDir dir_;
  std::string file_ = dir_.file("local.db");
  std::shared_ptr<Database> db_;
};

TEST_P(DaoBackend, WalksRowsAndReadsFieldsByNameAndNumber) {
  auto rs = open("SELECT * FROM Pos WHERE TeamID=? ORDER BY PosNo", {7});
  EXPECT_EQ(rs->Name(), "SELECT * FROM Pos WHERE TeamID=? ORDER BY PosNo");
  ASSERT_EQ(rs->FieldCount(), 4);
  EXPECT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Fields("posno").Value().toInt32(), 1);
  EXPECT_EQ(rs->Fields(2).Value().toString(), "Keeper");
  EXPECT_EQ(rs->Fields(2).Name(), "Name");
  EXPECT_DOUBLE_EQ(rs->Fields("X").Value().toDouble(), 0.01);
  rs->MoveNext();
  EXPECT_TRUE(rs->Fields("Name").Value().isNull());
  EXPECT_EQ(errorOf([&] { rs->Fields("Name").Value().toString(); }), rt::err::InvalidUseOfNull);
  rs->MoveNext();
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
  EXPECT_EQ(errorOf([&] { rs->Fields("Name").Value(); }), dao::err::NoCurrentRecord);
  EXPECT_EQ(errorOf([&] { rs->Fields("Missing"); }), dao::err::ItemNotFound);
  EXPECT_EQ(errorOf([&] { rs->Fields(4); }), dao::err::ItemNotFound);
  EXPECT_EQ(errorOf([&] { rs->Fields(-1); }), dao::err::ItemNotFound);
  rs->MoveLast();
  EXPECT_EQ(rs->Fields("PosNo").Value().toInt32(), 3);
  rs->MovePrevious();
  EXPECT_EQ(rs->Fields("PosNo").Value().toInt32(), 2);
  rs->MoveFirst();
  EXPECT_EQ(rs->Fields("PosNo").Value().toInt32(), 1);
  rs->Close();
  EXPECT_EQ(errorOf([&] { rs->Eof(); }), dao::err::ObjectClosed);
}

TEST_P(DaoBackend, EmptyResultIsAtBothEnds) {
  auto rs = open("SELECT * FROM Pos WHERE TeamID=?", {99});
  EXPECT_TRUE(rs->Eof());
  EXPECT_TRUE(rs->Bof());
  EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), dao::err::NoCurrentRecord);
  EXPECT_EQ(errorOf([&] { rs->Edit(); }), dao::err::NoCurrentRecord);
}

TEST_P(DaoBackend, AggregateOverNoRowsGivesOneNullRow) {
  auto rs = open("SELECT MIN(PosNo) FROM Pos WHERE TeamID=?;", {99}, dao::dbOpenForwardOnly);
  ASSERT_FALSE(rs->Eof());
  EXPECT_TRUE(rs->Fields(0).Value().isNull());
  auto some = open("SELECT MAX(PosNo) FROM Pos WHERE TeamID=?", {7});
  EXPECT_EQ(some->Fields(0).Value().toInt32(), 3);
}

TEST_P(DaoBackend, ReadOnlyKindsRefuseChangesAndForwardOnlyRefusesMovesBack) {
  struct Row {
    const char* name;
    int type;
    int options;
    bool scrollable;
  };
  const Row rows[] = {{"forward-only type", dao::dbOpenForwardOnly, 0, false},
                      {"snapshot", dao::dbOpenSnapshot, 0, true},
                      {"forward-only snapshot", dao::dbOpenSnapshot, dao::dbForwardOnly, false},
                      {"read-only dynaset", dao::dbOpenDynaset, dao::dbReadOnly, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto rs = open("SELECT * FROM Pos", {}, row.type, row.options);
    EXPECT_FALSE(rs->Updatable());
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), dao::err::ReadOnly);
    EXPECT_EQ(errorOf([&] { rs->AddNew(); }), dao::err::ReadOnly);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), dao::err::ReadOnly);
    const int expected = row.scrollable ? 0 : dao::err::NotSupported;
    EXPECT_EQ(errorOf([&] { rs->FindFirst("PosNo=2"); }), expected);
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), expected);
    EXPECT_EQ(errorOf([&] { rs->MoveLast(); }), expected);
  }
  EXPECT_EQ(errorOf([&] { open("SELECT * FROM Pos", {}, 3); }), dao::err::InvalidArgument);
}

TEST_P(DaoBackend, FindFirstTakesTheCriteriaFormsThePartsUse) {
  auto rs = open("SELECT * FROM Pos ORDER BY TeamID, PosNo");
  struct Row {
    const char* criteria;
    bool found;
    const char* name;  // Name of the row found
  };
  const Row rows[] = {{"PosNo = 3", true, "O'Brien"},    {"PosNo=2", true, ""},
                      {"TeamID=8", true, "Other"},      {" [PosNo]=1 ", true, "Keeper"},
                      {"Name='o''brien'", true, "O'Brien"}, {"X=0.5", true, "Other"},
                      {"PosNo=3.0", true, "O'Brien"},   {"PosNo=4", false, nullptr},
                      {"Name='Keeper '", false, nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.criteria);
    rs->MoveFirst();
    rs->MoveNext();  // stand on the second row, where a failed find must leave it
    rs->FindFirst(row.criteria);
    EXPECT_EQ(rs->NoMatch(), !row.found);
    if (row.found) {
      const rt::Variant name = rs->Fields("Name").Value();
      EXPECT_EQ(name.isNull() ? "" : name.toString(), row.name);
    } else {
      EXPECT_EQ(rs->Fields("PosNo").Value().toInt32(), 2);
    }
  }
  const char* broken[] = {"PosNo", "PosNo =", "= 3", "PosNo = 3 AND TeamID = 7", "Name = 'open", "PosNo = x",
                          "PosNo < 3", "[] = 1", ""};
  for (const char* criteria : broken) {
    SCOPED_TRACE(criteria);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(criteria); }), dao::err::ExpressionSyntax);
  }
  EXPECT_EQ(errorOf([&] { rs->FindFirst("Nope=1"); }), dao::err::UnknownFieldName);
}

TEST_P(DaoBackend, EditUpdatesTheRowWithBoundValues) {
  auto rs = open("SELECT * FROM Pos WHERE TeamID = 7 ORDER BY PosNo");
  EXPECT_EQ(errorOf([&] { rs->Fields("Name").Value("x"); }), dao::err::UpdateWithoutEdit);
  EXPECT_EQ(errorOf([&] { rs->Update(); }), dao::err::UpdateWithoutEdit);
  rs->Edit();
  const std::string hostile = "Max'; DROP TABLE Pos; --\xC3\xA4";
  rs->Fields("Name").Value(hostile);
  EXPECT_EQ(rs->Fields("Name").Value().toString(), hostile);  // the edit buffer shows
  rs->Update();
  EXPECT_EQ(rs->Fields("Name").Value().toString(), hostile);
  rs->MoveNext();
  rs->Edit();
  rs->Fields("Name").Value("Moved away");
  rs->MoveNext();  // abandons the edit
  rs->MovePrevious();
  EXPECT_TRUE(rs->Fields("Name").Value().isNull());
  rs->Edit();
  rs->Fields("PosNo").Value(12);  // the key itself may change
  rs->Update();
  EXPECT_EQ(namesOfTeam(7), "1:" + hostile + " 3:O'Brien 12:Null ");
}

TEST_P(DaoBackend, AddNewAppendsAndReadsBackWhatTheEngineFilledIn) {
  auto rs = open("SELECT * FROM Arena");
  EXPECT_TRUE(rs->Eof());
  rs->AddNew();
  rs->Fields("Width").Value(68);
  rs->Update();
  EXPECT_TRUE(rs->Eof());  // the current row stays where it was
  if (!db_->isOdbc()) {  // a data source does not tell the number it gave the row
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Name").Value().toString(), "Standard");
    EXPECT_EQ(rs->Fields("Width").Value().toInt32(), 68);
    EXPECT_EQ(rs->Fields("ArenaID").Value().toInt32(), 1);
  }
  auto arenas = open("SELECT * FROM Arena", {}, dao::dbOpenSnapshot);
  EXPECT_EQ(arenas->Fields("Name").Value().toString(), "Standard");

  auto pos = open("SELECT * FROM Pos WHERE TeamID=7");
  pos->AddNew();
  pos->Fields("TeamID").Value(7);
  pos->Fields("PosNo").Value(4);
  pos->Fields("Name").Value(rt::Variant());  // Empty is stored as Null
  pos->Update();
  EXPECT_EQ(pos->Fields("PosNo").Value().toInt32(), 1);
  pos->FindFirst("PosNo=4");
  ASSERT_FALSE(pos->NoMatch());
  EXPECT_TRUE(pos->Fields("Name").Value().isNull());
  EXPECT_EQ(namesOfTeam(7), "1:Keeper 2:Null 3:O'Brien 4:Null ");
}

TEST_P(DaoBackend, DeleteRemovesTheRowAndLeavesAGap) {
  auto rs = open("SELECT * FROM Pos WHERE TeamID=7 ORDER BY PosNo");
  rs->MoveNext();
  rs->Delete();
  EXPECT_EQ(errorOf([&] { rs->Fields("Name").Value(); }), dao::err::RecordDeleted);
  EXPECT_EQ(errorOf([&] { rs->Edit(); }), dao::err::RecordDeleted);
  rs->MoveNext();
  EXPECT_EQ(rs->Fields("PosNo").Value().toInt32(), 3);
  rs->MovePrevious();
  EXPECT_EQ(rs->Fields("PosNo").Value().toInt32(), 1);
  rs->FindFirst("PosNo=2");
  EXPECT_TRUE(rs->NoMatch());
  EXPECT_EQ(namesOfTeam(7), "1:Keeper 3:O'Brien ");
}

TEST_P(DaoBackend, RowsWithoutKeyOrFromSeveralTablesCannotBeChanged) {
  auto loose = open("SELECT * FROM Loose");
  EXPECT_TRUE(loose->Updatable());
  EXPECT_EQ(errorOf([&] { loose->Edit(); }), dao::err::ReadOnly);
  loose->AddNew();
  loose->Fields("A").Value(2);
  loose->Update();
  auto noKey = open("SELECT TeamID, Name FROM Pos");
  EXPECT_EQ(errorOf([&] { noKey->Edit(); }), dao::err::ReadOnly);
  auto joined = open("SELECT * FROM Pos, Loose");
  EXPECT_FALSE(joined->Updatable());
  auto joinedToo = open("SELECT * FROM Pos p JOIN Loose l ON p.PosNo = l.A");
  EXPECT_FALSE(joinedToo->Updatable());
}

TEST_P(DaoBackend, TransactionsCommitRollBackAndNest) {
  EXPECT_EQ(errorOf([&] { db_->CommitTrans(); }), dao::err::NoTransaction);
  EXPECT_EQ(errorOf([&] { db_->Rollback(); }), dao::err::NoTransaction);

  db_->BeginTrans();
  db_->Execute("DELETE FROM Pos WHERE TeamID = ?", {7});
  db_->Rollback();
  EXPECT_EQ(namesOfTeam(7), "1:Keeper 2:Null 3:O'Brien ");

  db_->BeginTrans();
  db_->Execute("DELETE FROM Pos WHERE TeamID = ? AND PosNo = ?", {7, 1});
  db_->BeginTrans();
  auto rs = open("SELECT * FROM Pos WHERE TeamID=7");
  rs->Edit();
  rs->Fields("Name").Value("inner");
  rs->Update();
  db_->Rollback();  // undoes only the inner edit
  EXPECT_EQ(db_->transactionLevel(), 1);
  db_->BeginTrans();
  db_->Execute("DELETE FROM Pos WHERE TeamID = ? AND PosNo = ?", {7, 3});
  db_->CommitTrans();
  db_->CommitTrans();
  EXPECT_EQ(db_->transactionLevel(), 0);
  EXPECT_EQ(namesOfTeam(7), "2:Null ");
}

TEST_P(DaoBackend, CloseRollsBackAndEndsTheDatabase) {
  db_->BeginTrans();
  db_->Execute("DELETE FROM Pos");
  auto rs = open("SELECT * FROM Pos");  // opened inside: sees no rows
  db_->Close();
  EXPECT_EQ(namesOfTeam(7), "1:Keeper 2:Null 3:O'Brien ");
  EXPECT_EQ(errorOf([&] { db_->Execute("DELETE FROM Pos"); }), dao::err::ObjectClosed);
  EXPECT_EQ(errorOf([&] { rs->AddNew(), rs->Update(); }), dao::err::ObjectClosed);
}

TEST_P(DaoBackend, RefusedStatementsReportTheDriversMessage) {
  const int expected = db_->isOdbc() ? dao::err::OdbcCallFailed : dao::err::EngineFailure;
  try {
    db_->Execute("DELETE FROM NoSuchTable");
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), expected);
    EXPECT_NE(e.description().find("NoSuchTable"), std::string::npos) << e.description();
  }
  auto rs = open("SELECT * FROM Pos WHERE TeamID=7");
  rs->AddNew();
  rs->Fields("TeamID").Value(7);
  rs->Fields("PosNo").Value(1);  // the key exists already
  EXPECT_EQ(errorOf([&] { rs->Update(); }), expected);
  rs->Fields("PosNo").Value(9);  // still editing after the failure: the repaired row goes in
  rs->Update();
  EXPECT_EQ(namesOfTeam(7), "1:Keeper 2:Null 3:O'Brien 9:Null ");
}

const Backend kBackends[] = {
    {"file", [](const TempDir&, const std::string& file) { return Database::openFile(file); }},
    {"odbc", [](const TempDir& dir, const std::string& file) {
       testing_support::OdbcDataSource source(dir.path(), "FvLocal", file);
       return Database::openOdbc(source.name(), "DSN=FvLocal;");
     }}};

INSTANTIATE_TEST_SUITE_P(Local, DaoBackend, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return info.param.name; });

TEST(DaoFile, OpeningRefusesWhatIsNoDatabase) {
  TempDir dir;
  EXPECT_EQ(errorOf([&] { Database::openFile(dir.file("missing.db")); }), dao::err::FileNotFound);
  EXPECT_EQ(errorOf([&] { Database::openFile(dir.path().string()); }), dao::err::FileNotFound);
  testing_support::writeBytes(dir.file("text.db"), "this is not a database, only some text of some length\n");
  EXPECT_EQ(errorOf([&] { Database::openFile(dir.file("text.db")); }), dao::err::UnrecognizedFormat);
  EXPECT_EQ(errorOf([&] { Database::createFile(dir.file("text.db")); }), dao::err::AlreadyExists);
  EXPECT_EQ(errorOf([&] { Database::openOdbc("NoSuchSource"); }), dao::err::OdbcCallFailed);
}

TEST(DaoFile, CommitsAreWrittenThroughToTheDisk) {
  TempDir dir;
  auto db = Database::createFile(dir.file("new.db"));
  auto rs = db->OpenRecordset("PRAGMA synchronous", {}, dao::dbOpenSnapshot);
  EXPECT_EQ(rs->Fields(0).Value().toInt32(), 2);  // FULL
  EXPECT_EQ(Database::openFile(dir.file("new.db"))->Name(), dir.file("new.db"));
}

}  // namespace
