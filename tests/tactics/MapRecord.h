#pragma once
// A row held in memory, standing in for a record set's current row in the player's tests.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Record.h"
#include "runtime/Error.h"

namespace tactics_test {

class MapRecord : public tactics::Record {
 public:
  rt::Variant value(std::string_view column) const override {
    const auto it = fields.find(column);
    if (it == fields.end()) rt::raise(3265, "MapRecord", "Item not found in this collection.");
    return it->second;
  }
  void value(std::string_view column, const rt::Variant& newValue) override {
    const auto it = fields.find(column);
    if (it == fields.end()) rt::raise(3265, "MapRecord", "Item not found in this collection.");
    it->second = newValue;
    written.emplace_back(column);
  }

  std::map<std::string, rt::Variant, std::less<>> fields;
  std::vector<std::string> written;  // the columns assigned, in order
};

// A Player row whose base values are all `base` (Height `height`), ID 4711, shirt 7.
inline MapRecord playerRow(double base, double height) {
  MapRecord row;
  row.fields = {{"PlayerID", std::int32_t{4711}},
                {"FirstName", "Fritz"},
                {"LastName", "Walter"},
                {"TeamID", std::int32_t{12}},
                {"CountryID", std::int32_t{49}},
                {"ShirtNumber", std::int16_t{7}},
                {"ShotStrength", 0.0f},
                {"StoppingSkill", 0.0f}};
  for (const char* c : {"Weight", "BodyControl", "LegStrength", "ArmStrength", "PhysCondition", "Speed",
                        "DribblingSkill", "TacklingSkill", "HeaderSkill", "BallCatchingSkill", "ReflexSkill",
                        "Freshness", "PositionSkill", "CombinationSkill"})
    row.fields[c] = static_cast<float>(base);
  for (const char* c : {"BallControlSkill", "PassingSkill", "GoalShotSkill"}) row.fields[c] = base;
  row.fields["Height"] = static_cast<float>(height);
  return row;
}

}  // namespace tactics_test
