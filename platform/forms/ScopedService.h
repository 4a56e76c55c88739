#pragma once
// Puts a service (message boxes, file dialogs) in place of the program's own for the lifetime of the scope;
// scopes nest.

#include <utility>

namespace forms {

template <class Service>
class ScopedService {
 public:
  explicit ScopedService(Service& service) : previous_(std::exchange(slot(), &service)) {}
  ~ScopedService() { slot() = previous_; }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

  // The innermost service in place, else the program's own of type Own.
  template <class Own>
  static Service& current() {
    static Own own;
    return slot() ? *slot() : own;
  }

 private:
  static Service*& slot() {
    static Service* service = nullptr;
    return service;
  }
  Service* previous_;
};

}  // namespace forms
