/*
 * Checks the cached settings and the registry functions below them against a store in a temporary
 * folder. The fixture points the store at that folder through an environment variable, then tests
 * write values behind the cache's back and watch when RegistrySettings notices. The later tests
 * bypass the cache and check how stored types turn into text and how a damaged store is met.
 */
#include <gtest/gtest.h>

#include "APIFunctions.h"
#include "RegistrySettings.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  // Members are built in the order declared, so dir must stand before env, which takes its path;
  // on the way out the variable is restored before the folder object goes.
  testing_support::ScopedEnv env{reg::FolderVariable, dir.path().string()};
  RegistrySettings settings;  // a fresh cache, as at program start

  static void store(const std::string& name, const reg::Value& value) {
    reg::Key::create(reg::Hive::CurrentUser, SettingsKey).set(name, value);
  }
};

}  // namespace

TEST_F(Settings, AFirstRunReadsNothingAndLooksAgainNextTime) {
  EXPECT_EQ(settings.GetLastWorkingPath(), "");
  EXPECT_EQ(settings.GetZolConnectionPath(), "");
  EXPECT_EQ(settings.GetDBName(), "");
  EXPECT_EQ(settings.GetLastUserName(), "");
  store("LastWorkingPath", reg::Value::string("/home/anna/Spiele"));
  store("DBName", reg::Value::string("Fulvanto"));
  EXPECT_EQ(settings.GetLastWorkingPath(), "/home/anna/Spiele") << "an empty cache is read again";
  EXPECT_EQ(settings.GetDBName(), "Fulvanto");
}

TEST_F(Settings, AStoredValueIsReadOnceUnlessAReloadIsAskedFor) {
  store("ZolConnectionPath", reg::Value::string("www.example.org/fv"));
  EXPECT_EQ(settings.GetZolConnectionPath(), "www.example.org/fv");
  store("ZolConnectionPath", reg::Value::string("localhost/zol"));  // another program changes it
  EXPECT_EQ(settings.GetZolConnectionPath(), "www.example.org/fv");
  EXPECT_EQ(settings.GetZolConnectionPath(true), "localhost/zol");
  EXPECT_EQ(settings.GetZolConnectionPath(), "localhost/zol");
}

TEST_F(Settings, SetLastUserNameStoresAndCachesTheName) {
  EXPECT_EQ(settings.GetLastUserName(), "");
  settings.SetLastUserName("Jürgen O'Brien");
  EXPECT_EQ(settings.GetLastUserName(), "Jürgen O'Brien");
  // The path is spelled in lower case on purpose: key names are found whatever their case.
  EXPECT_EQ(ReadRegValue(reg::Hive::CurrentUser, "software\\vastrel-it\\fulvanto", "LastUserName"), "Jürgen O'Brien");
  // A new object has an empty cache, so the name can come from the store alone.
  EXPECT_EQ(RegistrySettings().GetLastUserName(), "Jürgen O'Brien") << "the next program run sees it";
}

TEST_F(Settings, ValuesReadAsTextByTheirType) {
  struct Row {
    const char* name;
    reg::Value value;
    std::string text;
  };
  // Binary values read as a signed 16-bit number, low byte first: 34 12 is 0x1234 = 4660 and FF FF
  // is -1. A single byte 80 has no high byte, which counts as 0, hence 128 and not a negative
  // number.
  const Row rows[] = {
      {"text", reg::Value::string("C:\\Spiele"), "C:\\Spiele"},
      {"text up to its nul", reg::Value::string(std::string("abc\0def", 7)), "abc"},
      {"dword", reg::Value::dword(7), ""},
      {"binary 34 12", reg::Value::binary("\x34\x12"), "4660"},
      {"binary ff ff", reg::Value::binary("\xFF\xFF"), "-1"},
      {"binary one byte 80", reg::Value::binary("\x80"), "128"},
      {"binary empty", reg::Value::binary(""), "0"},
      {"binary longer: its first two bytes", reg::Value::binary("\x01\x00\xFF"), "1"},
      {"expandable text", {reg::ValueType::ExpandString, "%HOME%"}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row overwrites the same name, so the type has to be replaced along with the data.
    store("v", row.value);
    EXPECT_EQ(QueryRegValue(*reg::Key::open(reg::Hive::CurrentUser, SettingsKey), "v"), row.text);
    EXPECT_EQ(ReadRegValue(reg::Hive::CurrentUser, SettingsKey, "v"), row.text);
  }
  EXPECT_EQ(ReadRegValue(reg::Hive::CurrentUser, SettingsKey, "missing"), "");
  EXPECT_EQ(ReadRegValue(reg::Hive::CurrentUser, "Software\\Nobody", "v"), "");
}

TEST_F(Settings, WriteRegStringMakesTheWholePathAndIgnoresARefusal) {
  WriteRegString(reg::Hive::CurrentUser, "A\\B\\C", "name", "wert");
  EXPECT_EQ(ReadRegValue(reg::Hive::CurrentUser, "a\\b\\c", "NAME"), "wert");
  // Spoils the file that holds this hive; the write must then swallow its failure and the read
  // fall back to empty text.
  testing_support::writeBytes(dir.file("HKEY_CURRENT_USER.json"), "broken");
  EXPECT_NO_THROW(WriteRegString(reg::Hive::CurrentUser, "A", "x", "y"));
  EXPECT_EQ(ReadRegValue(reg::Hive::CurrentUser, "A", "x"), "");
}
