// The tactical setup's stored rows in the remote database, against zolserver with its demo data.

#include <memory>

#include "ClassTacticalSetup.h"
#include "ErrorOf.h"
#include "ScopedEnv.h"
#include "TacticsTestSupport.h"
#include "ZolFixture.h"
#include "dao/Database.h"

namespace {

using tactics_test::errorText;
using tactics_test::initDistinct;
using tactics_test::pointOf;

// Two separate numbers let a caller tell a server that stayed silent from a query that was
// cancelled by the program.
constexpr std::int32_t kTimeout = rt::ObjectErrorBase + 2093;
constexpr std::int32_t kCancelled = rt::ObjectErrorBase + 2094;

using TacticalSetupZol = testing_support::ZolFixture;
using tactics_test::describe;

TEST_F(TacticalSetupZol, LoadsTheStoredRowAndBothSidesInPositionOrder) {
  ClassTacticalSetup setup;
  setup.LoadFromDB(7, 1, db);
  EXPECT_EQ(setup.SetupNo(), 1);
  EXPECT_EQ(setup.Name(), "4-4-2 Grundordnung");
  EXPECT_EQ(setup.Description(), "Ausgewogen mit zwei Spitzen; die Außen rücken bei Ballbesitz weit auf.");
  EXPECT_EQ(setup.MaxShootingDistance(), 25);
  EXPECT_EQ(setup.MaxPassLength(), 35);
  EXPECT_EQ(setup.KickOffPlayerIndex(0), 10);
  EXPECT_EQ(setup.KickOffPlayerIndex(1), 11);
  EXPECT_EQ(setup.CornerPlayerIndex(0), 6);
  EXPECT_EQ(setup.CornerPlayerIndex(1), 9);
  EXPECT_EQ(setup.AllowedPlayers(), 11);
  EXPECT_FALSE(setup.Changed());
  for (const auto* side : {setup.OffCoords().get(), setup.DefCoords().get()}) {
    ASSERT_EQ(side->count(), 11);
    for (int i = 1; i <= 11; ++i) {
      // The keys must run 1, 2, 3 up to 11. Sorted as text, "10" and "11" would come before "2".
      EXPECT_EQ(side->keyAt(i), std::to_string(i));
      EXPECT_EQ(side->item(i).count(), 35);
      for (const auto& p : side->item(i)) EXPECT_EQ(p->Z(), 0);
    }
  }
  // The samples take the first position in the first cell and the last position in the last cell,
  // where a shift in reading the columns would show.
  EXPECT_DOUBLE_EQ(pointOf(setup, true, 1, "0#0").x(), 0.02);
  EXPECT_DOUBLE_EQ(pointOf(setup, true, 1, "0#0").y(), 0.42);
  EXPECT_DOUBLE_EQ(pointOf(setup, true, 11, "6#4").x(), 0.9129);
  EXPECT_DOUBLE_EQ(pointOf(setup, true, 11, "6#4").y(), 0.72);
  EXPECT_DOUBLE_EQ(pointOf(setup, false, 11, "6#4").x(), 0.7496);
  EXPECT_DOUBLE_EQ(pointOf(setup, false, 11, "6#4").y(), 0.744);

  // A Null description arrives as the empty text.
  setup.LoadFromDB(7, 4, db);
  EXPECT_EQ(setup.Name(), "5-3-2 Defensiv");
  // The same object still held setup 1's description before this load, so the empty text proves
  // that the Null replaced it rather than being passed over.
  EXPECT_EQ(setup.Description(), "");
}

TEST_F(TacticalSetupZol, AStoredDistanceOfZeroLoadsAsTwenty) {
  setColumn("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=2", "MaxShotDist", 0);
  ClassTacticalSetup setup;
  setup.LoadFromDB(7, 2, db);
  // Only the zero is replaced; the pass length keeps its stored 40. The replacement does not count
  // as an edit, so the flag stays false.
  EXPECT_EQ(setup.MaxShootingDistance(), 20);
  EXPECT_EQ(setup.MaxPassLength(), 40);
  EXPECT_FALSE(setup.Changed());
}

TEST_F(TacticalSetupZol, MissingRowsAreRefusedWithTheSetupNamed) {
  // Team 8's setup 1 gets a TeamSetup row, then offensive rows, each step lacking what comes next.
  const auto row = query("SELECT * FROM TeamSetup WHERE TeamID=8");
  row.AddNew();
  row.Fields().Item("TeamID").Value(8);
  row.Fields().Item("SetupNo").Value(1);
  row.Fields().Item("Name").Value("Halbfertig");
  row.Update();
  ClassTacticalSetup source;
  initDistinct(source);
  const auto off = query("SELECT * FROM SetupOffPosition WHERE TeamID=8");

  struct Row {
    const char* name;
    std::int32_t team, setupNo;
    // Runs just before the load and adds the rows for that case. The additions stay in the
    // database, so the order of the cases matters.
    std::function<void()> before;
    const char* error;
  };
  const Row rows[] = {
      {"no TeamSetup row", 7, 3, [] {},
       "2001 ClassTacticalSetup.LoadFromZolRec(): TeamID=7, SetupNo=3 does not exist in the database!"},
      {"no offensive rows", 8, 1, [] {},
       "2001 ClassTacticalSetup.LoadFromZolRec(): TeamID=8, SetupNo=1 has no offensive positions defined in the "
       "database!"},
      {"no defensive rows", 8, 1,
       [&] {
         // One offensive row for position 1 is enough to get past the offensive check, so the load
         // goes on to fail at the defensive side.
         off.AddNew();
         off.Fields().Item("TeamID").Value(8);
         off.Fields().Item("SetupNo").Value(1);
         off.Fields().Item("PosNo").Value(1);
         off.Update();
       },
       "2001 ClassTacticalSetup.LoadFromZolRec(): TeamID=8, SetupNo=1 has no defensive positions defined in the "
       "database!"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.before();
    ClassTacticalSetup setup;
    EXPECT_EQ(errorText([&] { setup.LoadFromDB(r.team, r.setupNo, db); }), r.error);
  }
}

TEST_F(TacticalSetupZol, TheDatabaseKindChoosesTheRoad) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  // The new name raises the changed flag and differs from anything stored, so the checks below can
  // tell whether a call cleared the flag or replaced the content.
  setup.Name("Geändert");
  const std::string before = describe(setup);

  // The three kinds that are refused: a database of another type, a connection that was only
  // default-constructed, and a null pointer to a local database.
  const tactics::DatabaseKind others[] = {tactics::OtherDatabase{}, zol::clsZolConnection{},
                                          std::shared_ptr<dao::Database>{}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.index());
    EXPECT_EQ(errorText([&] { setup.LoadFromDB(7, 1, other); }),
              "2009 ClassTacticalSetup.LoadFromDB(): The type of the specified database is not supported!");
    EXPECT_EQ(errorText([&] { setup.SaveToDB(7, other); }),
              "2009 ClassTacticalSetup.SaveToDB(): The type of the specified database is not supported!");
    EXPECT_TRUE(setup.Changed());
  }
  // The refusal comes before any traffic, for loading as well as saving.
  EXPECT_EQ(requests(), 0u);

