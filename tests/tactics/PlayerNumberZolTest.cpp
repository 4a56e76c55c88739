// A shirt-number change of the squad setup written to the remote database (and a local one beside it), against
// zolserver with its demo data: team 7's setup 1 seats 701..711 (numbers 1, 2, 4, 5, 3, 7, 6, 8, 11, 9, 10), the
// bench 712..716 wears 12, 14, 15, 17, 19.

#include <functional>
#include <map>

#include "ClassSquadSetup.h"
#include "LocalSchema.h"
#include "TacticsTestSupport.h"
#include "ZolFixture.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace {

using tactics_test::errorText;
using Numbers = std::map<std::string, int>;
using Strings = std::vector<std::string>;

constexpr std::int32_t kServerError = rt::ObjectErrorBase + 2008;

class PlayerNumberZol : public testing_support::ZolFixture {
 public:
  void SetUp() override {
    ZolFixture::SetUp();
    squad.LoadFromZolRec(db, 7, 1);
    before = inMemory();
  }

  std::shared_ptr<ClassPlayerFile> player(const std::string& id) const {
    return squad.Players().contains(id) ? squad.Players().item(id) : squad.Substitutes().item(id);
  }
  Numbers inMemory() const {
    Numbers out;
    for (const auto* collection : {&squad.Players(), &squad.Substitutes()})
      for (const auto& p : *collection) out[p->PlayerID()] = p->PlayerNumber();
    return out;
  }
  Numbers onServer() {
    Numbers out;
    const auto rs = query("SELECT PlayerID, ShirtNumber FROM Player WHERE TeamID=7");
    for (bool on = !rs.Eof(); on; on = rs.MoveNext())
      out[rs.Fields().Item("PlayerID").Value().toString()] = rs.Fields().Item("ShirtNumber").Value().toInt32();
    return out;
  }
  // The numbers of the load with some changed.
  Numbers beforeWith(const Numbers& changes) const {
    Numbers out = before;
    for (const auto& [id, number] : changes) out[id] = number;
    return out;
  }
  // Every column of the player's row but the shirt number, as text.
  std::string rowWithoutNumber(const std::string& id) {
    const auto rs = query("SELECT * FROM Player WHERE PlayerID=" + id);
    std::string out;
    for (const zol::clsField& f : rs.Fields().Items())
      if (f.Name() != "ShirtNumber") out += f.Name() + "=" + f.Value().toString() + "|";
    return out;
  }
  void change(const std::string& id, std::int16_t number, const tactics::DatabaseKind& local = {}) {
    squad.changePlayerNumber(player(id), number, db, local);
  }

  ClassSquadSetup squad;
  Numbers before;
};

struct Swap {
  const char* name;
  std::function<void(PlayerNumberZol&)> before;  // on the loaded squad, before the change
  const char* id;
  std::int16_t number;
  Numbers changes;
  Strings scripts;
};

void PrintTo(const Swap& s, std::ostream* os) { *os << s.name; }

class NumberSwap : public PlayerNumberZol, public ::testing::WithParamInterface<Swap> {};

TEST_P(NumberSwap, TheNumberGoesToThePlayerAndItsHolderTakesHisOld) {
  const Swap& r = GetParam();
  r.before(*this);
  server().clearReceivedRequests();
  change(r.id, r.number);
  EXPECT_EQ(scripts(), r.scripts);
  EXPECT_EQ(inMemory(), beforeWith(r.changes));
  EXPECT_EQ(onServer(), beforeWith(r.changes));
  EXPECT_FALSE(squad.Changed());
}

