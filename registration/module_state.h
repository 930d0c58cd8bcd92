// Counts of live objects and server locks of the control library: the
// library may be unloaded only when both are zero.
#pragma once

namespace orvane::registration {

void ObjectCreated();
void ObjectDestroyed();
void ServerLocked();
void ServerUnlocked();
bool CanUnloadNow();

}  // namespace orvane::registration
