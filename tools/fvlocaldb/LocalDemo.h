#pragma once
// The demo local database: three teams with players and arenas; one with two stored setups and a standard setup,
// one with no stored setup at all (its first load generates one), one with a single setup and too few players.

#include <memory>
#include <string>

namespace dao {
class Database;
}  // namespace dao

namespace demo {

// Team numbers of the demo.
inline constexpr int kTeamWithSetups = 1;
inline constexpr int kTeamWithoutSetups = 2;
inline constexpr int kSmallTeam = 3;

// A new database file with the local tables and the demo rows; 3204 when the file exists.
std::shared_ptr<dao::Database> createLocalDemoDatabase(const std::string& path);

}  // namespace demo
