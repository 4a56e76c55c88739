/*
 * Holds the data of one match event and the codes that tell the kinds apart. The builders set
 * code, name, tick, minute and text together, while the plain setters change one field each and
 * keep nothing else in step. ClassMatchRecording reads the code during playback to choose the
 * event it raises, and hands the text to its goal handlers.
 */
#pragma once
// One event of a recorded match (kick-off, throw-in, goal, end of a half, ...) with its tick, minute and player.

#include <cstdint>
#include <string>

#include "ModelSupport.h"

// The type codes of match events; code 3 is an old goal code without a name or builder.
namespace MatchEventType {
// The codes have gaps and must stay distinct, as they serve as case labels in
// ClassMatchRecording::RaiseMatchEvent.
inline constexpr std::int16_t KickOff = 0;
inline constexpr std::int16_t ThrowIn = 1;
inline constexpr std::int16_t CornerKick = 2;
// Playback raises the Goal event for this code as well as for code 12.
inline constexpr std::int16_t OldGoal = 3;
inline constexpr std::int16_t StartMatch = 6;
inline constexpr std::int16_t FirstHalfOver = 7;
inline constexpr std::int16_t MatchOver = 11;
inline constexpr std::int16_t Goal = 12;
inline constexpr std::int16_t BallOutOfField = 14;
}  // namespace MatchEventType

class ClassMatchEvent {
 public:
  const std::string& PlayerID() const { return PlayerID_; }
  void PlayerID(const std::string& iPlayerID) { PlayerID_ = iPlayerID; }
  std::int16_t Squad() const { return Squad_; }
  void Squad(std::int16_t iSquad) { Squad_ = iSquad; }
  // True for code 12 alone; an event with OldGoal gives false here.
  bool IsGoal() const { return EventType_ == MatchEventType::Goal; }
  std::int16_t minute() const { return minute_; }
  void minute(std::int16_t iMinute) { minute_ = iMinute; }
  std::int32_t tick() const { return tick_; }
  void tick(std::int32_t iTick) { tick_ = iTick; }
  std::int16_t EventType() const { return EventType_; }
  // Changes the code only; EventName keeps its old text, so a caller that switches the kind by
  // hand has to set both.
  void EventType(std::int16_t iEventType) { EventType_ = iEventType; }
  const std::string& EventName() const { return EventName_; }
  void EventName(const std::string& iEventName) { EventName_ = iEventName; }
  const std::string& EventText() const { return EventText_; }
  void EventText(const std::string& iEventText) { EventText_ = iEventText; }

  // Takes no player; PlayerID becomes "-1".
  void SetKickOff(std::int16_t iSquad, std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText);
  void SetThrowIn(const std::string& iPlayerID, std::int16_t iSquad, std::int32_t iTick, std::int16_t iMinute,
                  const std::string& iEventText);
  void SetCornerKick(const std::string& iPlayerID, std::int16_t iSquad, std::int32_t iTick, std::int16_t iMinute,
                     const std::string& iEventText);
  // This builder and the other ones without a squad argument leave Squad and PlayerID as they
  // were.
  void SetStartMatch(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText);
  void SetFirstHalfOver(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText);
  void SetMatchOver(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText);
  void SetGoal(const std::string& iPlayerID, std::int16_t iScoringSquad, std::int32_t iTick, std::int16_t iMinute,
               const std::string& iEventText);
  void SetBallOutOfField(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText);

 private:
  void set(std::int16_t type, const char* name, std::int32_t iTick, std::int16_t iMinute, const std::string& text);
  void setPlayer(const std::string& iPlayerID, std::int16_t iSquad);

  LiveObjectEntry entry_{"ClassMatchEvent"};
  // 0 is also the code of KickOff, so an event that was never filled reads as a kick-off with an
  // empty name.
  std::int16_t EventType_ = 0;
  std::string EventName_;
  std::string EventText_;
  std::int16_t minute_ = 0;
  std::int32_t tick_ = 0;
  std::int16_t Squad_ = 0;
  std::string PlayerID_;
};
