/*
 * Fills match events through one builder for each kind of event. A builder passes its type code
 * and the matching name to set, and those that concern a squad also call setPlayer. The object can
 * be filled again, but a builder replaces only the fields it passes on.
 */
#include "ClassMatchEvent.h"

// Leaves Squad_ and PlayerID_ alone: an event that was a goal and is refilled by SetMatchOver
// still carries the scorer's values.
void ClassMatchEvent::set(std::int16_t type, const char* name, std::int32_t iTick, std::int16_t iMinute,
                          const std::string& text) {
  EventType_ = type;
  EventName_ = name;
  tick_ = iTick;
  minute_ = iMinute;
  EventText_ = text;
}

// Kept apart from set because start, half-time, end and ball-out events have neither player nor
// squad to store.
void ClassMatchEvent::setPlayer(const std::string& iPlayerID, std::int16_t iSquad) {
  PlayerID_ = iPlayerID;
  Squad_ = iSquad;
}

void ClassMatchEvent::SetKickOff(std::int16_t iSquad, std::int32_t iTick, std::int16_t iMinute,
                                 const std::string& iEventText) {
  set(MatchEventType::KickOff, "KickOff", iTick, iMinute, iEventText);
  // A kick-off belongs to a squad but to no single player, so the id is the text "-1" rather than
  // an empty one.
  setPlayer("-1", iSquad);
}

void ClassMatchEvent::SetThrowIn(const std::string& iPlayerID, std::int16_t iSquad, std::int32_t iTick,
                                 std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::ThrowIn, "ThrowIn", iTick, iMinute, iEventText);
  setPlayer(iPlayerID, iSquad);
}

void ClassMatchEvent::SetCornerKick(const std::string& iPlayerID, std::int16_t iSquad, std::int32_t iTick,
                                    std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::CornerKick, "CornerKick", iTick, iMinute, iEventText);
  setPlayer(iPlayerID, iSquad);
}

void ClassMatchEvent::SetStartMatch(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::StartMatch, "StartMatch", iTick, iMinute, iEventText);
}

void ClassMatchEvent::SetFirstHalfOver(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::FirstHalfOver, "FirstHalfOver", iTick, iMinute, iEventText);
}

void ClassMatchEvent::SetMatchOver(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::MatchOver, "MatchOver", iTick, iMinute, iEventText);
}

void ClassMatchEvent::SetGoal(const std::string& iPlayerID, std::int16_t iScoringSquad, std::int32_t iTick,
                              std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::Goal, "Goal", iTick, iMinute, iEventText);
  // The squad stored here is the one credited with the goal, as the caller names it; it is not
  // checked against the player.
  setPlayer(iPlayerID, iScoringSquad);
}

void ClassMatchEvent::SetBallOutOfField(std::int32_t iTick, std::int16_t iMinute, const std::string& iEventText) {
  set(MatchEventType::BallOutOfField, "BallOutOfField", iTick, iMinute, iEventText);
}
