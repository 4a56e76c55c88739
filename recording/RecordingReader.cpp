/*
 * Pulls fields one after another from a sequential file and builds a match recording from them:
 * header, both teams with their players, then events and scenes in turn, closed by a last event.
 * Fields carry no names, so the order of the read calls is the file format; a call moved or left
 * out shifts what later calls receive. Counts read earlier steer the later loops, and the version
 * decides whether a scene has a side flag. A scene's ticks go through one reused player buffer,
 * which is handed over squad by squad.
 */
#include "RecordingReader.h"

#include <algorithm>

#include "ClassMatchRecording.h"
#include "runtime/Convert.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace {

// A scene's tick count comes from the file: room is made for at most this many ticks at once, more grow as read.
constexpr std::int32_t kTicksReservedAtMost = 1 << 16;

bool isAscii(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return false;
  return true;
}

// The trimmed identifier in UTF-8, written into a reused string.
void readIdentifier(seq::Reader& file, std::string& out) {
  // The raw field is a view into the reader's buffer and may not outlive the next read, so it is
  // copied into `out` here.
  const std::string_view raw = rt::trimBlanks(file.rawField());
  // ASCII bytes are the same in CP1252 and UTF-8, so such an identifier is copied without
  // conversion.
  if (isAscii(raw)) {
    out.assign(raw);
  } else {
    out.clear();
    rt::appendFromCp1252(out, raw);
  }
}

}  // namespace

RecordingReader::RecordingReader(ClassMatchRecording& recording, const std::string& path)
    : recording_(recording), file_(path) {}

void RecordingReader::read() {
  readHeader();
  readTeams();
  firstTick_ = true;
  double percentage = 0;
  // 64 bits: the event count may be the smallest 32-bit number.
  const std::int64_t scenes = static_cast<std::int64_t>(eventCount_) - 1;
  // Each scene lies between two events: an event count of 5 gives 4 pairs of event and scene, and
  // the fifth event is read after the loop. A count of 1 gives no scene.
  for (std::int64_t k = 1; k <= scenes; ++k) {
    recording_.Events_.add(readEvent());
    recording_.Scenes_.add(readScene());
    percentage += 100.0 / static_cast<double>(scenes);
    // Load gets a copy, so the running sum stays independent of what happens to the argument.
    double reported = percentage;
    recording_.Load(reported);
  }
  recording_.Events_.add(readEvent());
  file_.close();
}

void RecordingReader::readHeader() {
  version_ = file_.readText();
  eventCount_ = file_.readInt32();
  if (version_.substr(0, 4) != "V0.1")
    rt::raise(2001, "method ClassMatch.RecordingLoadFromFile",
              "File can't be opened: Unknown file format or format version!");
  // Must be set before the first scene, as readScene takes one field more when it is true.
  withSides_ = VersionInRange(version_, "V0.1.1", "");
  recording_.LeagueID_ = file_.readInt32();
  recording_.ScheduledDate_ = file_.readDate();
  recording_.ArenaID_ = file_.readInt32();
  recording_.FieldLength_ = file_.readInt16();
  recording_.FieldWidth_ = file_.readInt16();
}

void RecordingReader::readTeams() {
  std::int16_t counts[2] = {0, 0};
  for (int s = 0; s < 2; ++s) {
    recording_.TeamID_[s] = file_.readInt32();
    recording_.TeamName_[s] = file_.readText();
    counts[s] = file_.readInt16();
  }
  // Both team lines come before the first player line, so the two counts are kept until here.
  for (std::int16_t s = 0; s < 2; ++s) readPlayers(s, counts[s]);
}

void RecordingReader::readPlayers(std::int16_t squad, std::int16_t count) {
  for (std::int16_t i = 0; i < count; ++i) {
    auto stats = std::make_shared<ClassPlayerMatchStats>();
    stats->ReadFromFile(file_, version_);
    // Name and number are stored under the same trimmed identifier, so one key finds both. The
    // stats are moved into their collection last, after their getters have been used.
    const std::string key(rt::trimBlanks(stats->PlayerID()));
    recording_.PlayerNames_[squad].add(stats->PlayerName(), key);
    recording_.PlayerNumbers_[squad].add(stats->PlayerNumber(), key);
    recording_.PlayerStats_[squad].add(std::move(stats));
  }
}

