/*
 * Hands out random session identifiers and remembers when each was last used. No timer runs:
 * expiry is worked out from the given times when a session is opened or used, so an idle one stays
 * in the table until then.
 */
#include "SessionTable.h"

#include <QRandomGenerator>

namespace zolserver {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int IdLength = 32;

}  // namespace

std::string SessionTable::open(std::chrono::milliseconds idleTime, Clock::time_point now) {
  forgetExpired(idleTime, now);
  std::string id;
  // Draws again on a clash, as emplace would keep the old entry and two logins would share one
  // session.
  do {
    id.clear();
    for (int i = 0; i < IdLength; ++i)
      id += Alphabet[QRandomGenerator::system()->bounded(static_cast<quint32>(Alphabet.size()))];
  } while (sessions_.contains(id));
  sessions_.emplace(id, now);
  return id;
}

bool SessionTable::use(std::string_view id, std::chrono::milliseconds idleTime, Clock::time_point now) {
  const auto it = sessions_.find(std::string(id));
  if (it == sessions_.end()) return false;
  // Reaching the limit counts as expired: with 1000 ms, 999 passes and 1000 does not.
  if (now - it->second >= idleTime) {
    sessions_.erase(it);
    return false;
  }
  it->second = now;
  return true;
}

// Keeps the table from growing with sessions that nobody uses again.
void SessionTable::forgetExpired(std::chrono::milliseconds idleTime, Clock::time_point now) {
  std::erase_if(sessions_, [&](const auto& entry) { return now - entry.second >= idleTime; });
}

}  // namespace zolserver
