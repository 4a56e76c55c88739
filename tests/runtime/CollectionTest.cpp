#include "runtime/Collection.h"

#include <gtest/gtest.h>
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

}  // namespace
