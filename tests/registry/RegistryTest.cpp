#include <gtest/gtest.h>

#include <thread>

#include "ErrorOf.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "registry/Registry.h"
#include "runtime/Error.h"

using reg::Hive;
using reg::Key;
using reg::Value;

namespace {

class Registry : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  testing_support::ScopedEnv env{reg::FolderVariable, dir.path().string()};
  std::string hiveFile() const { return dir.file("HKEY_CURRENT_USER.json"); }
};

}  // namespace

TEST_F(Registry, CreateMakesTheWholePathAndOpenFindsItWithoutRegardToCase) {
  EXPECT_FALSE(Key::open(Hive::CurrentUser, "Software\\Vastrel-IT\\Fulvanto"));
  Key::create(Hive::CurrentUser, "Software\\Vastrel-IT\\Fulvanto");
  const auto key = Key::open(Hive::CurrentUser, "SOFTWARE\\vastrel-it\\fulvanto");
  ASSERT_TRUE(key);
  EXPECT_EQ(Key::open(Hive::CurrentUser, "Software")->subKeyNames(), std::vector<std::string>{"Vastrel-IT"});
  EXPECT_FALSE(Key::open(Hive::ClassesRoot, "Software")) << "hives are separate";
  EXPECT_FALSE(Key::open(Hive::CurrentUser, "Software\\Vastrel-IT\\Other"));
}

TEST_F(Registry, ValuesKeepTheirTypeAndData) {
  const Key key = Key::create(Hive::CurrentUser, "Software\\Test");
  struct Row {
    const char* name;
    Value value;
  };
  const Row rows[] = {
      {"text", Value::string("C:\\Spiele\\Fulvanto äöü")},
      {"empty text", Value::string("")},
      {"with nul", Value::string(std::string("ab\0cd", 5))},
      {"binary", Value::binary(std::string("\x34\x12\x00\xFF", 4))},
      {"dword", Value::dword(0x12345678)},
      {"", Value::string("default value")},
  };
  for (const auto& row : rows) key.set(row.name, row.value);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto read = Key::open(Hive::CurrentUser, "software\\test")->query(row.name);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, row.value);
  }
  EXPECT_EQ(Value::dword(0x12345678).data, std::string("\x78\x56\x34\x12", 4));
  EXPECT_FALSE(key.query("missing"));
}

TEST_F(Registry, NamesKeepTheirFirstCaseAndAChangeByAnotherProgramIsSeenAtOnce) {
  const Key mine = Key::create(Hive::CurrentUser, "Software\\Test");
  mine.setString("LastUserName", "anna");
  const Key theirs = *Key::open(Hive::CurrentUser, "software\\TEST");
  theirs.setString("lastusername", "bernd");
  EXPECT_EQ(mine.query("LASTUSERNAME")->data, "bernd");
  EXPECT_EQ(mine.valueNames(), std::vector<std::string>{"LastUserName"});
  EXPECT_TRUE(mine.remove("lastUserName"));
  EXPECT_FALSE(mine.remove("lastUserName"));
  EXPECT_FALSE(theirs.query("LastUserName"));
}

TEST_F(Registry, RemoveTreeTakesEverythingBelowAndLeavesOpenKeysDangling) {
  Key::create(Hive::ClassesRoot, "CLSID\\{1}\\InprocServer32").setString("", "/lib/libZolRecordSet.so");
  Key::create(Hive::ClassesRoot, "CLSID\\{2}");
  const Key inner = *Key::open(Hive::ClassesRoot, "CLSID\\{1}\\InprocServer32");
  EXPECT_TRUE(Key::removeTree(Hive::ClassesRoot, "clsid\\{1}"));
  EXPECT_FALSE(Key::removeTree(Hive::ClassesRoot, "CLSID\\{1}"));
  EXPECT_EQ(Key::open(Hive::ClassesRoot, "CLSID")->subKeyNames(), std::vector<std::string>{"{2}"});
  EXPECT_FALSE(inner.query(""));
  EXPECT_EQ(testing_support::errorOf([&] { inner.setString("x", "y"); }), rt::err::PathNotFound);
  EXPECT_FALSE(Key::open(Hive::ClassesRoot, "CLSID\\{1}"));
}

TEST_F(Registry, ABatchMakesItsChangesInOrderInOneWrite) {
  Key::create(Hive::ClassesRoot, "CLSID\\{1}\\Stale").setString("", "old");
  reg::Batch(Hive::ClassesRoot)
      .removeTree("CLSID\\{1}")
      .setString("CLSID\\{1}", "", "ToyLib.clsCounter")
      .setString("CLSID\\{1}\\InprocServer32", "ThreadingModel", "Apartment")
      .set("CLSID\\{1}\\InprocServer32", "Flags", Value::dword(3))
      .removeTree("CLSID\\{missing}")
      .commit();
  EXPECT_EQ(Key::open(Hive::ClassesRoot, "clsid\\{1}")->subKeyNames(), std::vector<std::string>{"InprocServer32"});
  EXPECT_EQ(Key::open(Hive::ClassesRoot, "CLSID\\{1}")->query("")->data, "ToyLib.clsCounter");
  const Key server = *Key::open(Hive::ClassesRoot, "CLSID\\{1}\\InprocServer32");
  EXPECT_EQ(server.query("ThreadingModel")->data, "Apartment");
  EXPECT_EQ(*server.query("Flags"), Value::dword(3));

  testing_support::writeBytes(hiveFile(), "{ not json");
  reg::Batch broken(Hive::CurrentUser);
  broken.setString("Software\\Test", "a", "1");
  EXPECT_EQ(testing_support::errorOf([&] { broken.commit(); }), rt::err::PathFileAccess);
  EXPECT_EQ(testing_support::readBytes(hiveFile()), "{ not json") << "nothing changed";
}

TEST_F(Registry, AMalformedHiveReadsAsEmptyAndIsNeverOverwritten) {
  testing_support::writeBytes(hiveFile(), "{ not json");
  EXPECT_FALSE(Key::open(Hive::CurrentUser, "Software"));
  EXPECT_EQ(testing_support::errorOf([] { Key::create(Hive::CurrentUser, "Software"); }), rt::err::PathFileAccess);
  EXPECT_EQ(testing_support::readBytes(hiveFile()), "{ not json");
}

TEST_F(Registry, TheFolderComesFromTheEnvironmentAndIsMadeWhenMissing) {
  const std::string nested = dir.file("a/b");
  testing_support::ScopedEnv inner{reg::FolderVariable, nested};
  EXPECT_EQ(reg::storageFolder(), nested);
  Key::create(Hive::CurrentUser, "Software");
  EXPECT_TRUE(std::filesystem::exists(nested + "/HKEY_CURRENT_USER.json"));
  {
    testing_support::ScopedEnv none{reg::FolderVariable, ""};
    EXPECT_NE(reg::storageFolder().find("fulvanto/registry"), std::string::npos);
  }
}

TEST_F(Registry, WritersAtTheSameTimeLoseNoValue) {
  const Key key = Key::create(Hive::CurrentUser, "Software\\Test");
  auto writer = [&](const std::string& prefix) {
    for (int i = 0; i < 25; ++i) key.setString(prefix + std::to_string(i), "v");
  };
  std::thread a(writer, "a"), b(writer, "b");
  a.join();
  b.join();
  EXPECT_EQ(key.valueNames().size(), 50u);
}
