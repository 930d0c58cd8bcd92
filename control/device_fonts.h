// The device's fixed-pitch Song (Ming) style fonts at a pixel height.
#pragma once

#include <QFont>
#include <QStringList>

namespace orvane {

// Asks for `faces` first, then installed CJK fonts of the same style, then
// the sans ones.
QFont DeviceFont(int pixelHeight, const QStringList& faces);

}  // namespace orvane
