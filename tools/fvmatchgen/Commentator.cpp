/*
 * Writes a sentence to the match log and then draws a pause from the shared dice, so each written
 * sentence also shifts the random numbers the simulation gets next.
 */
#include "Commentator.h"

namespace matchgen {

Commentator::Commentator(ClassMatchLog& log, Dice& dice, int ticksPerSecond)
    : log_(log), dice_(dice), ticksPerSecond_(ticksPerSecond) {}

void Commentator::say(const std::string& sentence, std::int32_t tick, std::int16_t minute,
                      ClassMatchLog::Subject player, ClassMatchLog::Subject squad, bool positive, bool important) {
  // An important sentence is let through at once but still restarts the pause.
  if (!important && tick < quietUntil_) return;
  log_.AddEntry(sentence, tick, minute, std::move(player), std::move(squad), positive);
  // About three sentences a minute of play.
  quietUntil_ = tick + static_cast<std::int32_t>(dice_.between(14, 24) * ticksPerSecond_);
}

}  // namespace matchgen