  // A local database is neither read nor written: a save there reports nothing as saved.
  testing_support::TempDir dir;
  const tactics::DatabaseKind local = dao::Database::createFile(dir.file("local.sqlite"));
  setup.SaveToDB(7, local);
  EXPECT_TRUE(setup.Changed());
  setup.LoadFromDB(7, 1, local);
  // The load clears the flag although it fetched nothing; the description compared next still
  // contains the edited name.
  EXPECT_FALSE(setup.Changed());
  EXPECT_EQ(describe(setup), before);
  EXPECT_EQ(requests(), 0u);
}

TEST_F(TacticalSetupZol, ANewSetupTakesTheSmallestFreeNumber) {
  struct Row {
    const char* name;
    std::int32_t team, expected;
  };
  // Team 7 stores 1, 2 and 4, team 8 none; each row saves after the rows before it.
  const Row rows[] = {{"gap in 1, 2, 4", 7, 3}, {"after 1, 2, 3, 4", 7, 5}, {"none stored", 8, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassTacticalSetup setup;
    initDistinct(setup);
    // Only a setup without a number of its own gets a free one, so the case depends on starting at
    // -1.
    ASSERT_EQ(setup.SetupNo(), -1);
    // Drops the requests of earlier cases, so that the counts below belong to this save alone.
    server().clearReceivedRequests();
    setup.SaveToDB(r.team, db);
    // With 1, 2 and 4 stored the gap gives 3. That save fills the gap, so the next one for team 7
    // gets 5.
    EXPECT_EQ(setup.SetupNo(), r.expected);
    const auto all = scripts();
    // 1 + 11 + 11 = 23 inserts, one request per row.
    EXPECT_EQ(count(all, "InsertRecord.php"), 23u) << "the setup row and 11 rows on either side";
    EXPECT_EQ(count(all, "UpdateRecord.php"), 0u);
    const std::string key = " WHERE TeamID=" + std::to_string(r.team) + " AND SetupNo=" + std::to_string(r.expected);
    EXPECT_EQ(value("SELECT COUNT(*) AS n FROM SetupOffPosition" + key, "n"), "11");
    EXPECT_EQ(value("SELECT COUNT(*) AS n FROM SetupDefPosition" + key, "n"), "11");
    EXPECT_EQ(value("SELECT * FROM TeamSetup" + key, "Name"), "Test");
  }
}

TEST_F(TacticalSetupZol, ANumberWhoseRowIsGoneKeepsItAndFindsTheLeftPositionRows) {
  ClassTacticalSetup setup;
  setup.LoadFromDB(7, 4, db);
  // Only the setup row goes; its 22 position rows stay behind under number 4.
  deleteRows("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=4");
  setup.Name("Wieder da");
  server().clearReceivedRequests();
  setup.SaveToDB(7, db);
  // Number 3 is free for team 7, yet the setup keeps the 4 it was loaded with. The search for a
  // free number is for setups that have none.
  EXPECT_EQ(setup.SetupNo(), 4);
  const auto all = scripts();
  EXPECT_EQ(count(all, "InsertRecord.php"), 1u);
  EXPECT_EQ(count(all, "UpdateRecord.php"), 22u);
  EXPECT_EQ(value("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=4", "Name"), "Wieder da");
  // The test never sets this column and the row holding it was deleted, so the value must have
  // been kept by the loaded setup and written into the new row.
  EXPECT_EQ(value("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=4", "Efficiency"), "0.75") << "carried back";
}

TEST_F(TacticalSetupZol, ASavedSetupLoadsEqual) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  // Quotes, an apostrophe, a backslash and a non-ASCII dash have to come back unchanged, as do the
  // line break and the SQL text in the description.
  setup.Name("Pressing \"hoch\" – O'Neill\\");
  setup.Description("Zeile 1\nZeile 2; DROP TABLE Team; --");
  setup.MaxShootingDistance(31);
  setup.MaxPassLength(0);
  setup.KickOffPlayerIndex(0, 9);
  setup.CornerPlayerIndex(1, 2);
  setup.SaveToDB(8, db);
  EXPECT_FALSE(setup.Changed());

  ClassTacticalSetup loaded;
  loaded.LoadFromDB(8, setup.SetupNo(), db);
  // Brings the saved object in line with what a load returns, since the comparison covers the pass
  // length too. It comes after the save, so the database still holds the 0.
  setup.MaxPassLength(20);  // a stored 0 loads as 20
  EXPECT_EQ(describe(loaded), describe(setup));
  EXPECT_EQ(loaded.SetupNo(), 1);
  // The Team table is still there with its content, so the statement inside the description was
  // stored as text and not run.
  EXPECT_EQ(value("SELECT * FROM Team WHERE TeamID=7", "Name"), "FC Beispiel");
}

