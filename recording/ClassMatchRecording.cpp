/*
 * Loads a recorded match, plays it tick by tick, seeks in it and counts where the ball was. A
 * cursor of scene, tick and their numbers is shared by playback and seeking; takeScene and
 * takeTick move it, in that order, because a tick is looked up in the current scene. ShowNextTick
 * steps forward and raises the match events between scenes, while FindTickScene jumps without
 * raising them. Scene and tick positions count from 1, and 0 stands for no scene.
 */
#include "ClassMatchRecording.h"

#include <cmath>

#include "RecordingReader.h"
#include "RecordingWriter.h"
#include "runtime/Error.h"

namespace {

constexpr const char* kFindSource = "ClassMatchRecording.FindTickScene";

// The grid cell of a coordinate, clamped into the border cells before it becomes an integer.
int cellOf(double value, double size, int cells) {
  // With 10 cells on a length of 105, 52.5 falls into cell 5; 105 itself would give 10 and is
  // moved into cell 9.
  const double q = std::floor(value * cells / size);
  if (!(q >= 0)) return 0;  // NaN too
  if (q > cells - 1) return cells - 1;
  return static_cast<int>(q);
}

}  // namespace

std::shared_ptr<ClassCoordinates> ClassMatchRecording::BallCoord() const {
  if (!CurrentTick_) return nullptr;
  // The caller gets a copy, so changing it does not move the ball in the recording.
  return CurrentTick_->BallCoord().Clone();
}

void ClassMatchRecording::clear() {
  Scenes_.clear();
  Events_.clear();
  for (int s = 0; s < 2; ++s) {
    TeamID_[s] = 0;
    TeamName_[s].clear();
    AllPlayers_[s].clear();
    PlayerNames_[s].clear();
    PlayerNumbers_[s].clear();
    PlayerStats_[s].clear();
    CurrentGoals_[s] = 0;
  }
  LeagueID_ = ArenaID_ = 0;
  ScheduledDate_ = rt::DateTime();
  FieldLength_ = FieldWidth_ = 0;
  MinTick_ = MaxTick_ = 0;
  CurrentSceneNo_ = sceneIndex_ = CurrentTickNo_ = CurrentAbsTickNo_ = 0;
  CurrentScene_.reset();
  CurrentTick_.reset();
  grid_ = {};
  // Makes the next BallPos count the new scenes instead of returning the old grid.
  gridComputed_ = false;
}

void ClassMatchRecording::SaveToFile(const std::string& iFileName, const engine::Match& iMatch, bool iBinary) const {
  if (iBinary) return;
  RecordingWriter(*this, iMatch).write(iFileName);
}

void ClassMatchRecording::LoadFromFile(const std::string& iFileName, bool iBinary) {
  // Runs before the binary check, so a binary load leaves an empty recording.
  clear();
  if (iBinary) return;
  RecordingReader(*this, iFileName).read();
  // Puts the cursor on the first tick; a recording without any replay tick raises an error here.
  FindTickScene(0);
}

// ---- playback cursor ----

std::shared_ptr<ClassMatchScene> ClassMatchRecording::sceneAt(std::int32_t no) const {
  return no >= 1 && no <= Scenes_.count() ? Scenes_.item(no) : nullptr;
}

std::int32_t ClassMatchRecording::ticksIn(std::int32_t sceneNo) const {
  const auto scene = sceneAt(sceneNo);
  return scene ? scene->TickCount() : 0;
}

// Scenes without ticks are passed over. An argument of 0 finds the first scene that has some, and
// a result of 0 means there is none.
std::int32_t ClassMatchRecording::nextSceneWithTicks(std::int32_t after) const {
  for (std::int32_t k = after + 1; k <= Scenes_.count(); ++k)
    if (ticksIn(k) > 0) return k;
  return 0;
}

std::int32_t ClassMatchRecording::lastSceneWithTicks() const {
  for (std::int32_t k = Scenes_.count(); k >= 1; --k)
    if (ticksIn(k) > 0) return k;
  return 0;
}

// False when the scene has been removed from the list, or when playback stands on a scene without
// ticks and still holds the tick of an earlier one.
bool ClassMatchRecording::cursorOnTick() const {
  return CurrentTick_ && CurrentScene_ && sceneAt(sceneIndex_) == CurrentScene_ && CurrentTickNo_ >= 1 &&
         CurrentTickNo_ <= CurrentScene_->TickCount();
}

