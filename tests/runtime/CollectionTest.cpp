#include "runtime/Collection.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ErrorOf.h"

namespace {

using testing_support::errorOf;

TEST(Collection, KeysIgnoreCaseAndItemsCountFromOne) {
  rt::Collection<int> c;
  c.add(10, "Müller");
  c.add(20);
  c.add(30, "b");
  EXPECT_EQ(c.count(), 3);
  EXPECT_EQ(c.item(1), 10);
  EXPECT_EQ(c.item("MÜLLER"), 10);
  EXPECT_EQ(c.item(3), 30);
  EXPECT_EQ(c.indexOf("B"), 3);
  EXPECT_EQ(errorOf([&] { c.item(0); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { c.item(4); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { c.item("x"); }), rt::err::InvalidArgument);
  EXPECT_EQ(errorOf([&] { c.add(40, "müller"); }), rt::err::DuplicateKey);
  EXPECT_EQ(c.count(), 3);
}

TEST(Collection, RemoveAndInsertKeepKeysPointingAtTheirItems) {
  rt::Collection<std::string> c;
  for (const char* k : {"a", "b", "c", "d"}) c.add(std::string("v") + k, k);
  c.remove("b");
  c.insertBefore(1, "vz", "z");
  c.remove(4);  // "d"
  EXPECT_EQ(c.count(), 3);
  EXPECT_EQ(c.item("z"), "vz");
  EXPECT_EQ(c.item("a"), "va");
  EXPECT_EQ(c.item("c"), "vc");
  EXPECT_EQ(c.indexOf("c"), 3);
  EXPECT_FALSE(c.contains("b"));
  EXPECT_FALSE(c.contains("d"));
  EXPECT_EQ(errorOf([&] { c.remove("b"); }), rt::err::InvalidArgument);
  std::string order;
  for (const auto& v : c) order += v;
  EXPECT_EQ(order, "vzvavc");
}

// Keyless and keyed items mixed in every order, the first key coming late, against a plain list of pairs.
TEST(Collection, KeysFollowTheirItemsWhateverCameFirst) {
  rt::Collection<int> c;
  std::vector<std::pair<int, std::optional<std::string>>> expected;
  std::mt19937 dice(7);
  for (int step = 0; step < 400; ++step) {
    const int what = static_cast<int>(dice() % 6);
    const std::optional<std::string> key =
        step > 20 && dice() % 3 == 0 ? std::optional<std::string>("K" + std::to_string(step)) : std::nullopt;
    if (what == 0 && !expected.empty()) {
      const int at = static_cast<int>(dice() % expected.size());
      c.remove(at + 1);
      expected.erase(expected.begin() + at);
    } else if (what == 1 && !expected.empty()) {
      const int at = static_cast<int>(dice() % expected.size());
      c.insertBefore(at + 1, step, key);
      expected.insert(expected.begin() + at, {step, key});
    } else {
      key ? c.add(step, *key) : c.add(step);
      expected.emplace_back(step, key);
    }
    const rt::Collection<int> copy = c;
    ASSERT_EQ(copy.count(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      ASSERT_EQ(copy.item(n), expected[i].first) << "step " << step;
      ASSERT_EQ(copy.keyAt(n), expected[i].second) << "step " << step;
      if (expected[i].second) {
        ASSERT_EQ(copy.indexOf(*expected[i].second), n) << "step " << step;
      }
    }
  }
  c.clear();
  c.add(1);
  EXPECT_EQ(c.keyAt(1), std::nullopt);
  EXPECT_FALSE(c.contains("K21"));
}

}  // namespace
