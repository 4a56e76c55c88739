#pragma once
// Object identifiers with the registry of live model objects, and the version texts of the recording file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Normal mode: the next identifier (6 past the largest 32-bit value). List mode: walks the live entries
// whose text contains the filter (all when empty) and returns 0 without handing out an identifier.
std::int32_t NextObjectID(bool listMode = false, std::string_view filter = {});

// The texts of the live registered objects in the order they were created ("ClassMatchScene; ObjectID=1").
std::vector<std::string> LiveObjects();
std::size_t LiveObjectCount();

// "V" major "." minor ["." build]; a part that is absent leaves its number unchanged; 13 for a part that is no number.
void ParseVersion(std::string_view text, std::int32_t& major, std::int32_t& minor, std::int32_t& build);
// Each of major, minor and build compared on its own against the bounds; an empty maximum has no upper bound.
bool VersionInRange(std::string_view version, std::string_view minimum, std::string_view maximum);

namespace model {
// The array index of squad 0 or 1; 9 for any other number.
int squadIndex(std::int16_t squad);
}  // namespace model

// Held by each registered model object: registers it on creation and removes its entry on destruction.
class LiveObjectEntry {
 public:
  explicit LiveObjectEntry(const char* className);
  LiveObjectEntry(const LiveObjectEntry&) = delete;
  LiveObjectEntry& operator=(const LiveObjectEntry&) = delete;
  ~LiveObjectEntry();
  std::int32_t id() const { return id_; }

 private:
  std::int32_t id_;
};
