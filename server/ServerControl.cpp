/*
 * Keeps the settings, the released pauses and the request log behind one mutex, which each method
 * here holds while it touches them. Calling decide uses settings up: it clears a pending session
 * expiry and counts down a limited fault.
 */
#include "ServerControl.h"

#include <utility>

namespace zolserver {

void ServerControl::setFault(Fault fault) {
  std::lock_guard lock(mutex_);
  fault_ = std::move(fault);
}

void ServerControl::clearFault() {
  std::lock_guard lock(mutex_);
  fault_ = Fault{};
  releases_ = 0;
}

void ServerControl::setSessionIdleTime(std::chrono::milliseconds idleTime) {
  std::lock_guard lock(mutex_);
  sessionIdleTime_ = idleTime;
}

void ServerControl::expireSessions() {
  std::lock_guard lock(mutex_);
  expireSessions_ = true;
}

ServerControl::Decision ServerControl::decide(std::string request, std::string_view script) {
  std::unique_lock lock(mutex_);
  // The hook is copied and called without the lock, so it may call the setters itself without a
  // deadlock. The settings are read afterwards, so its changes already count for this request.
  if (const std::function<void()> hook = decisionHook_) {
    lock.unlock();
    hook();
    lock.lock();
  }
  Decision decision;
  decision.expireSessions = std::exchange(expireSessions_, false);
  decision.sessionIdleTime = sessionIdleTime_;
  if (!script.empty() && fault_.appliesTo(script)) {
    decision.fault = fault_;
    // With requests at 2 the fault applies twice and is then reset; at 0 it is not counted down
    // and stays until it is replaced or cleared.
    if (fault_.requests > 0 && --fault_.requests == 0) fault_ = Fault{};
  }
  if (keepRequests_) requests_.push_back(std::move(request));
  return decision;
}

void ServerControl::setDecisionHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  decisionHook_ = std::move(hook);
}

void ServerControl::addReleases(int count) {
  std::lock_guard lock(mutex_);
  releases_ += count;
}

bool ServerControl::takeRelease() {
  std::lock_guard lock(mutex_);
  if (releases_ == 0) return false;
  --releases_;
  return true;
}

std::vector<std::string> ServerControl::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ServerControl::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace zolserver
