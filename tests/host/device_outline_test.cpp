#include "host/device_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(DeviceOutline, ShapeHasTheDevicesEdges) {
  const QRegion region = DeviceOutlineRegion();
  EXPECT_EQ(region.boundingRect(), QRect(QPoint(18, 9), QPoint(467, 409)));
  struct Pixel {
    int x, y;
    bool inside;
  };
  const Pixel pixels[] = {
      {18, 22, true},  {18, 21, false}, {24, 209, true},  {23, 209, false}, {31, 9, true},
      {30, 9, false},  {454, 9, true},  {455, 9, false},  {467, 100, true}, {468, 100, false},
      {462, 209, false}, {461, 209, true}, {30, 409, true}, {453, 409, true}, {454, 409, false},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(region.contains(QPoint(p.x, p.y)), p.inside) << p.x << "," << p.y;
  // Rows are stacked without gaps or overlaps.
  for (int i = 1; i < kDeviceOutlineRects; ++i) EXPECT_EQ(kDeviceOutline[i].top, kDeviceOutline[i - 1].bottom);
  // At each scale of the window the shape is the same, larger: each pixel of the device's own
  // outline covers its scaled square, and nothing else is inside.
  for (const double scale : {1.5, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    const QRegion scaled = DeviceOutlineRegion(scale);
    const auto at = [scale](int edge) { return static_cast<int>(std::lround(edge * scale)); };
    EXPECT_EQ(scaled.boundingRect(), QRect(QPoint(at(18), at(9)), QPoint(at(468) - 1, at(410) - 1)));
    for (const Pixel& p : pixels) {
      const QPoint centre(static_cast<int>((p.x + 0.5) * scale), static_cast<int>((p.y + 0.5) * scale));
      EXPECT_EQ(scaled.contains(centre), p.inside) << p.x << "," << p.y;
    }
    int area = 0;
    for (const QRect& r : scaled) area += r.width() * r.height();
    int ownArea = 0;
    for (const QRect& r : region) ownArea += r.width() * r.height();
    EXPECT_NEAR(area, ownArea * scale * scale, ownArea * scale * 0.05);
  }
}

}  // namespace
}  // namespace orvane
