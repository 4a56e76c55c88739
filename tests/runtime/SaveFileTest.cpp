#include "runtime/SaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "runtime/Error.h"

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

TEST(SaveFile, ReplacesTheTargetOnlyOnCommit) {
  TempDir dir;
  const std::string target = dir.file("a.txt");
  writeBytes(target, "old");
  {
    rt::SaveFile f(target);
    f.writeSome("new");
    EXPECT_EQ(readBytes(target), "old");
  }  // not committed
  EXPECT_EQ(readBytes(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  rt::SaveFile f(target);
  f.writeSome("new");
  f.commit();
  EXPECT_EQ(readBytes(target), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SaveFile, FailuresCarryTheirNumbers) {
  TempDir dir;
  try {
    rt::SaveFile f(dir.file("missing/a.txt"));
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::err::PathNotFound);
  }
  rt::SaveFile full("/dev/full");
  try {
    full.writeSome("x");
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::err::DiskFull);
  }
}
