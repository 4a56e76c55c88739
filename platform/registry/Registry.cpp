/*
 * Stores each hive as a JSON document in which a key is an object that nests its sub-keys and
 * values. Reads go through readHive and findNode and take no lock. Changes go through modifyHive,
 * which locks, reads, lets editNode walk down to the key and run a callback there, and writes the
 * file only if the callback reports a change. A Key holds just its hive and path parts, so the key
 * it names may vanish while it exists. A Batch queues its changes and runs them in one modifyHive
 * call.
 */
#include "Registry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdlib>
#include <functional>

#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace reg {

namespace {

constexpr const char* kSource = "Registry";
// A key is an object with up to two members: "keys" maps sub-key names to further such objects,
// "values" maps value names to objects of "type" and "data". Either may be missing, which reads as
// empty because toObject() then gives an empty object.
const QString kKeys = QStringLiteral("keys");
const QString kValues = QStringLiteral("values");
const QString kType = QStringLiteral("type");
const QString kData = QStringLiteral("data");

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& q) { return q.toStdString(); }

QString hiveFile(Hive hive) {
  const char* name = hive == Hive::CurrentUser ? "HKEY_CURRENT_USER.json" : "HKEY_CLASSES_ROOT.json";
  return QDir(q(storageFolder())).filePath(QString::fromLatin1(name));
}

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter: "\A\\B\"
// gives A and B. An empty path gives no parts, which stands for the hive's root.
std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('\\', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The member of obj whose name equals name without regard to case, or an empty text.
QString findName(const QJsonObject& obj, std::string_view name) {
  // QJsonObject looks names up by exact case, so the members are scanned one by one.
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (rt::equalsNoCase(s(it.key()), name)) return it.key();
  return {};
}

// The empty name needs its own test, since findName's empty result means that nothing was found
// and could not tell a present default value from an absent one.
bool hasName(const QJsonObject& obj, std::string_view name) {
  if (name.empty()) return obj.contains(QString());
  return !findName(obj, name).isEmpty();
}

// The spelling to store or look up under: the existing member's when one matches, so that setting
// "SIZE" over "Size" replaces that value instead of adding a second one.
QString nameOrNew(const QJsonObject& obj, std::string_view name) {
  if (name.empty()) return {};
  const QString found = findName(obj, name);
  return found.isEmpty() ? q(name) : found;
}

// Absent file: an empty hive. Unreadable or malformed file: none.
std::optional<QJsonObject> readHive(Hive hive) {
  QFile file(hiveFile(hive));
  if (!file.exists()) return QJsonObject{};
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  // Kept apart from the absent file, because modifyHive would otherwise take a damaged hive for an
  // empty one and overwrite it.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

// The node at parts, or none.
std::optional<QJsonObject> findNode(const QJsonObject& root, const std::vector<std::string>& parts) {
  QJsonObject node = root;
  for (const auto& part : parts) {
    const QJsonObject keys = node.value(kKeys).toObject();
    const QString name = findName(keys, part);
    if (name.isEmpty()) return std::nullopt;
    node = keys.value(name).toObject();
  }
  return node;
}

// Changes the node at parts; create makes missing keys, else a missing key leaves the hive unchanged and
// the change reports false. The change returns whether it changed anything.
bool editNode(QJsonObject& node, const std::vector<std::string>& parts, std::size_t at, bool create,
              const std::function<bool(QJsonObject&)>& change) {
  // With parts A and B, the change runs at depth 2, on B's object; with no parts it runs on the
  // root itself.
  if (at == parts.size()) return change(node);
  QJsonObject keys = node.value(kKeys).toObject();
  QString name = findName(keys, parts[at]);
  if (name.isEmpty()) {
    if (!create) return false;
    name = q(parts[at]);
  }
  QJsonObject child = keys.value(name).toObject();
  // child and keys are copies, so each level has to put its own back into its parent on the way
  // up. Returning before that drops the copies, along with any keys made on the way.
  if (!editNode(child, parts, at + 1, create, change)) return false;
  keys.insert(name, child);
  node.insert(kKeys, keys);
  return true;
}

// Runs change on the hive under the hive's lock and writes the result; returns change's answer.
bool modifyHive(Hive hive, const std::vector<std::string>& parts, bool create,
                const std::function<bool(QJsonObject&)>& change) {
  const QString path = hiveFile(hive);
  // The folder must exist before the lock, as the lock file lies in it beside the hive file.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) rt::raise(rt::err::PathFileAccess, kSource);
  QLockFile lock(path + QStringLiteral(".lock"));
  // Waits up to ten seconds. The lock is taken before the hive is read and held until the function
  // returns, so that no other writer's change falls between the read and the write and is lost.
  if (!lock.tryLock(10000)) rt::raise(rt::err::PathFileAccess, kSource);
  std::optional<QJsonObject> root = readHive(hive);
  if (!root) rt::raise(rt::err::PathFileAccess, kSource);
  if (!editNode(*root, parts, 0, create, change)) return false;
  // QSaveFile writes to a temporary file and puts it in place of the hive file at commit(), so a
  // failed write leaves the old hive as it was.
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(*root).toJson()) < 0 || !out.commit())
    rt::raise(rt::err::PathFileAccess, kSource);
  return true;
}