void ClassMatchRecording::takeScene(std::int32_t no) {
  CurrentScene_ = Scenes_.item(no);
  // The two numbers part at a scene's end: ShowNextTick moves CurrentSceneNo_ on, while
  // sceneIndex_ stays with the scene that CurrentScene_ holds.
  CurrentSceneNo_ = sceneIndex_ = no;
  CurrentGoals_[0] = CurrentScene_->Goals(0);
  CurrentGoals_[1] = CurrentScene_->Goals(1);
}

void ClassMatchRecording::takeTick(std::int32_t position) {
  CurrentTickNo_ = position;
  CurrentTick_ = CurrentScene_->ReplayTicks()->item(position);
  CurrentAbsTickNo_ = CurrentTick_->tick();
}

// Forward within the current scene to the first tick at or after the target, or its last tick.
void ClassMatchRecording::advanceTo(std::int32_t target) {
  const auto& ticks = *CurrentScene_->ReplayTicks();
  std::int32_t p = CurrentTickNo_;
  while (p < ticks.count() && ticks.item(p)->tick() < target) ++p;
  takeTick(p);
}

// Expects a target after the current scene. With scenes covering ticks 1 to 100 and 110 to 200,
// target 105 skips the first and lands on 110, the first tick after the gap.
void ClassMatchRecording::seekForward(std::int32_t target) {
  std::int32_t k = nextSceneWithTicks(sceneIndex_);
  while (k != 0 && Scenes_.item(k)->MaxAbsTickNo() < target) k = nextSceneWithTicks(k);
  // After the last tick of the recording: its last tick.
  takeScene(k != 0 ? k : lastSceneWithTicks());
  takeTick(1);
  advanceTo(target);
}

// Expects a target before the current scene. Walks back to the nearest scene that starts at or
// before the target; if none does, the earliest scene with ticks is left in found.
void ClassMatchRecording::seekBackward(std::int32_t target) {
  std::int32_t found = 0;
  for (std::int32_t k = sceneIndex_ - 1; k >= 1; --k) {
    if (ticksIn(k) == 0) continue;
    found = k;
    if (Scenes_.item(k)->MinAbsTickNo() <= target) break;
  }
  if (found == 0) found = sceneIndex_;
  if (Scenes_.item(found)->MaxAbsTickNo() < target) {
    // The target falls into the gap after that scene: the first tick after the gap.
    takeScene(nextSceneWithTicks(found));
    takeTick(1);
    return;
  }
  takeScene(found);
  takeTick(1);
  advanceTo(target);
}

// Moves the cursor to a tick number, starting from where it stands to keep the walk short. Without
// a usable position it starts from the first tick.
void ClassMatchRecording::FindTickScene(std::int32_t iAbsTickNo) {
  const std::int32_t first = nextSceneWithTicks(0);
  if (first == 0) rt::raise(rt::err::SubscriptOutOfRange, kFindSource, "The recording holds no replay tick.");
  if (iAbsTickNo <= MinTick_ || !cursorOnTick()) {
    takeScene(first);
    takeTick(1);
    if (iAbsTickNo <= MinTick_) return;
  }
  const ClassMatchScene& scene = *CurrentScene_;
  if (iAbsTickNo > scene.MaxAbsTickNo()) {
    seekForward(iAbsTickNo);
  } else if (iAbsTickNo < scene.MinAbsTickNo()) {
    seekBackward(iAbsTickNo);
  } else if (iAbsTickNo < CurrentAbsTickNo_) {
    const auto& ticks = *scene.ReplayTicks();
    // Going back within a scene ends on the last tick at or before the target: from 30 in ticks
    // 10, 20, 30, target 15 gives 10, while going forward from 10 gives 20.
    std::int32_t p = CurrentTickNo_;
    while (p > 1 && ticks.item(p)->tick() > iAbsTickNo) --p;
    takeTick(p);
  } else {
    advanceTo(iAbsTickNo);
  }
  // A seek within the last scene after the final whistle lets playback resume.
  CurrentSceneNo_ = sceneIndex_;
}

// Only a negative number has an effect: it restarts playback, because ShowNextTick begins at scene
// 1 when no tick is held.
void ClassMatchRecording::ShowTickNo(std::int32_t TickNo) {
  if (TickNo >= 0 || Scenes_.empty()) return;
  CurrentTick_.reset();
  ShowNextTick();
}

