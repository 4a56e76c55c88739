#pragma once
// An event: handlers run synchronously in the order connected and may disconnect themselves while running.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

namespace detail {
struct SlotState {
  bool active = true;
};
}  // namespace detail

// A handle to one connected handler; disconnecting twice, or after the event is gone, does nothing.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotState> slot) : slot_(std::move(slot)) {}
  void disconnect() {
    if (auto s = slot_.lock()) s->active = false;
    slot_.reset();
  }
  bool connected() const {
    const auto s = slot_.lock();
    return s && s->active;
  }

 private:
  std::weak_ptr<detail::SlotState> slot_;
};

// Disconnects its handler when it goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::exchange(o.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      connection_.disconnect();
      connection_ = std::exchange(o.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.disconnect(); }
  void disconnect() { connection_.disconnect(); }

 private:
  Connection connection_;
};

// As small as a pointer until a handler is connected: many model objects carry events nobody listens to.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // A copy calls the same handlers, and a connection disconnects them from both.
  Event(const Event& other) : slots_(other.slots_ ? std::make_unique<Slots>(*other.slots_) : nullptr) {}
  Event& operator=(const Event& other) {
    if (this != &other) *this = Event(other);
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  ~Event() = default;

  Connection connect(Handler handler) {
    if (!slots_) slots_ = std::make_unique<Slots>();
    prune();
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slots_->push_back(slot);
    return Connection(std::shared_ptr<detail::SlotState>(slot, &slot->state));
  }

  // Raises the event. A handler connected while it runs is first called on the next raise.
  void operator()(Args... args) const {
    if (!slots_ || slots_->empty()) return;
    const auto snapshot = *slots_;
    for (const auto& slot : snapshot)
      if (slot->state.active) slot->handler(args...);
  }

  bool hasHandlers() const {
    return slots_ && std::any_of(slots_->begin(), slots_->end(), [](const auto& s) { return s->state.active; });
  }
  void disconnectAll() {
    if (!slots_) return;
    for (auto& s : *slots_) s->state.active = false;
    slots_->clear();
  }

 private:
  struct Slot {
    detail::SlotState state;
    Handler handler;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

  void prune() {
    std::erase_if(*slots_, [](const auto& s) { return !s->state.active; });
  }

  std::unique_ptr<Slots> slots_;
};

}  // namespace rt
