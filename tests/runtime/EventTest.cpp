#include "runtime/Event.h"

#include <gtest/gtest.h>

#include <string>

TEST(Event, HandlersRunInOrderAndMayDisconnectThemselves) {
  rt::Event<int> e;
  std::string log;
  rt::Connection second;
  e.connect([&](int v) { log += "a" + std::to_string(v); });
  second = e.connect([&](int v) {
    log += "b" + std::to_string(v);
    second.disconnect();
  });
  e.connect([&](int v) { log += "c" + std::to_string(v); });
  e(1);
  e(2);
  EXPECT_EQ(log, "a1b1c1a2c2");
}

TEST(Event, ByReferenceArgumentsReachTheRaiser) {
  rt::Event<bool&> e;
  e.connect([](bool& cancel) { cancel = true; });
  bool cancel = false;
  e(cancel);
  EXPECT_TRUE(cancel);
}

TEST(Event, ScopedConnectionAndHandlersAddedWhileRaising) {
  rt::Event<> e;
  int calls = 0;
  int late = 0;
  {
    rt::ScopedConnection c = e.connect([&] {
      ++calls;
      e.connect([&] { ++late; });
    });
    e();
  }
  e();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(late, 1);  // connected during the first raise, called only by the second
}

TEST(Event, CopiesCallTheSameHandlersAndConnectApart) {
  rt::Event<> original;
  std::string log;
  rt::Connection shared = original.connect([&] { log += "s"; });
  rt::Event<> copy = original;
  copy.connect([&] { log += "c"; });
  original();
  copy();
  shared.disconnect();  // from both
  original();
  copy();
  rt::Event<> empty;
  rt::Event<> copyOfEmpty = empty;
  copyOfEmpty();
  copy = empty;
  copy();
  EXPECT_EQ(log, "ssc" "c");
  EXPECT_FALSE(copy.hasHandlers());
  EXPECT_FALSE(copyOfEmpty.hasHandlers());
}
