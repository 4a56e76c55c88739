/*
 * Derives a commentary file's name from its recording's and finds a file on disk despite differing
 * letter case.
 */
#include "MatchFiles.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "runtime/Convert.h"
#include "runtime/Cp1252.h"

namespace fs = std::filesystem;

std::string CommentaryPathFor(const std::string& recordingPath) {
  const std::string path(rt::trimBlanks(recordingPath));
  // The length test comes first, since size() - 4 would wrap around for a shorter name.
  if (path.size() >= 4 && rt::equalsNoCase(std::string_view(path).substr(path.size() - 4), ".fvr"))
    return path.substr(0, path.size() - 4) + ".fvl";
  return path + ".fvl";
}

std::string ExistingFileLike(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  const fs::path wanted(path);
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (rt::equalsNoCase(it->path().filename().string(), wanted.filename().string())) matches.push_back(it->path());
  // A folder that cannot be opened also ends here, because the iterator then equals end.
  if (matches.empty()) return path;
  std::sort(matches.begin(), matches.end());
  // A bare name was searched under ".", so only the file name goes back.
  return (wanted.has_parent_path() ? matches.front() : matches.front().filename()).string();
}
