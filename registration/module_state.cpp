#include "registration/module_state.h"

#include <atomic>

namespace orvane::registration {
namespace {

std::atomic<int> objects{0};
std::atomic<int> locks{0};

}  // namespace

void ObjectCreated() { ++objects; }
void ObjectDestroyed() { --objects; }
void LockServer(bool lock) { lock ? ++locks : --locks; }
bool CanUnloadNow() { return objects.load() == 0 && locks.load() == 0; }

}  // namespace orvane::registration
