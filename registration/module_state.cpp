#include "registration/module_state.h"

#include <atomic>

namespace orvane::registration {
namespace {

std::atomic<int> objects{0};
std::atomic<int> locks{0};

// An unbalanced unlock must not leave the count below zero, or the library could never unload.
void DecrementToZero(std::atomic<int>& count) {
  int value = count.load();
  while (value > 0 && !count.compare_exchange_weak(value, value - 1)) {
  }
}

}  // namespace

void ObjectCreated() { ++objects; }
void ObjectDestroyed() { DecrementToZero(objects); }
void ServerLocked() { ++locks; }
void ServerUnlocked() { DecrementToZero(locks); }
bool CanUnloadNow() { return objects.load() == 0 && locks.load() == 0; }

}  // namespace orvane::registration
