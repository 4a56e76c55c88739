#pragma once
// The open sessions: random identifiers handed out at login, forgotten after an idle time.

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zolserver {

class SessionTable {
 public:
  using Clock = std::chrono::steady_clock;

  // A new session: 32 random letters and digits. Sessions idle for the idle time are forgotten meanwhile.
  std::string open(std::chrono::milliseconds idleTime, Clock::time_point now = Clock::now());
  // True when the session exists and was used less than the idle time ago; each use starts the idle time anew.
  // An expired session is forgotten.
  bool use(std::string_view id, std::chrono::milliseconds idleTime, Clock::time_point now = Clock::now());
  void clear() { sessions_.clear(); }
  std::size_t size() const { return sessions_.size(); }

 private:
  void forgetExpired(std::chrono::milliseconds idleTime, Clock::time_point now);

  std::unordered_map<std::string, Clock::time_point> sessions_;  // identifier -> last use
};

}  // namespace zolserver
