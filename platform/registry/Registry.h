#pragma once
// The registry stand-in: hives of keys with typed values, one file per hive under the user's config folder.
// Key and value names are compared without regard to case and keep the case they were created with; the
// empty value name is the key's default value. Every call reads the file afresh, so a change made by another
// program is seen at once; writes replace the file whole, under a lock, so readers never see half a change.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registry/RegistryValue.h"

namespace reg {

enum class Hive { CurrentUser, ClassesRoot };

// The environment variable that points the hive files at another folder (tests use a temporary one).
inline constexpr const char* FolderVariable = "FV_REGISTRY_DIR";
// The folder of the hive files: the variable's value, else "fulvanto/registry" in the user's config folder.
std::string storageFolder();

class Key {
 public:
  // The key at the path ("Software\Vastrel-IT\Fulvanto"), creating every missing key on the way;
  // 75 when the hive file cannot be read or written.
  static Key create(Hive hive, std::string_view path);
  // The existing key, or none when some part of the path is missing.
  static std::optional<Key> open(Hive hive, std::string_view path);
  // Removes the key with all keys and values below it; false when there was no such key.
  static bool removeTree(Hive hive, std::string_view path);

  // None when the value, or the key itself, no longer exists.
  std::optional<Value> query(std::string_view name) const;
  // 76 when the key was removed meanwhile, 75 when the hive file cannot be written.
  void set(std::string_view name, const Value& value) const;
  void setString(std::string_view name, std::string_view text) const { set(name, Value::string(text)); }
  // False when there was no such value.
  bool remove(std::string_view name) const;
  std::vector<std::string> subKeyNames() const;
  std::vector<std::string> valueNames() const;

  Hive hive() const { return hive_; }
  // The path as opened, parts joined with "\".
  std::string path() const;

 private:
  Key(Hive hive, std::vector<std::string> parts) : hive_(hive), parts_(std::move(parts)) {}

  Hive hive_;
  std::vector<std::string> parts_;
};

// Several changes to one hive made together, under one lock and in one write, so that other readers see all
// of them or none.
class Batch {
 public:
  explicit Batch(Hive hive) : hive_(hive) {}

  // Sets a value of the key at path (the empty name: its default value), creating every missing key on the way.
  Batch& set(std::string_view path, std::string_view name, const Value& value);
  Batch& setString(std::string_view path, std::string_view name, std::string_view text) {
    return set(path, name, Value::string(text));
  }
  // Removes the key at path with all keys and values below it, when there is one.
  Batch& removeTree(std::string_view path);
  // Makes the changes in the order given; 75 when the hive file cannot be read or written, and then nothing is
  // changed.
  void commit();

 private:
  struct Change {
    bool remove;
    std::vector<std::string> parts;
    std::string name;
    Value value;
  };
  Hive hive_;
  std::vector<Change> changes_;
};

}  // namespace reg
