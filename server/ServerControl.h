#pragma once
// What a test may change while the server runs: the fault mode, the session idle time, released pauses;
// and what it may read back: the requests received. Safe to use from any thread.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Fault.h"

namespace zolserver {

class ServerControl {
 public:
  // Requests are kept only when asked for (in-process tests), so that a long-running server does not grow.
  explicit ServerControl(bool keepRequests = false) : keepRequests_(keepRequests) {}

  void setFault(Fault fault);
  // Also forgets released pauses that nothing has waited for.
  void clearFault();
  // The fault for a request of the script, when one applies; a counted fault is used up by it.
  std::optional<Fault> takeFault(std::string_view script);

  void setSessionIdleTime(std::chrono::milliseconds idleTime);
  std::chrono::milliseconds sessionIdleTime() const;
  // Asks the server to forget every session before it handles the next request.
  void expireSessions();
  bool takeSessionExpiry();

  void addReleases(int count);
  bool takeRelease();

  // The requests as received, bytes unchanged. Kept in memory only, for tests that check what a client sent.
  bool keepsRequests() const { return keepRequests_; }
  void recordRequest(std::string request);
  std::vector<std::string> requests() const;
  void clearRequests();

 private:
  const bool keepRequests_;
  mutable std::mutex mutex_;
  Fault fault_;
  std::chrono::milliseconds sessionIdleTime_{std::chrono::minutes(30)};
  bool expireSessions_ = false;
  int releases_ = 0;
  std::vector<std::string> requests_;
};

}  // namespace zolserver