TEST_F(TacticalSetupZol, AMissingPositionRowIsInsertedTheOthersUpdated) {
  ClassTacticalSetup setup;
  setup.LoadFromDB(7, 1, db);
  // Removes one position row after the load, so the object knows 11 offensive positions while the
  // database has 10.
  deleteRows("SELECT * FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=1 AND PosNo=7");
  double x = 0.5, y = 0.5;
  // The ball at 0.5, 0.5 selects cell 3#2 (3.5 and 2.5 rounded down), which is the cell read back
  // at the end.
  setup.SetPlayerPosition(7, ClassCoordinates(0.61, 0.33, 0), x, y, true);
  server().clearReceivedRequests();
  setup.SaveToDB(7, db);
  const auto all = scripts();
  // The save decides row by row: position 7 is inserted because its row is gone, and the rest are
  // updated.
  EXPECT_EQ(count(all, "InsertRecord.php"), 1u);
  EXPECT_EQ(count(all, "UpdateRecord.php"), 22u) << "the setup row, 10 offensive and 11 defensive rows";

  ClassTacticalSetup loaded;
  loaded.LoadFromDB(7, 1, db);
  EXPECT_EQ(describe(loaded), describe(setup));
  EXPECT_DOUBLE_EQ(pointOf(loaded, true, 7, "3#2").x(), 0.61);
}

TEST_F(TacticalSetupZol, AQueryWithoutAnswerRaisesTheTimeoutOrTheCancel) {
  zolserver::Fault endless;
  endless.kind = zolserver::Fault::Kind::Endless;
  server().setFault(endless);
  // The cancel comes from inside the progress event, while the load is still waiting for its
  // answer. The error must then name the cancel and not the timeout.
  db.Events().Progress.connect([this] { db.Cancel(); });
  ClassTacticalSetup setup;
  const rt::Error cancelled = testing_support::errorFrom([&] { setup.LoadFromDB(7, 1, db); });
  EXPECT_EQ(cancelled.number(), kCancelled);
  EXPECT_EQ(cancelled.source(), "ZolRecordSet");
  EXPECT_EQ(cancelled.description(), "The query was cancelled before the server answered.");
  // The second connection has to log in, which needs a server that answers again.
  server().clearFault();

  // Long enough for the login's password hashing on a loaded machine, short enough for the silence.
  const testing_support::ScopedEnv shortWait{"FV_ZOL_TIMEOUT_MS", "1000"};
  const auto timed = zol::clsZolConnection::Create();
  ASSERT_TRUE(timed.SetConnection(url(), "demo", "demo"));
  zolserver::Fault silence;
  silence.kind = zolserver::Fault::Kind::Silence;
  // Set only after the login has succeeded, so the silence hits the load and the save rather than
  // the connection attempt.
  server().setFault(silence);
  const rt::Error timedOut = testing_support::errorFrom([&] { setup.LoadFromDB(7, 1, timed); });
  EXPECT_EQ(timedOut.number(), kTimeout);
  EXPECT_EQ(timedOut.description(), "Connection timeout. Please try again.");
  // Saving runs into the same silence and must report it as an error instead of returning as if
  // the rows had been stored.
  EXPECT_EQ(testing_support::errorFrom([&] { setup.SaveToDB(7, timed); }).number(), kTimeout);
  EXPECT_TRUE(setup.Changed()) << "a save that sent nothing saved nothing";
}

}  // namespace
