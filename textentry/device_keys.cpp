/*
 * Decides which strings are keys of the device and turns a pane into its key and back. Both
 * directions read the same array, so they cannot disagree, and a refusal is worded from the same
 * check that accepts a key.
 */
#include "textentry/device_keys.h"

#include "platform/line_reader.h"

namespace orvane {
namespace {

// By Pane: the face pane, then the voice pane.
constexpr std::string_view kPaneKeys[] = {"$F", "$V"};
constexpr std::string_view kSignKeys = "#@^%=";

}  // namespace

bool IsDeviceKey(std::string_view key) {
  for (std::string_view pane : kPaneKeys)
    if (key == pane) return true;
  // An empty key leaves here too, so key[0] below exists.
  if (key.size() != 1) return false;
  const char ch = key[0];
  return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || kSignKeys.find(ch) != std::string_view::npos;
}

std::string_view PaneKey(Pane pane) { return kPaneKeys[static_cast<int>(pane)]; }

std::optional<Pane> PaneOfKey(std::string_view key) {
  for (Pane pane : {Pane::kFace, Pane::kVoice})
    if (key == PaneKey(pane)) return pane;
  return std::nullopt;
}

std::string UnknownKeyMessage(std::string_view shown, uint64_t length) {
  return "unknown key " + QuotedForMessage(shown, length);
}

std::string KeyRefusal(std::string_view key) {
  return IsDeviceKey(key) ? std::string() : UnknownKeyMessage(key, key.size());
}

}  // namespace orvane
