// The physical keyboard on the device: which of the device's keys each desk key presses, as the
// page's keys show them in their hints. The device's edit box never takes keys itself; the window
// sends these through the page bridge, as a click on the page's key would.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace orvane {

// The device keys for a key press, in order; empty when the key has none (it is then left to
// the window: Esc, the menu keys, Alt combinations). Shift and the keypad change nothing: the
// device decides a letter's case itself.
QStringList DeviceKeysFor(int key, Qt::KeyboardModifiers modifiers);

// The map for people, one "desk key: device key" line each, for the About box.
QString KeyboardMapText();

}  // namespace orvane
