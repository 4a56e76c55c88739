#include "ModelSupport.h"

#include <algorithm>
#include <limits>

#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

std::int32_t& counter() {
  static std::int32_t value = 0;
  return value;
}

// Identifiers rise, so appending keeps the entries in the order of creation and finds one by binary search. A
// removed entry is blanked, and the blanks are swept out once they are half of all entries. A recording has an
// object per tick: a map would cost a node of its own for each, and an entry names its class by a small number.
class Registry {
 public:
  void add(std::int32_t id, const char* className) { entries_.push_back({id, nameNumber(className)}); }
  void remove(std::int32_t id) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, std::int32_t key) { return e.id < key; });
    if (it == entries_.end() || it->id != id || it->name == kBlank) return;
    it->name = kBlank;
    if (++blanks_ * 2 > entries_.size()) {
      std::erase_if(entries_, [](const Entry& e) { return e.name == kBlank; });
      blanks_ = 0;
    }
  }
  std::size_t size() const { return entries_.size() - blanks_; }
  template <class F>
  void forEach(F f) const {
    for (const Entry& e : entries_)
      if (e.name != kBlank) f(e.id, names_[e.name]);
  }

 private:
  static constexpr std::uint32_t kBlank = 0xFFFFFFFF;
  struct Entry {
    std::int32_t id;
    std::uint32_t name;  // in names_, or kBlank once removed
  };

  // Objects come in runs of one class, so the last name found is tried first.
  std::uint32_t nameNumber(const char* className) {
    if (last_ < names_.size() && names_[last_] == className) return last_;
    const auto it = std::find(names_.begin(), names_.end(), className);
    last_ = static_cast<std::uint32_t>(it - names_.begin());
    if (it == names_.end()) names_.push_back(className);
    return last_;
  }

  std::vector<Entry> entries_;
  std::size_t blanks_ = 0;
  std::vector<const char*> names_;  // told apart by address: a class named in two places may take two, alike
  std::uint32_t last_ = 0;
};

Registry& registry() {
  static Registry entries;
  return entries;
}

std::string entryText(std::int32_t id, const char* className) {
  return std::string(className) + "; ObjectID=" + rt::formatInt(id);
}

}  // namespace

std::int32_t NextObjectID(bool listMode, std::string_view filter) {
  if (listMode) {
    std::vector<std::string> selected;
    registry().forEach([&](std::int32_t id, const char* name) {
      std::string text = entryText(id, name);
      if (filter.empty() || text.find(filter) != std::string::npos) selected.push_back(std::move(text));
    });
    return 0;
  }
  if (counter() == std::numeric_limits<std::int32_t>::max()) rt::raise(rt::err::Overflow, "NextObjectID");
  return ++counter();
}

std::vector<std::string> LiveObjects() {
  std::vector<std::string> texts;
  registry().forEach([&](std::int32_t id, const char* name) { texts.push_back(entryText(id, name)); });
  return texts;
}

std::size_t LiveObjectCount() { return registry().size(); }

int model::squadIndex(std::int16_t squad) {
  if (squad != 0 && squad != 1) rt::raise(rt::err::SubscriptOutOfRange);
  return squad;
}

LiveObjectEntry::LiveObjectEntry(const char* className) : id_(NextObjectID(false, {})) {
  registry().add(id_, className);
}

LiveObjectEntry::~LiveObjectEntry() { registry().remove(id_); }

void ParseVersion(std::string_view text, std::int32_t& major, std::int32_t& minor, std::int32_t& build) {
  const std::string_view t = rt::trimBlanks(text);
  const auto first = t.find('.');
  if (first == std::string_view::npos) return;
  const std::string_view majorText = first >= 1 ? t.substr(1, first - 1) : std::string_view();
  const auto second = t.find('.', first + 1);
  std::int32_t newMajor = rt::parseInt32(majorText);
  if (second == std::string_view::npos) {
    const std::int32_t newMinor = rt::parseInt32(t.substr(first + 1));
    major = newMajor;
    minor = newMinor;
    return;
  }
  const std::int32_t newMinor = rt::parseInt32(t.substr(first + 1, second - first - 1));
  if (second + 1 < t.size()) build = rt::parseInt32(t.substr(second + 1));
  major = newMajor;
  minor = newMinor;
}

bool VersionInRange(std::string_view version, std::string_view minimum, std::string_view maximum) {
  std::int32_t vMajor = 0, vMinor = 0, vBuild = 0;
  std::int32_t lMajor = 0, lMinor = 0, lBuild = 0;
  ParseVersion(version, vMajor, vMinor, vBuild);
  ParseVersion(minimum, lMajor, lMinor, lBuild);
  if (vMajor < lMajor || vMinor < lMinor || vBuild < lBuild) return false;
  if (maximum.empty()) return true;
  std::int32_t hMajor = 0, hMinor = 0, hBuild = 0;
  ParseVersion(maximum, hMajor, hMinor, hBuild);
  return !(vMajor > hMajor || vMinor > hMinor || vBuild > hBuild);
}