const Strings one{"ExecuteQuery.php", "UpdateRecord.php"};
const Strings two{"ExecuteQuery.php", "UpdateRecord.php", "ExecuteQuery.php", "UpdateRecord.php"};
const auto asLoaded = [](PlayerNumberZol&) {};
auto wears(const char* id, std::int16_t number) {
  return [=](PlayerNumberZol& t) {
    t.setColumn(std::string("SELECT * FROM Player WHERE PlayerID=") + id, "ShirtNumber", number);
    t.player(id)->PlayerNumber(number);
    t.before[id] = number;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Remote, NumberSwap,
    ::testing::Values(Swap{"AFreeNumber", asLoaded, "712", 20, {{"712", 20}}, one},
                      Swap{"APositionPlayersNumberFromTheBench", asLoaded, "713", 2, {{"713", 2}, {"702", 14}}, two},
                      Swap{"HisOwnNumberIsWrittenAllTheSame", asLoaded, "702", 2, {}, one},
                      Swap{"APlayerWithoutANumberGivesTheHolder0", wears("716", 0), "716", 1,
                           {{"716", 1}, {"701", 0}}, two},
                      Swap{"OfTwoPlayersWithTheNumberThePositionPlayerSwaps", wears("713", 2), "716", 2,
                           {{"716", 2}, {"702", 19}}, two}),
    [](const ::testing::TestParamInfo<Swap>& info) { return std::string(info.param.name); });

TEST_F(PlayerNumberZol, OnlyTheNumberIsWrittenAndARestoreKeepsIt) {
  const auto backup = squad.GetSetupBackup();
  // The game changes the rows after the load.
  setColumn("SELECT * FROM Player WHERE PlayerID=702", "Freshness", 0.125);
  setColumn("SELECT * FROM Player WHERE PlayerID=713", "Freshness", 0.375);
  const std::string row702 = rowWithoutNumber("702");
  const std::string row713 = rowWithoutNumber("713");

  change("702", 14);
  EXPECT_EQ(rowWithoutNumber("702"), row702);
  EXPECT_EQ(rowWithoutNumber("713"), row713);
  EXPECT_EQ(value("SELECT * FROM Player WHERE PlayerID=713", "Freshness"), "0.375");
  EXPECT_EQ(onServer(), beforeWith({{"702", 14}, {"713", 2}}));

  squad.MoveSubstituteToPlayer(713, 3);
  squad.RestoreSetup(backup);
  EXPECT_EQ(squad.GetPositionPlayer(3)->PlayerID(), "703");
  EXPECT_EQ(inMemory(), beforeWith({{"702", 14}, {"713", 2}}));
}

// The request of the change that fails, counted from the squad's load: the server answers it with an error.
struct FailingRequest {
  const char* name;
  int number;
};

void PrintTo(const FailingRequest& r, std::ostream* os) { *os << r.name; }

class FailedNumberWrite : public PlayerNumberZol, public ::testing::WithParamInterface<FailingRequest> {};

TEST_P(FailedNumberWrite, IsUndoneInMemoryAndOnTheServer) {
  afterRequest([this](int ended) {
    if (ended == GetParam().number - 1) failNextRequest();
  });
  EXPECT_EQ(tactics_test::errorOf([&] { change("702", 14); }), kServerError);
  afterRequest({});
  EXPECT_EQ(inMemory(), before);
  EXPECT_EQ(onServer(), before);
}

INSTANTIATE_TEST_SUITE_P(Remote, FailedNumberWrite,
                         ::testing::Values(FailingRequest{"ThePlayersUpdate", 2}, FailingRequest{"TheHoldersQuery", 3},
                                           FailingRequest{"TheHoldersUpdate", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerNumberZol, APlayerWithoutARowChangesNothing) {
  deleteRows("SELECT * FROM Player WHERE PlayerID=702");
  server().clearReceivedRequests();
  EXPECT_EQ(errorText([&] { change("702", 14); }),
            "2009 ClassPlayerFile.saveShirtNumber(): PlayerID=702 does not exist in the database!");
  EXPECT_EQ(scripts(), Strings{"ExecuteQuery.php"}) << "nothing written";
  EXPECT_EQ(inMemory(), before);
  EXPECT_EQ(onServer()["713"], 14);


  deleteRows("SELECT * FROM Player WHERE PlayerID=714");
  EXPECT_EQ(errorText([&] { change("703", 15); }),
            "2009 ClassPlayerFile.saveShirtNumber(): PlayerID=714 does not exist in the database!");
  EXPECT_EQ(inMemory(), before);
  EXPECT_EQ(onServer()["703"], 4) << "the player's write undone";
}

TEST_F(PlayerNumberZol, ALocalDatabaseIsWrittenAfterTheServerAndUndoneWithIt) {
  testing_support::TempDir dir;
  auto local = tactics::createLocalDatabase(dir.file("local.db"));
  for (const auto& [id, number] : {std::pair{702, 2}, std::pair{713, 14}})
    local->Execute("INSERT INTO Player (PlayerID, TeamID, ShirtNumber, Freshness) VALUES (?, 7, ?, 0.5)", {id, number});
  const auto localNumber = [&](int id) {
    auto rs = local->OpenRecordset("SELECT ShirtNumber FROM Player WHERE PlayerID=?", {id}, dao::dbOpenSnapshot);
    return rs->Fields("ShirtNumber").Value().toInt32();
  };

  change("702", 14, local);
  EXPECT_EQ(onServer(), beforeWith({{"702", 14}, {"713", 2}}));
  EXPECT_EQ(localNumber(702), 14);
  EXPECT_EQ(localNumber(713), 2);

  // The holder has no local row: the last write fails, and the three before it are undone.
  local->Execute("DELETE FROM Player WHERE PlayerID=?", {702});
  const Numbers swapped = inMemory();
  EXPECT_EQ(errorText([&] { change("713", 14, local); }),
            "2009 ClassPlayerFile.saveShirtNumber(): PlayerID=702 does not exist in the database!");
  EXPECT_EQ(inMemory(), swapped);
  EXPECT_EQ(onServer(), swapped);
  EXPECT_EQ(localNumber(713), 2);
}

}  // namespace
