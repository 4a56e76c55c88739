#pragma once
// One recorded match in memory: teams, players, pitch, scenes of replay ticks between match events, and the
// playback cursor that steps and seeks through them and raises the match events it passes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ClassCoordinates.h"
#include "ClassMatchEvent.h"
#include "ClassMatchScene.h"
#include "ClassPlayerMatchStats.h"
#include "MatchEngine.h"
#include "ModelSupport.h"
#include "runtime/Collection.h"
#include "runtime/DateTime.h"
#include "runtime/Event.h"

class ClassMatchRecording {
 public:
  using SceneCollection = rt::Collection<std::shared_ptr<ClassMatchScene>>;
  using EventCollection = rt::Collection<std::shared_ptr<ClassMatchEvent>>;
  using PlayerCollection = rt::Collection<std::shared_ptr<const engine::Player>>;
  using StatsCollection = rt::Collection<std::shared_ptr<ClassPlayerMatchStats>>;
  static constexpr int kGridColumns = 21;  // along the length
  static constexpr int kGridRows = 15;     // across
  // Ball counts per cell: [column 0..20][row 0..14].
  using BallGrid = std::array<std::array<std::int32_t, kGridRows>, kGridColumns>;

  ClassMatchRecording() = default;
  ClassMatchRecording(const ClassMatchRecording&) = delete;
  ClassMatchRecording& operator=(const ClassMatchRecording&) = delete;

  // Where the ball was during play (stopped ticks left out), mirrored in scenes with inverted sides; computed on
  // the first read and kept. 2009 when the pitch size is not positive.
  BallGrid BallPos();
  std::int32_t LastSceneNo() const { return Scenes_.count(); }
  std::int32_t MinTick() const { return MinTick_; }
  std::int32_t MaxTick() const { return MaxTick_; }
  const std::string& TeamName(std::int16_t Squad) const { return TeamName_[model::squadIndex(Squad)]; }
  std::int32_t TeamID(std::int16_t Squad) const { return TeamID_[model::squadIndex(Squad)]; }
  // 1-based position of the current tick in the current scene.
  std::int32_t CurrentTickNo() const { return CurrentTickNo_; }
  // The number of the tick at the cursor.
  std::int32_t CurrentAbsTickNo() const { return CurrentAbsTickNo_; }
  const std::shared_ptr<ClassReplayTick>& CurrentTick() const { return CurrentTick_; }
  // LastSceneNo + 1 once the final event has been raised.
  std::int32_t CurrentSceneNo() const { return CurrentSceneNo_; }
  std::int16_t CurrentGoals(std::int16_t Squad) const { return CurrentGoals_[model::squadIndex(Squad)]; }
  const std::shared_ptr<ClassMatchScene>& CurrentScene() const { return CurrentScene_; }
  SceneCollection& Scenes() { return Scenes_; }
  const SceneCollection& Scenes() const { return Scenes_; }
  EventCollection& Events() { return Events_; }
  const EventCollection& Events() const { return Events_; }
  // The match engine's players, read only by SaveToFile; empty in a loaded recording.
  PlayerCollection& AllPlayers(std::int16_t Squad) { return AllPlayers_[model::squadIndex(Squad)]; }
  const PlayerCollection& AllPlayers(std::int16_t Squad) const { return AllPlayers_[model::squadIndex(Squad)]; }
  // Keyed by the trimmed player ID.
  const rt::Collection<std::string>& PlayerNames(std::int16_t Squad) const {
    return PlayerNames_[model::squadIndex(Squad)];
  }
  const rt::Collection<std::int16_t>& PlayerNumbers(std::int16_t Squad) const {
    return PlayerNumbers_[model::squadIndex(Squad)];
  }
  // In file order, without keys.
  const StatsCollection& PlayerStats(std::int16_t Squad) const { return PlayerStats_[model::squadIndex(Squad)]; }
  // A copy of the current ball; none before the cursor is placed.
  std::shared_ptr<ClassCoordinates> BallCoord() const;
  std::int16_t FieldLength() const { return FieldLength_; }
  std::int16_t FieldWidth() const { return FieldWidth_; }

  // Writes the recording file (version V0.1.1) from this recording and the engine's match; nothing with iBinary.
  void SaveToFile(const std::string& iFileName, const engine::Match& iMatch, bool iBinary = false) const;
  // Replaces what the recording holds by the file and places the cursor on its first tick; with iBinary only
  // empties the recording. On failure the file is closed and what was read so far stays.
  void LoadFromFile(const std::string& iFileName, bool iBinary = false);
  // A negative number restarts playback: the current tick is forgotten and one step taken.
  void ShowTickNo(std::int32_t TickNo);
  // Moves the cursor to the first tick at or after the number (the last tick when none is), raising nothing.
  // 9 when no scene holds a tick.
  void FindTickScene(std::int32_t iAbsTickNo);
  // One tick on; leaving a scene raises the class event of the match event that follows it.
  void ShowNextTick();
  // Removes the scenes from the last to the first, raising FreeMem with the share of ticks freed so far.
  void Unload();

  rt::Event<> KickOff;
  rt::Event<std::string&> Goal;  // Standings: the goal event's text
  rt::Event<> ThrowIn;
  rt::Event<> GoalKick;  // never raised
  rt::Event<> CornerKick;
  rt::Event<> MatchStart;  // never raised
  rt::Event<> FirstHalfOver;
  rt::Event<> MatchOver;
  rt::Event<double&> FreeMem;
  rt::Event<double&> Load;

 private:
  friend class RecordingReader;

  void clear();
  void RaiseMatchEvent(const ClassMatchEvent& event);
  void CalcBallPos();
  std::shared_ptr<ClassMatchScene> sceneAt(std::int32_t no) const;
  std::int32_t ticksIn(std::int32_t sceneNo) const;
  std::int32_t nextSceneWithTicks(std::int32_t after) const;
  std::int32_t lastSceneWithTicks() const;
  bool cursorOnTick() const;
  void takeScene(std::int32_t no);
  void takeTick(std::int32_t position);
  void advanceTo(std::int32_t target);
  void seekForward(std::int32_t target);
  void seekBackward(std::int32_t target);

  LiveObjectEntry entry_{"ClassMatchRecording"};
  SceneCollection Scenes_;
  EventCollection Events_;
  std::int32_t TeamID_[2] = {0, 0};
  std::string TeamName_[2];
  PlayerCollection AllPlayers_[2];
  rt::Collection<std::string> PlayerNames_[2];
  rt::Collection<std::int16_t> PlayerNumbers_[2];
  StatsCollection PlayerStats_[2];
  std::int32_t LeagueID_ = 0;
  rt::DateTime ScheduledDate_;
  std::int32_t ArenaID_ = 0;
  std::int16_t FieldLength_ = 0;
  std::int16_t FieldWidth_ = 0;
  std::int32_t MinTick_ = 0;
  std::int32_t MaxTick_ = 0;

  std::int32_t CurrentSceneNo_ = 0;
  std::int32_t sceneIndex_ = 0;  // where CurrentScene_ stood in Scenes_ when it was taken
  std::shared_ptr<ClassMatchScene> CurrentScene_;
  std::int32_t CurrentTickNo_ = 0;
  std::shared_ptr<ClassReplayTick> CurrentTick_;
  std::int32_t CurrentAbsTickNo_ = 0;
  std::int16_t CurrentGoals_[2] = {0, 0};

  BallGrid grid_{};
  bool gridComputed_ = false;
};
