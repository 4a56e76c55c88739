#pragma once
// The scripts that requests received by zolserver asked for ("ExecuteQuery.php", "UpdateRecord.php", ...).

#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> scriptsOf(const std::vector<std::string>& requests) {
  std::vector<std::string> out;
  for (const auto& r : requests) {
    const auto start = r.find("/zol/") + 5;
    out.push_back(r.substr(start, r.find_first_of(" ?", start) - start));
  }
  return out;
}

}  // namespace testing_support