// Text types are stored as readable text, the others as hex digits: a DWord of 258 has the bytes
// 02 01 00 00 and becomes "02010000".
QString encodeData(const Value& value) {
  const QByteArray bytes(value.data.data(), static_cast<qsizetype>(value.data.size()));
  switch (value.type) {
    case ValueType::String:
    case ValueType::ExpandString:
    case ValueType::MultiString:
      return QString::fromUtf8(bytes);
    default:
      return QString::fromLatin1(bytes.toHex());
  }
}

// The reverse of encodeData. A missing or unknown type name reads as None, whose data is taken as
// hex.
Value decodeValue(const QJsonObject& obj) {
  Value value;
  value.type = typeFromName(s(obj.value(kType).toString()));
  const QString data = obj.value(kData).toString();
  switch (value.type) {
    case ValueType::String:
    case ValueType::ExpandString:
    case ValueType::MultiString:
      value.data = s(data);
      break;
    default:
      value.data = QByteArray::fromHex(data.toLatin1()).toStdString();
  }
  return value;
}

bool setValue(QJsonObject& node, std::string_view name, const Value& value) {
  QJsonObject values = node.value(kValues).toObject();
  values.insert(nameOrNew(values, name), QJsonObject{{kType, q(typeName(value.type))}, {kData, encodeData(value)}});
  node.insert(kValues, values);
  return true;
}

// Removes the sub-key name of parent with everything below it; false when there is none.
bool removeSubKey(QJsonObject& parent, std::string_view name) {
  QJsonObject keys = parent.value(kKeys).toObject();
  const QString found = findName(keys, name);
  if (found.isEmpty()) return false;
  keys.remove(found);
  parent.insert(kKeys, keys);
  return true;
}

std::vector<std::string> memberNames(const QJsonObject& obj) {
  std::vector<std::string> names;
  for (auto it = obj.begin(); it != obj.end(); ++it) names.push_back(s(it.key()));
  return names;
}

}  // namespace

std::string storageFolder() {
  if (const char* folder = std::getenv(FolderVariable); folder && *folder) return folder;
  return s(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
               .filePath(QStringLiteral("fulvanto/registry")));
}

// The change reports true even when the key was already there, so the file is written in either
// case.
Key Key::create(Hive hive, std::string_view path) {
  auto parts = splitPath(path);
  modifyHive(hive, parts, true, [](QJsonObject&) { return true; });
  return Key(hive, std::move(parts));
}

