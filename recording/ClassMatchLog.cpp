/*
 * Builds the commentary of a match, saves and loads it, and finds the entry for a tick. AddEntry
 * compares each sentence's player, squad and tone with those of the sentence before, takes a
 * conjunction from the table in prefixFor and then remembers the new values for the next call.
 * Clear drops that memory but no entries. The lookup is a binary search, so entries must be added
 * in ascending order of tick.
 */
#include "ClassMatchLog.h"

#include <optional>

#include "DiskFull.h"
#include "SeqReader.h"
#include "SeqWriter.h"
#include "runtime/Error.h"

// The eight rows cover every mix of the three flags. Example: another player of the same squad
// after a positive sentence gets no prefix for a positive sentence and "ABER: " for a negative
// one.
const char* ClassMatchLog::prefixFor(bool samePlayer, bool sameSquad, bool lastPositive, bool positive) {
  struct Row {
    bool samePlayer, sameSquad, lastPositive;
    const char* ifPositive;
    const char* ifNegative;
  };
  static constexpr Row kRows[] = {
      {true, true, true, "UND: ", "ABER: "},     {true, true, false, "DOCH: ", "UND: "},
      {true, false, true, "ABER: ", "UND: "},    {true, false, false, "UND: ", "DOCH: "},
      {false, true, true, "", "ABER: "},         {false, true, false, "DOCH: ", "UND: "},
      {false, false, true, "ABER: ", "UND: "},   {false, false, false, "", "ABER: "},
  };
  for (const Row& r : kRows)
    if (r.samePlayer == samePlayer && r.sameSquad == sameSquad && r.lastPositive == lastPositive)
      return positive ? r.ifPositive : r.ifNegative;
  return "";
}

void ClassMatchLog::AddEntry(const std::string& sentence, std::int32_t iTick, std::int16_t iMinute, Subject Player,
                             Subject Squad, bool Positive) {
  // lastSentence_ holds the sentence without its prefix, so a repeat is recognised even when the
  // stored entry begins with "UND: ".
  if (sentence == lastSentence_) return;
  if (sentence.empty())
    rt::raise(rt::ObjectErrorBase + 2008, "ClassMatchLogEntry.SetEntry()", "A sentence must be specified!");
  const bool samePlayer = Player == lastPlayer_;
  const bool sameSquad = Squad == lastSquad_;
  const char* prefix = "";
  if (Player || Squad) {
    // A conjunction needs something to join to: a player or squad that differs from the last one
    // counts only if there was a last one. The first sentence about a player therefore stands
    // without a prefix.
    if (!(!samePlayer && !lastPlayer_) && !(!sameSquad && !lastSquad_))
      prefix = prefixFor(samePlayer, sameSquad, lastPositive_, Positive);
  }
  auto entry = std::make_shared<ClassMatchLogEntry>();
  entry->SetEntry(prefix + sentence, iTick, iMinute);
  lastSentence_ = sentence;
  // The subjects are moved from here on, so the comparisons above must come first.
  lastPlayer_ = std::move(Player);
  lastSquad_ = std::move(Squad);
  lastPositive_ = Positive;
  entries_.add(std::move(entry));
}

void ClassMatchLog::Clear() {
  lastSentence_.clear();
  lastPlayer_.reset();
  lastSquad_.reset();
  lastPositive_ = true;
}

void ClassMatchLog::SaveLogToFile(const std::string& path) const {
  std::optional<seq::Writer> file;
  diskfull::retry([&] { file.emplace(path); });
  diskfull::retry([&] { file->write({"V0.1", entries_.count()}); });
  // Each line has its own retry, so repeating one does not write the earlier lines again.
  for (const auto& e : entries_) diskfull::retry([&] { file->write({e->tick(), e->minute(), e->sentence()}); });
  diskfull::retry([&] { file->close(); });
}

void ClassMatchLog::LoadLogFromFile(const std::string& path) {
  entries_.clear();
  seq::Reader file(path);
  const std::string version = file.readText();
  const std::int16_t count = file.readInt16();
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_shared<ClassMatchLogEntry>();
    // The version is checked by each entry rather than once for the file.
    entry->ReadFromFile(version, file);
    entries_.add(std::move(entry));
  }
  file.close();
}

// Example with ticks 10, 20, 20, 30: tick 20 gives entry 2, tick 25 gives entry 3, and tick 5
// gives entry 1.
std::shared_ptr<ClassMatchLogEntry> ClassMatchLog::GetEntryAtTick(std::int32_t tick) const {
  const int n = entries_.count();
  if (n == 0) return nullptr;
  const auto tickOf = [&](int i) { return entries_.item(i)->tick(); };
  int low = 1;
  int high = n;
  int mid = 0;
  bool found = false;
  while (low < high) {
    mid = low + (high - low) / 2;
    const std::int32_t t = tickOf(mid);
    found = t == tick;
    // On a match the search goes on to the left, so that the first of several entries with the
    // same tick is found.
    if (t < tick) low = mid + 1;
    else if (found) high = mid;
    else high = mid - 1;
  }
  if (found) return entries_.item(mid);
  if (high < 1) return entries_.item(1);
  // Entries before low are known to lie before the tick; if the entry at high lies after it, its
  // predecessor is the answer.
  if (tickOf(high) <= tick || high == 1) return entries_.item(high);
  return entries_.item(high - 1);
}
