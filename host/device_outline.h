// The shape of the device window: two stacked rounded panels joined by a
// waist, as 41 rectangles (right and bottom exclusive).
#pragma once

#include <QRect>
#include <QRegion>

namespace orvane {

struct OutlineRect {
  int left, top, right, bottom;
};

inline constexpr int kDeviceOutlineRects = 41;
extern const OutlineRect kDeviceOutline[kDeviceOutlineRects];

// The outline at `scale` times the device's own size: each rectangle's edges scaled and rounded,
// so the rectangles still meet.
QRegion DeviceOutlineRegion(double scale = 1.0);

}  // namespace orvane
