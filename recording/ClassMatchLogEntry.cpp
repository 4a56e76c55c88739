/*
 * Fills a commentary entry, either once from a sentence or from a file.
 */
#include "ClassMatchLogEntry.h"

#include "SeqReader.h"
#include "runtime/Error.h"

void ClassMatchLogEntry::SetEntry(const std::string& sentence, std::int32_t tick, std::int16_t minute) {
  // A stored sentence marks the entry as filled, which is why an empty one is refused below.
  if (!sentence_.empty())
    rt::raise(rt::ObjectErrorBase + 2009, "ClassMatchLogEntry.SetEntry()", "Modifying an existing entry is not allowed!");
  if (sentence.empty())
    rt::raise(rt::ObjectErrorBase + 2008, "ClassMatchLogEntry.SetEntry()", "A sentence must be specified!");
  sentence_ = sentence;
  tick_ = tick;
  minute_ = minute;
}

void ClassMatchLogEntry::ReadFromFile(const std::string& version, seq::Reader& file) {
  if (version != "V0.1")
    rt::raise(rt::ObjectErrorBase + 2009, "ClassMatchLogEntry.ReadFromFile()", "Unsupported version: " + version);
  // The order of tick, minute and sentence must match what ClassMatchLog::SaveLogToFile writes.
  tick_ = file.readInt32();
  minute_ = file.readInt16();
  sentence_ = file.readText();
}
