#pragma once
// Read-only keyed views of one squad's players in one tick: numbered from 1 in the tick's order and keyed by
// the player identifiers (compared without regard to case); 9 for a bad number, 5 for a missing key.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "ClassCoordinates.h"
#include "ClassVector.h"
#include "ScenePlayerData.h"
#include "runtime/Error.h"

namespace playerview {
struct Coord {
  static ClassCoordinates get(const ScenePlayerData& d, std::uint32_t slot) {
    const PlayerSample s = d.sample(slot);
    return ClassCoordinates(s.x, s.y, s.Z);
  }
};
struct Vector {
  static ClassVector get(const ScenePlayerData& d, std::uint32_t slot) {
    const PlayerSample s = d.sample(slot);
    return ClassVector(s.vx, s.vy, s.vZ);
  }
};
struct Prone {
  static bool get(const ScenePlayerData& d, std::uint32_t slot) { return d.prone(slot); }
};
}  // namespace playerview

template <class Column>
class PlayerView {
 public:
  using value_type = decltype(Column::get(std::declval<const ScenePlayerData&>(), 0));

  PlayerView(std::shared_ptr<const ScenePlayerData> data, const PlayerIDTable& ids, std::uint32_t first)
      : data_(std::move(data)), ids_(&ids), first_(first) {}

  int count() const { return ids_->count(); }
  value_type item(int index) const { return Column::get(*data_, slot(index)); }
  value_type item(std::string_view key) const { return item(index(key)); }
  // The raw sample of the player, for readers that want all values at once.
  PlayerSample sample(int index) const { return data_->sample(slot(index)); }
  bool contains(std::string_view key) const { return ids_->contains(key); }
  // The number of the player with this identifier, 0 when absent.
  int indexOf(std::string_view key) const { return ids_->indexOf(key); }
  // 5 for a missing identifier.
  int index(std::string_view key) const {
    const int i = ids_->indexOf(key);
    if (i == 0) rt::raise(rt::err::InvalidArgument);
    return i;
  }
  const std::string& keyAt(int index) const { return ids_->item(index); }

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = PlayerView::value_type;
    iterator(const PlayerView* view, int index) : view_(view), index_(index) {}
    value_type operator*() const { return view_->item(index_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const iterator& o) const { return index_ == o.index_; }

   private:
    const PlayerView* view_;
    int index_;
  };
  iterator begin() const { return iterator(this, 1); }
  iterator end() const { return iterator(this, count() + 1); }

 private:
  std::uint32_t slot(int index) const {
    if (index < 1 || index > count()) rt::raise(rt::err::SubscriptOutOfRange);
    return first_ + static_cast<std::uint32_t>(index - 1);
  }

  std::shared_ptr<const ScenePlayerData> data_;
  const PlayerIDTable* ids_;
  std::uint32_t first_;
};

using PlayerCoordView = PlayerView<playerview::Coord>;
using PlayerVectorView = PlayerView<playerview::Vector>;
using PlayerProneView = PlayerView<playerview::Prone>;