// Advances by one tick, or into the next scene after the last tick of the current one. After the
// final scene CurrentSceneNo_ stays past the end, so further calls return early and the closing
// event is not raised again.
void ClassMatchRecording::ShowNextTick() {
  if (!CurrentTick_) {
    CurrentSceneNo_ = 1;
    CurrentTickNo_ = 1;
    CurrentAbsTickNo_ = MinTick_;
    if (!Scenes_.empty()) takeScene(1);
  }
  if (CurrentSceneNo_ > LastSceneNo() || !CurrentScene_) return;
  if (CurrentTickNo_ >= CurrentScene_->TickCount()) {
    ++CurrentSceneNo_;
    // Handlers still see the ended scene, its tick and its goals; only the scene number has moved on.
    if (CurrentSceneNo_ <= Events_.count()) RaiseMatchEvent(*Events_.item(CurrentSceneNo_));
    // Checked again because a handler may have cleared the recording or moved the cursor during
    // the event.
    if (CurrentSceneNo_ > LastSceneNo() || CurrentSceneNo_ < 1) return;
    takeScene(CurrentSceneNo_);
    CurrentTickNo_ = 1;
  } else {
    ++CurrentTickNo_;
  }
  // A scene without ticks keeps the tick shown before.
  if (CurrentTickNo_ <= CurrentScene_->TickCount()) takeTick(CurrentTickNo_);
}

void ClassMatchRecording::RaiseMatchEvent(const ClassMatchEvent& event) {
  switch (event.EventType()) {
    case MatchEventType::KickOff: KickOff(); break;
    case MatchEventType::ThrowIn: ThrowIn(); break;
    case MatchEventType::CornerKick: CornerKick(); break;
    case MatchEventType::OldGoal:
    case MatchEventType::Goal: {
      // Handlers get a local copy, so the stored event text stays as it is whatever they do with
      // it.
      std::string standings = event.EventText();
      Goal(standings);
      break;
    }
    case MatchEventType::FirstHalfOver: FirstHalfOver(); break;
    case MatchEventType::MatchOver: MatchOver(); break;
    // Start of match, ball out of field and unknown codes raise nothing.
    default: break;
  }
}

// ---- ball grid and release ----

ClassMatchRecording::BallGrid ClassMatchRecording::BallPos() {
  // The grid is counted on first use and kept until clear.
  if (!gridComputed_) CalcBallPos();
  return grid_;
}

void ClassMatchRecording::CalcBallPos() {
  if (FieldLength_ <= 0 || FieldWidth_ <= 0)
    rt::raise(2009, "ClassMatchRecording.BallPos",
              "The pitch size is unknown: FieldLength and FieldWidth must be positive.");
  // Counted in a local grid and stored at the end, so grid_ never holds a partial count.
  BallGrid grid{};
  for (const auto& scene : Scenes_) {
    if (!scene->ReplayTicks()) continue;
    for (const auto& tick : *scene->ReplayTicks()) {
      if (tick->MatchStopped()) continue;
      int column = cellOf(tick->BallCoord().x(), FieldLength_, kGridColumns);
      int row = cellOf(tick->BallCoord().y(), FieldWidth_, kGridRows);
      if (scene->InvertedSides()) {
        // Turning both axes brings scenes played with swapped ends into one direction: of 10
        // columns, column 2 becomes column 7.
        column = kGridColumns - 1 - column;
        row = kGridRows - 1 - row;
      }
      ++grid[column][row];
    }
  }
  grid_ = grid;
  gridComputed_ = true;
}

void ClassMatchRecording::Unload() {
  // Converted before subtracting, so that the difference cannot overflow a 32-bit integer.
  const double span = static_cast<double>(MaxTick_) - static_cast<double>(MinTick_);
  if (span <= 0) return;
  // The percentage that one tick stands for: with a span of 1000, a scene of 250 ticks adds 25.
  const double share = 100.0 / span;
  double sum = 0;
  while (!Scenes_.empty()) {
    const std::int32_t last = Scenes_.count();
    sum += share * Scenes_.item(last)->TickCount();
    // Removing from the end leaves the numbers of the remaining scenes unchanged.
    Scenes_.remove(last);
    // Handlers receive a copy, so they cannot disturb the running sum.
    double percentage = sum;
    FreeMem(percentage);
  }
}
