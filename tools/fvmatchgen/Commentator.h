#pragma once
// The running commentary of the generated match: important moments always, the rest of the play now and then,
// written with the commentary log's own joining of sentences.

#include <cstdint>
#include <memory>
#include <string>

#include "ClassMatchLog.h"
#include "Dice.h"

namespace matchgen {

class Commentator {
 public:
  Commentator(ClassMatchLog& log, Dice& dice, int ticksPerSecond);
  // Speaks when the moment is important, or when the last sentence is long enough ago.
  void say(const std::string& sentence, std::int32_t tick, std::int16_t minute, ClassMatchLog::Subject player,
           ClassMatchLog::Subject squad, bool positive, bool important);

 private:
  ClassMatchLog& log_;
  Dice& dice_;
  int ticksPerSecond_;
  std::int32_t quietUntil_ = 0;
};

}  // namespace matchgen
