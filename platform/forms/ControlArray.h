#pragma once
// A control array: elements by index, element 0 made with the window, further elements loaded and unloaded at
// run time (each made by the array's factory, normally as a copy of element 0). The array owns its elements; a
// control it lets go (unloaded, or with the array) is discarded, so that a handler may unload the very control
// whose event it answers.
// Errors: 340 for an element that does not exist, 360 for loading one twice, 362 for unloading element 0.

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "Discard.h"
#include "runtime/Error.h"

namespace forms {

template <class T>
class ControlArray {
 public:
  using Factory = std::function<std::unique_ptr<T>(int index)>;

  ControlArray(std::unique_ptr<T> first, Factory make) : make_(std::move(make)) { items_[0] = std::move(first); }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;
  ~ControlArray() {
    for (auto& entry : items_) letGo(std::move(entry.second));
  }

  T& item(int index) const {
    const auto it = items_.find(index);
    if (it == items_.end()) rt::raise(rt::err::ControlArrayElementMissing, "ControlArray");
    return *it->second;
  }
  bool exists(int index) const { return items_.count(index) != 0; }
  T& load(int index) {
    if (index < 0) rt::raise(rt::err::ControlArrayElementMissing, "ControlArray");
    if (exists(index)) rt::raise(rt::err::ObjectAlreadyLoaded, "ControlArray");
    T& made = *(items_[index] = make_(index));
    return made;
  }
  void unload(int index) {
    if (!exists(index)) rt::raise(rt::err::ControlArrayElementMissing, "ControlArray");
    if (index == 0) rt::raise(rt::err::DesignTimeControl, "ControlArray");
    letGo(std::move(items_.extract(index).mapped()));
  }
  // The indexes of the loaded elements, ascending.
  std::vector<int> indexes() const {
    std::vector<int> out;
    for (const auto& entry : items_) out.push_back(entry.first);
    return out;
  }
  int count() const { return static_cast<int>(items_.size()); }
  int lbound() const { return items_.begin()->first; }
  int ubound() const { return items_.rbegin()->first; }
  // The element with the next lower index than index (element 0 at least).
  T& before(int index) const { return *std::prev(items_.lower_bound(index))->second; }

 private:
  static void letGo(std::unique_ptr<T> item) {
    if constexpr (std::is_base_of_v<QWidget, T>) {
      if (item) discard(*item.release());
    }
  }

  Factory make_;
  std::map<int, std::unique_ptr<T>> items_;
};

}  // namespace forms
