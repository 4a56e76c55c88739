#pragma once
// An ordered collection numbered from 1 with optional text keys compared without regard to case.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Cp1252.h"
#include "Error.h"

namespace rt {

template <class T>
class Collection {
 public:
  using value_type = T;

  int count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

  void add(T item) { insertAt(items_.size(), std::move(item), std::nullopt); }
  // 457 when the key is already present; nothing is added then.
  void add(T item, std::string_view key) { insertAt(items_.size(), std::move(item), std::string(key)); }
  // Inserts before the item numbered `before` (1 .. count); 9 for a bad number.
  void insertBefore(int before, T item, std::optional<std::string> key = std::nullopt) {
    checkIndex(before);
    insertAt(static_cast<std::size_t>(before - 1), std::move(item), std::move(key));
  }

  // 9 for a number outside 1 .. count.
  T& item(int index) { return items_[checkIndex(index)]; }
  const T& item(int index) const { return items_[checkIndex(index)]; }
  // 5 for a missing key.
  T& item(std::string_view key) { return items_[position(key)]; }
  const T& item(std::string_view key) const { return items_[position(key)]; }

  T* find(std::string_view key) {
    const auto it = index_.find(foldCase(key));
    return it == index_.end() ? nullptr : &items_[it->second];
  }
  const T* find(std::string_view key) const { return const_cast<Collection*>(this)->find(key); }
  bool contains(std::string_view key) const { return index_.count(foldCase(key)) != 0; }
  // The number (1-based) of the item with this key, 0 when absent.
  int indexOf(std::string_view key) const {
    const auto it = index_.find(foldCase(key));
    return it == index_.end() ? 0 : static_cast<int>(it->second) + 1;
  }
  std::optional<std::string> keyAt(int index) const {
    const std::size_t i = checkIndex(index);
    return keys_.empty() || !keys_[i] ? std::nullopt : std::optional<std::string>(*keys_[i]);
  }

  void remove(int index) { eraseAt(checkIndex(index)); }
  void remove(std::string_view key) { eraseAt(position(key)); }
  void clear() {
    items_.clear();
    keys_.clear();
    index_.clear();
  }
  // Room for n items; keys take room as they come.
  void reserve(std::size_t n) { items_.reserve(n); }

  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::size_t checkIndex(int index) const {
    if (index < 1 || index > count()) raise(err::SubscriptOutOfRange);
    return static_cast<std::size_t>(index - 1);
  }

  std::size_t position(std::string_view key) const {
    const auto it = index_.find(foldCase(key));
    if (it == index_.end()) raise(err::InvalidArgument);
    return it->second;
  }

  void insertAt(std::size_t pos, T item, std::optional<std::string> key) {
    auto held = key ? std::make_shared<const std::string>(std::move(*key)) : nullptr;
    const bool keyed = held || !keys_.empty();
    if (keyed) {
      // Room first, so that the items and their keys cannot come apart on a failed allocation; doubling, so that
      // adding keyed items one by one stays linear.
      if (keys_.capacity() <= items_.size()) keys_.reserve(2 * items_.size() + 1);
      keys_.resize(items_.size());
    }
    if (held) {
      auto [it, inserted] = index_.try_emplace(foldCase(*held), pos);
      if (!inserted) raise(err::DuplicateKey);
    }
    const auto at = static_cast<std::ptrdiff_t>(pos);
    items_.insert(items_.begin() + at, std::move(item));
    if (keyed) keys_.insert(keys_.begin() + at, std::move(held));
    if (pos + 1 != items_.size()) reindexFrom(pos);
  }

  void eraseAt(std::size_t pos) {
    const auto at = static_cast<std::ptrdiff_t>(pos);
    items_.erase(items_.begin() + at);
    if (keys_.empty()) return;
    if (keys_[pos]) index_.erase(foldCase(*keys_[pos]));
    keys_.erase(keys_.begin() + at);
    reindexFrom(pos);
  }

  void reindexFrom(std::size_t pos) {
    for (std::size_t i = pos; i < keys_.size(); ++i)
      if (keys_[i]) index_[foldCase(*keys_[i])] = i;
  }

  std::vector<T> items_;
  // Parallel to the items once any has a key, else empty: most large collections have none, and an item then
  // costs nothing more. Each key as given, looked up folded, shared by copies.
  std::vector<std::shared_ptr<const std::string>> keys_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace rt
