#pragma once
// One sentence of the running commentary, tied to its tick and match minute.

#include <cstdint>
#include <string>

namespace seq {
class Reader;
}

class ClassMatchLogEntry {
 public:
  const std::string& sentence() const { return sentence_; }
  std::int32_t tick() const { return tick_; }
  std::int16_t minute() const { return minute_; }

  // Fills a new entry once: an entry that has its sentence, or an empty sentence, is refused.
  void SetEntry(const std::string& sentence, std::int32_t tick, std::int16_t minute);
  // Reads one entry line of a commentary file of the given version (only "V0.1" is known).
  void ReadFromFile(const std::string& version, seq::Reader& file);

 private:
  std::string sentence_;
  std::int32_t tick_ = 0;
  std::int16_t minute_ = 0;
};