std::shared_ptr<ClassMatchEvent> RecordingReader::readEvent() {
  auto event = std::make_shared<ClassMatchEvent>();
  event->tick(file_.readInt32());
  event->minute(file_.readInt16());
  event->EventType(file_.readInt16());
  event->EventName(file_.readText());
  event->EventText(file_.readText());
  event->PlayerID(file_.readText());
  event->Squad(file_.readInt16());
  return event;
}

std::shared_ptr<ClassMatchScene> RecordingReader::readScene() {
  auto scene = std::make_shared<ClassMatchScene>();
  const std::int16_t goals0 = file_.readInt16();
  const std::int16_t goals1 = file_.readInt16();
  // A braced list is evaluated from left to right, so squad 0 gets the first number; function
  // arguments would give no such guarantee.
  const std::int16_t active[2] = {file_.readInt16(), file_.readInt16()};
  const std::int32_t ticks = file_.readInt32();
  if (withSides_) scene->InvertedSides(file_.readBool());
  scene->Goals(0, goals0);
  scene->Goals(1, goals1);
  std::string id;
  for (std::int16_t s = 0; s < 2; ++s) {
    for (std::int16_t i = 0; i < active[s]; ++i) {
      readIdentifier(file_, id);
      scene->ActivePlayerIDs(s).add(id, id);
    }
  }
  if (ticks > 0) scene->ReplayTicks()->reserve(static_cast<std::size_t>(std::min(ticks, kTicksReservedAtMost)));
  for (std::int32_t i = 0; i < ticks; ++i) readTick(*scene, goals0, goals1);
  // Waits until the last tick is stored, since players added after a shrink make the last block
  // grow again.
  scene->PlayerData()->shrink();
  return scene;
}

void RecordingReader::readTick(ClassMatchScene& scene, std::int16_t goals0, std::int16_t goals1) {
  auto tick = scene.NewReplayTick();
  tick->tick(file_.readInt32());
  tick->minute(file_.readInt16());
  // Read into locals first, because the order in which arguments of a call are evaluated is
  // unspecified and x, y and z could be swapped.
  const double x = file_.readDouble();
  const double y = file_.readDouble();
  const double z = file_.readDouble();
  tick->BallCoord().SetCoordinates(x, y, z);
  tick->MatchStopped(file_.readBool());
  // A tick line holds no score of its own; the tick takes over that of its scene.
  tick->Goals(0, goals0);
  tick->Goals(1, goals1);
  const std::int16_t counts[2] = {file_.readInt16(), file_.readInt16()};
  // Both squads share players_, so the first must be handed to the tick before the second is read
  // over it.
  for (std::int16_t s = 0; s < 2; ++s) tick->SetPlayers(s, readTickPlayers(counts[s]));
  scene.ReplayTicks()->add(tick);
  // The range follows file order, without comparing: the first tick of the whole recording gives
  // the minimum, the latest one read the maximum. It therefore relies on ticks rising through the
  // file.
  if (firstTick_) recording_.MinTick_ = tick->tick();
  firstTick_ = false;
  recording_.MaxTick_ = tick->tick();
}

// Returns a view of players_ that holds until the next call. Entries beyond `count` may remain
// from a larger squad and lie outside the view; a negative count gives an empty one.
std::span<const TickPlayer> RecordingReader::readTickPlayers(std::int16_t count) {
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Grows with the lines actually read, never ahead of them.
    if (i == players_.size()) players_.emplace_back();
    TickPlayer& p = players_[i];
    readIdentifier(file_, p.PlayerID);
    double v[6];
    file_.readDoubles(v);
    p.sample = {v[0], v[1], v[2], v[3], v[4], v[5]};
    p.prone = file_.readBool();
  }
  return {players_.data(), n};
}
