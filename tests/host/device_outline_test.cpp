#include "host/device_outline.h"

#include <gtest/gtest.h>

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
}

}  // namespace
}  // namespace orvane
