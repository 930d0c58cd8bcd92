#include "facedetect/region_rect.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

bool operator==(const TopDownBox& a, const TopDownBox& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool operator==(const RegionRect& a, const RegionRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The engine counts rows from the bottom with both ends inside; displays and the reference detector
// from the top with a size. Both ways round, the same box.
TEST(RegionRect, FlipsBetweenEngineRowsAndRowsFromTheTop) {
  constexpr int32_t kImageHeight = 10;
  const struct {
    RegionRect engine;
    TopDownBox topDown;
  } cases[] = {
      {{3, 2, 5, 4}, {3, 5, 3, 3}},        // rows 2..4 from the bottom are rows 5..7 from the top
      {{0, 0, 9, 9}, {0, 0, 10, 10}},      // the whole image
      {{7, 9, 7, 9}, {7, 0, 1, 1}},        // the top row's one pixel
      {{1, 0, 2, 0}, {1, 9, 2, 1}},        // the bottom row
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(FromEngineRows(c.engine, kImageHeight) == c.topDown) << c.engine.y0 << ".." << c.engine.y1;
    EXPECT_TRUE(ToEngineRows(c.topDown, kImageHeight) == c.engine) << c.topDown.y << "+" << c.topDown.height;
  }
}

}  // namespace
}  // namespace orvane
