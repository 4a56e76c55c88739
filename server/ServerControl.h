#pragma once
// What a test may change while the server runs: the fault mode, the session idle time, released pauses;
// and what it may read back: the requests received. Safe to use from any thread.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Fault.h"

namespace zolserver {

class ServerControl {
 public:
  // Requests are kept only when asked for (in-process tests), so that a long-running server does not grow.
  explicit ServerControl(bool keepRequests = false) : keepRequests_(keepRequests) {}

  // What the settings make of one request.
  struct Decision {
    bool expireSessions = false;  // forget every session first
    Fault fault;                  // Kind::None when none applies
    std::chrono::milliseconds sessionIdleTime{};
  };

  void setFault(Fault fault);
  // Also forgets released pauses that nothing has waited for.
  void clearFault();

  void setSessionIdleTime(std::chrono::milliseconds idleTime);
  // Asks the server to forget every session before it handles the next request.
  void expireSessions();

  // Decides and records the request in one step, so that once a test sees a request it knows that what it changes
  // from then on is for later requests. An empty script: refused before any script, so no fault is used up by it.
  Decision decide(std::string request, std::string_view script);
  // Test seam: runs on the server thread just before each decision, outside the lock (empty: none).
  void setDecisionHook(std::function<void()> hook);

  void addReleases(int count);
  bool takeRelease();

  // The requests as received, bytes unchanged. Kept in memory only, for tests that check what a client sent.
  bool keepsRequests() const { return keepRequests_; }
  std::vector<std::string> requests() const;
  void clearRequests();

 private:
  const bool keepRequests_;
  mutable std::mutex mutex_;
  std::function<void()> decisionHook_;
  Fault fault_;
  std::chrono::milliseconds sessionIdleTime_{std::chrono::minutes(30)};
  bool expireSessions_ = false;
  int releases_ = 0;
  std::vector<std::string> requests_;
};

}  // namespace zolserver
