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
  struct Entry {
    T value;
    // As given, looked up folded. Held apart and shared by copies: most large collections have no keys, and an
    // item then costs a pointer instead of a whole string.
    std::shared_ptr<const std::string> key;
  };

 public:
  using value_type = T;

  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }

  void add(T item) { insertAt(entries_.size(), std::move(item), std::nullopt); }
  // 457 when the key is already present; nothing is added then.
  void add(T item, std::string_view key) { insertAt(entries_.size(), std::move(item), std::string(key)); }
  // Inserts before the item numbered `before` (1 .. count); 9 for a bad number.
  void insertBefore(int before, T item, std::optional<std::string> key = std::nullopt) {
    checkIndex(before);
    insertAt(static_cast<std::size_t>(before - 1), std::move(item), std::move(key));
  }

  // 9 for a number outside 1 .. count.
  T& item(int index) { return entries_[checkIndex(index)].value; }
  const T& item(int index) const { return entries_[checkIndex(index)].value; }
  // 5 for a missing key.
  T& item(std::string_view key) { return entries_[position(key)].value; }
  const T& item(std::string_view key) const { return entries_[position(key)].value; }

  T* find(std::string_view key) {
    const auto it = index_.find(foldCase(key));
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }
  const T* find(std::string_view key) const { return const_cast<Collection*>(this)->find(key); }
  bool contains(std::string_view key) const { return index_.count(foldCase(key)) != 0; }
  // The number (1-based) of the item with this key, 0 when absent.
  int indexOf(std::string_view key) const {
    const auto it = index_.find(foldCase(key));
    return it == index_.end() ? 0 : static_cast<int>(it->second) + 1;
  }
  std::optional<std::string> keyAt(int index) const {
    const auto& key = entries_[checkIndex(index)].key;
    return key ? std::optional<std::string>(*key) : std::nullopt;
  }

  void remove(int index) { eraseAt(checkIndex(index)); }
  void remove(std::string_view key) { eraseAt(position(key)); }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  void reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  class iterator {
   public:
    using Inner = typename std::vector<Entry>::iterator;
    explicit iterator(Inner it) : it_(it) {}
    T& operator*() const { return it_->value; }
    T* operator->() const { return &it_->value; }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const iterator& o) const { return it_ == o.it_; }

   private:
    Inner it_;
  };
  class const_iterator {
   public:
    using Inner = typename std::vector<Entry>::const_iterator;
    explicit const_iterator(Inner it) : it_(it) {}
    const T& operator*() const { return it_->value; }
    const T* operator->() const { return &it_->value; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }

   private:
    Inner it_;
  };
  iterator begin() { return iterator(entries_.begin()); }
  iterator end() { return iterator(entries_.end()); }
  const_iterator begin() const { return const_iterator(entries_.begin()); }
  const_iterator end() const { return const_iterator(entries_.end()); }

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
    if (key) {
      auto [it, inserted] = index_.try_emplace(foldCase(*key), pos);
      if (!inserted) raise(err::DuplicateKey);
    }
    auto held = key ? std::make_shared<const std::string>(std::move(*key)) : nullptr;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos), Entry{std::move(item), std::move(held)});
    if (pos + 1 != entries_.size()) reindexFrom(pos);
  }

  void eraseAt(std::size_t pos) {
    if (entries_[pos].key) index_.erase(foldCase(*entries_[pos].key));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    reindexFrom(pos);
  }

  void reindexFrom(std::size_t pos) {
    for (std::size_t i = pos; i < entries_.size(); ++i)
      if (entries_[i].key) index_[foldCase(*entries_[i].key)] = i;
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace rt
