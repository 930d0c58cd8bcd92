// The device's key codes: what a click on one of its keys sends to SendKey.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textentry/device_services.h"

namespace orvane {

// True for a key the device has: A ... Z, 0 ... 9, #, @, ^, %, =, $F and $V. The router takes any
// string (and ignores what it has no action for); callers that accept keys from a person check
// them here first, so that a mistyped key is not silently dropped.
bool IsDeviceKey(std::string_view key);

// The key that opens a pane ("$F", "$V"), and the pane a key opens (none for any other key).
std::string_view PaneKey(Pane pane);
std::optional<Pane> PaneOfKey(std::string_view key);

// Why a key from outside (a command line, a script's line, a caller on the bus) is refused,
// naming it as a person can read it, quoted as platform/line_reader.h quotes a line: "unknown key
// 'j'". `shown` is the key or, for one too long to keep, its start; `length` its whole length.
std::string UnknownKeyMessage(std::string_view shown, uint64_t length);
// The same for a whole key; empty for a key the device has. Every caller that takes keys says
// this, so a key is refused alike everywhere.
std::string KeyRefusal(std::string_view key);

}  // namespace orvane
