#include "basFVMVMain.h"

#include "MatchViewer.h"
#include "ShowError.h"

std::string GetCommandLineFile(const std::vector<std::string>& arguments) {
  std::string line;
  for (const auto& argument : arguments) line += (line.empty() ? "" : " ") + argument;
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') return line.substr(1, line.size() - 2);
  return line;
}

void Main(const std::vector<std::string>& arguments) {
  MatchViewer viewer;
  try {
    viewer.SetRecordingFile(GetCommandLineFile(arguments));
    viewer.showModal();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}
