/*
 * Counts live objects and locks; either count above zero means in use. The updates are relaxed:
 * each is atomic but orders no other memory.
 */
#include "Object.h"

namespace com::module {

namespace {
std::atomic<long> objects{0};
std::atomic<long> locks{0};
}  // namespace

void objectCreated() noexcept { objects.fetch_add(1, std::memory_order_relaxed); }
void objectDestroyed() noexcept { objects.fetch_sub(1, std::memory_order_relaxed); }
void lock() noexcept { locks.fetch_add(1, std::memory_order_relaxed); }
void unlock() noexcept { locks.fetch_sub(1, std::memory_order_relaxed); }
bool inUse() noexcept { return objects.load() > 0 || locks.load() > 0; }

}  // namespace com::module
