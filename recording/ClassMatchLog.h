#pragma once
// The running commentary of one match, with the joining of consecutive sentences and its file.

#include <cstdint>
#include <memory>
#include <string>

#include "ClassMatchLogEntry.h"
#include "runtime/Collection.h"

class ClassMatchLog {
 public:
  // The program's player and squad objects, compared by identity only.
  using Subject = std::shared_ptr<const void>;

  // Appends the sentence with its conjunction prefix; a repeat of the last sentence is dropped.
  // An empty sentence is refused (0x800407D8) before anything changes.
  void AddEntry(const std::string& sentence, std::int32_t iTick, std::int16_t iMinute, Subject Player = nullptr,
                Subject Squad = nullptr, bool Positive = true);
  // Forgets the joining state; the entries stay.
  void Clear();

  void SaveLogToFile(const std::string& path) const;
  // Replaces the entries by those of the file; on failure the entries read so far stay.
  void LoadLogFromFile(const std::string& path);
  // The first entry at that tick, else the last one before it, else the first entry; none when empty.
  std::shared_ptr<ClassMatchLogEntry> GetEntryAtTick(std::int32_t tick) const;

  const rt::Collection<std::shared_ptr<ClassMatchLogEntry>>& Entries() const { return entries_; }

 private:
  static const char* prefixFor(bool samePlayer, bool sameSquad, bool lastPositive, bool positive);

  rt::Collection<std::shared_ptr<ClassMatchLogEntry>> entries_;
  std::string lastSentence_;
  Subject lastPlayer_;
  Subject lastSquad_;
  bool lastPositive_ = false;
};
