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

std::optional<Fault> ServerControl::takeFault(std::string_view script) {
  std::lock_guard lock(mutex_);
  if (!fault_.appliesTo(script)) return std::nullopt;
  Fault taken = fault_;
  if (fault_.requests > 0 && --fault_.requests == 0) fault_ = Fault{};
  return taken;
}

void ServerControl::setSessionIdleTime(std::chrono::milliseconds idleTime) {
  std::lock_guard lock(mutex_);
  sessionIdleTime_ = idleTime;
}

std::chrono::milliseconds ServerControl::sessionIdleTime() const {
  std::lock_guard lock(mutex_);
  return sessionIdleTime_;
}

void ServerControl::expireSessions() {
  std::lock_guard lock(mutex_);
  expireSessions_ = true;
}

bool ServerControl::takeSessionExpiry() {
  std::lock_guard lock(mutex_);
  return std::exchange(expireSessions_, false);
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

void ServerControl::recordRequest(std::string request) {
  if (!keepRequests_) return;
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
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
