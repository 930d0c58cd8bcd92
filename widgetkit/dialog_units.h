// Dialog units: layouts of the device's dialogs are given in quarters of the dialog font's average
// letter width across and eighths of its height down, so they scale with the font.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace orvane {

// Pixels per 4 horizontal and 8 vertical dialog units for a dialog in font: the average width
// of the Latin letters, rounded, and the font's height.
QSize DialogBaseUnits(const QFont& font);
// Rounded to the nearest pixel, halves away from zero.
QRect DialogUnitsToPixels(const QRect& units, const QSize& base);

}  // namespace orvane
