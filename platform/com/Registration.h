#pragma once
// Inside the com library: reading the class registrations back.

#include <optional>
#include <string>

#include "com/Guid.h"

namespace com {

// The library registered to serve the class, or none.
std::optional<std::string> registeredLibrary(const CLSID& clsid);

}  // namespace com
