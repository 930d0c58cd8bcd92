// What the device's text entry is doing, as its control's interface answers it: what a keyboard
// needs to know before it maps a key (keyboard_map.h), and what the bus reports.
#pragma once

#include <QString>

namespace orvane {

struct DeviceInputState {
  enum class Menu { kNone, kCursor, kMain, kCandidates };

  bool pinyin = false;
  QString composition;  // the pinyin letters being composed
  Menu menu = Menu::kNone;
  bool prefixPending = false;
  bool paneShown = false;
  bool detectionRunning = false;  // keys are dropped until it ends
};

}  // namespace orvane
