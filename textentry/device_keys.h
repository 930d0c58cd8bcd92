// The device's key codes: what a click on one of its keys sends to SendKey.
#pragma once

#include <string_view>

namespace orvane {

// True for a key the device has: A ... Z, 0 ... 9, #, @, ^, %, =, $F and $V. The router takes any
// string (and ignores what it has no action for); callers that accept keys from a person check
// them here first, so that a mistyped key is not silently dropped.
bool IsDeviceKey(std::string_view key);

}  // namespace orvane
