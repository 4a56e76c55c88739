#include "ModelSupport.h"

#include <limits>
#include <map>

#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

std::int32_t& counter() {
  static std::int32_t value = 0;
  return value;
}

// Identifiers rise, so the map's order is the order of creation; entries are made from the class name on demand.
std::map<std::int32_t, const char*>& registry() {
  static std::map<std::int32_t, const char*> entries;
  return entries;
}

std::string entryText(std::int32_t id, const char* className) {
  return std::string(className) + "; ObjectID=" + rt::formatInt(id);
}

}  // namespace

std::int32_t NextObjectID(bool listMode, std::string_view filter) {
  if (listMode) {
    std::vector<std::string> selected;
    for (const auto& [id, name] : registry()) {
      std::string text = entryText(id, name);
      if (filter.empty() || text.find(filter) != std::string::npos) selected.push_back(std::move(text));
    }
    return 0;
  }
  if (counter() == std::numeric_limits<std::int32_t>::max()) rt::raise(rt::err::Overflow, "NextObjectID");
  return ++counter();
}

std::vector<std::string> LiveObjects() {
  std::vector<std::string> texts;
  for (const auto& [id, name] : registry()) texts.push_back(entryText(id, name));
  return texts;
}

std::size_t LiveObjectCount() { return registry().size(); }

int model::squadIndex(std::int16_t squad) {
  if (squad != 0 && squad != 1) rt::raise(rt::err::SubscriptOutOfRange);
  return squad;
}

// A new identifier is the largest so far: its entry goes at the map's end without a search.
LiveObjectEntry::LiveObjectEntry(const char* className) : id_(NextObjectID(false, {})) {
  registry().emplace_hint(registry().end(), id_, className);
}

LiveObjectEntry::~LiveObjectEntry() { registry().erase(id_); }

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
