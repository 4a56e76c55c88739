/*
 * Checks the registry of live objects, the counter for object numbers and the reading and
 * comparing of version texts. A LiveObjectEntry takes the next number and lists itself when built,
 * and leaves the list when destroyed. Registry and counter are shared by the whole program, so the
 * tests compare with a count or number taken first and not with fixed values.
 */
#include "ModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Error.h"

TEST(ModelSupport, IdentifiersAndLiveObjects) {
  const std::size_t before = LiveObjectCount();
  std::int32_t first = 0;
  {
    LiveObjectEntry a("ClassMatchScene");
    first = a.id();
    EXPECT_EQ(NextObjectID(true, "Scene"), 0);  // list mode hands out nothing
    LiveObjectEntry b("ClassReplayTick");
    EXPECT_EQ(b.id(), first + 1);
    const auto live = LiveObjects();
    ASSERT_EQ(live.size(), before + 2);
    EXPECT_EQ(live[live.size() - 2], "ClassMatchScene; ObjectID=" + std::to_string(first));
    EXPECT_EQ(live.back(), "ClassReplayTick; ObjectID=" + std::to_string(first + 1));
  }
  EXPECT_EQ(LiveObjectCount(), before);
  // Numbers are not used again: both entries are gone, yet the counter goes on from first + 2.
  EXPECT_EQ(NextObjectID(), first + 2);
}

// Objects ending in any order, as a recording's ticks do when it unloads or a scene is dropped: the rest stay
// listed once each, in the order of their creation.
TEST(ModelSupport, LiveObjectsEndingInAnyOrder) {
  const std::size_t before = LiveObjectCount();
  std::vector<std::unique_ptr<LiveObjectEntry>> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(std::make_unique<LiveObjectEntry>("ClassReplayTick"));
  std::vector<std::int32_t> kept;
  // Keeps 143 of the 1000, those at 3, 10, 17 and so on. The walk runs backwards, so inserting at
  // the front restores the order of creation.
  for (int i = 999; i >= 0; --i) {
    if (i % 7 == 3) kept.insert(kept.begin(), objects[static_cast<std::size_t>(i)]->id());
    else objects[static_cast<std::size_t>(i)].reset();
  }
  objects.push_back(std::make_unique<LiveObjectEntry>("ClassMatchScene"));
  const auto live = LiveObjects();
  ASSERT_EQ(live.size(), before + kept.size() + 1);
  for (std::size_t k = 0; k < kept.size(); ++k)
    EXPECT_EQ(live[before + k], "ClassReplayTick; ObjectID=" + std::to_string(kept[k]));
  EXPECT_EQ(live.back(), "ClassMatchScene; ObjectID=" + std::to_string(objects.back()->id()));
  objects.clear();
  EXPECT_EQ(LiveObjectCount(), before);
}

TEST(ModelSupport, ParseVersion) {
  struct Row {
    const char* text;
    int major, minor, build;
  };
  // 99 marks an output left alone. "V0.1." sets major and minor but not build, and "V1", having no
  // dot, sets nothing.
  const Row rows[] = {
      {"V0.1", 0, 1, 99}, {"V0.1.1", 0, 1, 1}, {"  V0.1.1 ", 0, 1, 1}, {"V0.1.", 0, 1, 99},
      {"V1", 99, 99, 99}, {"X2.3.4", 2, 3, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    std::int32_t major = 99, minor = 99, build = 99;
    ParseVersion(r.text, major, minor, build);
    EXPECT_EQ(major, r.major);
    EXPECT_EQ(minor, r.minor);
    EXPECT_EQ(build, r.build);
  }
  std::int32_t a = 0, b = 0, c = 0;
  EXPECT_THROW(ParseVersion("0.1.1", a, b, c), rt::Error);  // the first character is skipped: empty major
  EXPECT_THROW(ParseVersion("Vx.1", a, b, c), rt::Error);
}

TEST(ModelSupport, VersionInRange) {
  struct Row {
    const char* version;
    const char* min;
    const char* max;
    bool in;
  };
  // The third number counts even if the bounds have none: V0.1.1 lies outside V0.1 to V0.1. Being
  // larger than the minimum is not enough: V0.2 is out for the minimum V0.1.1, while V0.1.5 is in.
  const Row rows[] = {
      {"V0.1.1", "V0.1.1", "", true}, {"V0.1", "V0.1", "V0.1", true},  {"V0.1", "V0.1.1", "", false},
      {"V0.1.1", "V0.1", "V0.1", false}, {"V0.2", "V0.1.1", "", false}, {"V1.0", "V0.5", "", false},
      {"V0.1.5", "V0.1.1", "", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.version) + " in " + r.min + ".." + r.max);
    EXPECT_EQ(VersionInRange(r.version, r.min, r.max), r.in);
  }
}
