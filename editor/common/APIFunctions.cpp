#include "APIFunctions.h"

#include <cstdint>

#include "runtime/Error.h"

void WriteRegString(reg::Hive root, const std::string& subKey, const std::string& valueName, const std::string& data) {
  try {
    reg::Key::create(root, subKey).setString(valueName, data);
  } catch (const rt::Error&) {
    // the settings are a convenience; a registry that cannot be written is ignored
  }
}

std::string ReadRegValue(reg::Hive root, const std::string& subKey, const std::string& valueName) {
  const auto key = reg::Key::open(root, subKey);
  return key ? QueryRegValue(*key, valueName) : std::string();
}

std::string QueryRegValue(const reg::Key& key, const std::string& valueName) {
  const auto value = key.query(valueName);
  if (!value) return {};
  switch (value->type) {
    case reg::ValueType::String:
      return value->data.substr(0, value->data.find('\0'));
    case reg::ValueType::Binary: {
      const auto byte = [&](std::size_t i) {
        return i < value->data.size() ? static_cast<unsigned char>(value->data[i]) : 0u;
      };
      return std::to_string(static_cast<std::int16_t>(byte(0) | (byte(1) << 8)));
    }
    default:
      return {};
  }
}
