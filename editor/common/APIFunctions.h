#pragma once
// The small registry routines of both programs. Nothing here reports a failure: reading gives "" and
// writing does nothing when the registry refuses.

#include <string>

#include "registry/Registry.h"

// Writes data as a text value, creating every missing key of the path.
void WriteRegString(reg::Hive root, const std::string& subKey, const std::string& valueName, const std::string& data);
// The value of an existing key as text; "" when the key or the value is missing.
std::string ReadRegValue(reg::Hive root, const std::string& subKey, const std::string& valueName);
// One value of an open key as text: a text value up to its first NUL; a binary value as the signed decimal
// text of its first two bytes (low byte first; missing bytes count as 0); any other type as "".
std::string QueryRegValue(const reg::Key& key, const std::string& valueName);