std::optional<Key> Key::open(Hive hive, std::string_view path) {
  auto parts = splitPath(path);
  const auto root = readHive(hive);
  if (!root || !findNode(*root, parts)) return std::nullopt;
  return Key(hive, std::move(parts));
}

bool Key::removeTree(Hive hive, std::string_view path) {
  auto parts = splitPath(path);
  // The root has no parent to be removed from, so an empty path is refused. A key that is not
  // there ends here too, without taking the lock; removeSubKey looks again under the lock in case
  // the key went meanwhile.
  if (parts.empty() || !open(hive, path)) return false;
  const std::string last = parts.back();
  parts.pop_back();
  return modifyHive(hive, parts, false, [&](QJsonObject& parent) { return removeSubKey(parent, last); });
}

std::optional<Value> Key::query(std::string_view name) const {
  const auto root = readHive(hive_);
  if (!root) return std::nullopt;
  const auto node = findNode(*root, parts_);
  if (!node) return std::nullopt;
  const QJsonObject values = node->value(kValues).toObject();
  // Needed before the lookup, as nameOrNew hands back the name asked for when there is no such
  // value.
  if (!hasName(values, name)) return std::nullopt;
  return decodeValue(values.value(nameOrNew(values, name)).toObject());
}

void Key::set(std::string_view name, const Value& value) const {
  const bool done = modifyHive(hive_, parts_, false, [&](QJsonObject& node) { return setValue(node, name, value); });
  // setValue reports true whatever it replaces, so false can only mean that a key on the path is
  // missing.
  if (!done) rt::raise(rt::err::PathNotFound, kSource);
}

bool Key::remove(std::string_view name) const {
  return modifyHive(hive_, parts_, false, [&](QJsonObject& node) {
    QJsonObject values = node.value(kValues).toObject();
    // Reporting false leaves the file unwritten.
    if (!hasName(values, name)) return false;
    values.remove(nameOrNew(values, name));
    node.insert(kValues, values);
    return true;
  });
}

std::vector<std::string> Key::subKeyNames() const {
  const auto root = readHive(hive_);
  const auto node = root ? findNode(*root, parts_) : std::nullopt;
  return node ? memberNames(node->value(kKeys).toObject()) : std::vector<std::string>{};
}

std::vector<std::string> Key::valueNames() const {
  const auto root = readHive(hive_);
  const auto node = root ? findNode(*root, parts_) : std::nullopt;
  return node ? memberNames(node->value(kValues).toObject()) : std::vector<std::string>{};
}

std::string Key::path() const {
  std::string joined;
  for (const auto& part : parts_) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  return joined;
}

// Only queues the change, with its own copies of path, name and value; the hive is not touched
// before commit().
Batch& Batch::set(std::string_view path, std::string_view name, const Value& value) {
  changes_.push_back({false, splitPath(path), std::string(name), value});
  return *this;
}

Batch& Batch::removeTree(std::string_view path) {
  changes_.push_back({true, splitPath(path), {}, {}});
  return *this;
}

void Batch::commit() {
  if (changes_.empty()) return;
  // Run on the root with no parts, so that all changes work on one object in memory, each seeing
  // those before it: a value set under A is gone if A is removed later in the batch. The answers
  // of the inner editNode calls are ignored, since removing a missing key is no error here.
  modifyHive(hive_, {}, true, [&](QJsonObject& root) {
    for (const Change& c : changes_) {
      if (!c.remove) {
        editNode(root, c.parts, 0, true, [&](QJsonObject& node) { return setValue(node, c.name, c.value); });
      } else if (!c.parts.empty()) {
        const std::vector<std::string> parent(c.parts.begin(), c.parts.end() - 1);
        editNode(root, parent, 0, false, [&](QJsonObject& node) { return removeSubKey(node, c.parts.back()); });
      }
    }
    return true;
  });
  // Reached only once the file is written, so a failed commit keeps its changes queued.
  changes_.clear();
}

}  // namespace reg
