#include "textentry/device_keys.h"

namespace orvane {
namespace {

constexpr std::string_view kPaneKeys[] = {"$F", "$V"};
constexpr std::string_view kSignKeys = "#@^%=";

}  // namespace

bool IsDeviceKey(std::string_view key) {
  for (std::string_view pane : kPaneKeys)
    if (key == pane) return true;
  if (key.size() != 1) return false;
  const char ch = key[0];
  return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || kSignKeys.find(ch) != std::string_view::npos;
}

}  // namespace orvane
