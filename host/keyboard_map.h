// The physical keyboard on the device: which of the device's keys each desk key presses, as the
// page's keys show them in their hints. The device's edit box never takes keys itself; the window
// sends these through the page bridge, as a click on the page's key would. Enter and the arrows
// depend on what the device is doing (its input state, asked through the control's interface):
// Enter ends the line where the caret stands without deleting anything, and the arrows move only
// where the device moves (the cursor menu, the lists).
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include "host/device_input_state.h"

namespace orvane {

// The device keys for a key press in `state`, in order; empty when the key has none there (it is
// then left to the window: Esc, the menu keys, Alt combinations). Shift and the keypad change
// nothing: the device decides a letter's case itself.
QStringList DeviceKeysFor(int key, Qt::KeyboardModifiers modifiers, const DeviceInputState& state);

// True for a key the map handles in some state: the window keeps it from its other widgets (the
// page would scroll on an arrow) even where it presses nothing.
bool IsDeviceKeyboardKey(int key, Qt::KeyboardModifiers modifiers);

// The map for people, one "desk key: device key" line each, for the About box.
QString KeyboardMapText();

}  // namespace orvane
