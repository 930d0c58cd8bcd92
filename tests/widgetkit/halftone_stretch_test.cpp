#include "widgetkit/halftone_stretch.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct StretchCase {
  std::vector<int> greys;  // one source row
  std::vector<int> expected;
};

class HalftoneStretchTest : public ::testing::TestWithParam<StretchCase> {};

QImage Row(const std::vector<int>& greys, int height = 1) {
  QImage image(static_cast<int>(greys.size()), height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(greys[x], greys[x], 255 - greys[x]));
  return image;
}

TEST_P(HalftoneStretchTest, AveragesTheSourceAreaUnderEachPixel) {
  const StretchCase& c = GetParam();
  const int width = static_cast<int>(c.expected.size());
  // Across, and the same down a column (the transposed image).
  const QImage across = HalftoneStretch(Row(c.greys), width, 1);
  const QImage down = HalftoneStretch(Row(c.greys).transformed(QTransform(0, 1, 1, 0, 0, 0)), 1, width);
  ASSERT_EQ(across.size(), QSize(width, 1));
  ASSERT_EQ(down.size(), QSize(1, width));
  for (int x = 0; x < width; ++x) {
    EXPECT_EQ(across.pixel(x, 0), qRgb(c.expected[x], c.expected[x], 255 - c.expected[x])) << x;
    EXPECT_EQ(down.pixel(0, x), across.pixel(x, 0)) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HalftoneStretchTest,
    ::testing::Values(StretchCase{{0, 255}, {0, 0, 255, 255}},            // enlarged: blocks, no blur
                      StretchCase{{0, 200}, {0, 100, 200}},                 // a block edge inside a pixel
                      StretchCase{{0, 90, 180}, {30, 150}},                 // shrunk: weighted averages
                      StretchCase{{0, 255, 0}, {85}},                       // everything into one pixel
                      StretchCase{{10, 20, 30, 40}, {10, 20, 30, 40}}));    // same size: unchanged

TEST(HalftoneStretch, RefusesAnEmptyTarget) {
  EXPECT_TRUE(HalftoneStretch(Row({1, 2}), 0, 5).isNull());
  EXPECT_TRUE(HalftoneStretch(QImage(), 3, 3).isNull());
}

}  // namespace
}  // namespace orvane
