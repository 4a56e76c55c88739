#pragma once
// Look-ups of the editor in the remote database.

#include <cstdint>
#include <string>

#include "ZolClient.h"

// The TeamID of the team whose UserID is exactly the user name, and its name in teamName; -1 and "" when the
// user has none. Every failure of the query passes unchanged.
std::int32_t UserTeamID(const zol::clsZolConnection& db, const std::string& userName, std::string& teamName);
