/*
 * Reads a scene's tick range from the two ends of its collection, so the answers hold only while
 * ticks are stored in rising order.
 */
#include "ClassMatchScene.h"

ClassMatchScene::ClassMatchScene()
    : ReplayTicks_(std::make_shared<TickCollection>()), data_(std::make_shared<ScenePlayerData>()) {}

std::int32_t ClassMatchScene::MaxAbsTickNo() const {
  if (!ReplayTicks_ || ReplayTicks_->empty()) return -1;
  return ReplayTicks_->item(ReplayTicks_->count())->tick();
}

std::int32_t ClassMatchScene::MinAbsTickNo() const {
  if (!ReplayTicks_ || ReplayTicks_->empty()) return -1;
  return ReplayTicks_->item(1)->tick();
}
