// A shirt-number change written to the databases at once.

#include <utility>
#include <vector>

#include "ClassSquadSetup.h"

void ClassSquadSetup::changePlayerNumber(const std::shared_ptr<ClassPlayerFile>& iPlayer, std::int16_t iNumber,
                                         const tactics::DatabaseKind& iZolDB, const tactics::DatabaseKind& iDB) {
  const std::shared_ptr<ClassPlayerFile> holder = GetPlayerByNumber(iNumber);
  const std::int16_t oldNumber = iPlayer->PlayerNumber();
  std::vector<std::pair<ClassPlayerFile*, std::int16_t>> changes{{iPlayer.get(), oldNumber}};
  if (holder && holder != iPlayer) changes.emplace_back(holder.get(), iNumber);
  iPlayer->PlayerNumber(iNumber);
  if (changes.size() > 1) holder->PlayerNumber(oldNumber);

  std::vector<std::pair<const ClassPlayerFile*, const tactics::DatabaseKind*>> written;
  try {
    for (const auto& change : changes)
      for (const tactics::DatabaseKind* db : {&iZolDB, &iDB}) {
        change.first->saveShirtNumber(*db);
        written.emplace_back(change.first, db);
      }
  } catch (...) {
    for (const auto& [player, number] : changes) player->PlayerNumber(number);
    for (auto w = written.rbegin(); w != written.rend(); ++w) {
      try {
        w->first->saveShirtNumber(*w->second);
      } catch (...) {  // the failure that ended the change is the one the caller hears of
      }
    }
    throw;
  }
}
