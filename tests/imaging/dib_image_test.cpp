/*
 * Exercises DibImage in memory: row layout, the size limit, colour tables, lent painters,
 * stretching, and passing a bitmap between images. Value tables drive the layout and size checks,
 * while the other tests build small images by hand. Bits() is the top displayed row and adding
 * Pitch() moves one displayed row down, whichever way the rows lie in memory. A painter from
 * LendDc goes back through ReturnDc before the pixels are read.
 */
#include "imaging/dib_image.h"

#include <QPainter>
#include <QPen>
#include <gtest/gtest.h>

#include <cstring>

namespace orvane {
namespace {

// A positive height stores the rows bottom-up: the top displayed row comes last, so the pitch is
// negative and firstRowOffset is (rows - 1) times the row size. For 33 x 3 at 1 bit, 33 bits take
// 5 bytes, padded to 8, giving pitch -8 and offset 2 * 8 = 16. A negative height stores the top
// row first, with a positive pitch and offset 0.
struct LayoutCase {
  int32_t width, height, bits;
  int32_t pitch;
  int64_t firstRowOffset;  // Bits() minus the start of the pixel block
};

class DibLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DibLayoutTest, PitchAndFirstRow) {
  const LayoutCase& c = GetParam();
  DibImage image;
  ASSERT_TRUE(image.Create(c.width, c.height, c.bits));
  EXPECT_EQ(image.Width(), c.width);
  EXPECT_EQ(image.Height(), c.height < 0 ? -c.height : c.height);
  EXPECT_EQ(image.BitsPerPixel(), c.bits);
  EXPECT_EQ(image.Pitch(), c.pitch);
  EXPECT_EQ(image.Bits() - image.Bitmap()->pixels.get(), c.firstRowOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DibLayoutTest,
    ::testing::Values(LayoutCase{640, 480, 24, -1920, 479 * 1920},
                      LayoutCase{640, -480, 24, 1920, 0},
                      LayoutCase{100, 2, 24, -300, 300},
                      LayoutCase{101, 2, 24, -304, 304},   // rows pad to 4 bytes
                      LayoutCase{33, 3, 1, -8, 16},
                      LayoutCase{5, 1, 4, -4, 0},
                      LayoutCase{3, 2, 8, -4, 4},
                      LayoutCase{3, 2, 16, -8, 8},
                      LayoutCase{3, 2, 32, -12, 12}));

// The sizes are 64-bit so that a case can hold a width past the int32_t range, such as 2^31.
// Padding counts toward the limit of 2^30 = 1,073,741,824 bytes: 18918 pixels at 24 bits are
// 56,754 bytes, padded to 56,756 for each row.
struct FitCase {
  int64_t width, rows;
  int32_t bits;
  bool fits;
};

class DibFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(DibFitTest, AtMostAGibibyteOfPixels) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitsDibSection(c.width, c.rows, c.bits), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DibFitTest,
    ::testing::Values(FitCase{18918, 18918, 24, true},    // 1,073,710,008 bytes with row padding
                      FitCase{18919, 18919, 24, false},   // 1,073,842,440 bytes
                      // Under 357,913,941 pixels, but rows of 89,478 bytes pad to 89,480.
                      FitCase{29826, 12000, 24, false},   // 1,073,760,000 bytes
                      FitCase{29826, 11999, 24, true},    // 1,073,670,520 bytes
                      FitCase{16384, 16384, 32, true},    // exactly 2^30
                      FitCase{16384, 16385, 32, false},
                      FitCase{int64_t{1} << 31, 1, 8, false},
                      FitCase{0, 10, 24, false}));

// Drawing on an area leaves the pixels drawing on the whole image leaves, when the drawing stays
// inside the area; the rest of the image is untouched.
TEST(DibImageTest, DrawingOnAnAreaMatchesDrawingOnTheWholeImage) {
  auto paint = [](DibImage& image) {
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width() * 3; ++x)
        image.Bits()[static_cast<int64_t>(y) * image.Pitch() + x] = static_cast<uint8_t>(x * 7 + y * 13);
  };
  // Even with the pen's width of 3, the shapes stay inside the area used below, columns 8 to 34
  // and rows 5 to 23. The half-transparent fill blends with what is there, so the results match
  // only if drawing in the area starts from the image's own pixels.
  auto draw = [](QPainter* dc) {
    dc->setPen(QPen(QColor(0, 255, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPoint points[4] = {{12, 9}, {30, 9}, {30, 20}, {12, 9}};
    dc->drawPolyline(points, 4);
    dc->fillRect(QRect(15, 12, 4, 3), QColor(200, 100, 50, 128));
  };
  for (int32_t height : {40, -40}) {
    DibImage whole, area;
    ASSERT_TRUE(whole.Create(45, height, 24));
    ASSERT_TRUE(area.Create(45, height, 24));
    paint(whole);
    paint(area);
    draw(whole.LendDc());
    whole.ReturnDc();
    ASSERT_TRUE(area.DrawInArea(QRect(8, 5, 27, 19), draw));
    // Whole rows are compared, padding included: 45 * 3 = 135 bytes pad to 136, and 40 rows make
    // 5,440 bytes.
    const size_t bytes = static_cast<size_t>(whole.Bitmap()->stride) * 40;
    EXPECT_EQ(std::memcmp(whole.Bitmap()->pixels.get(), area.Bitmap()->pixels.get(), bytes), 0) << height;
  }
}

TEST(DibImageTest, CreateRefusesUnusableArguments) {
  DibImage image;
  EXPECT_FALSE(image.Create(0, 10, 24));
  EXPECT_FALSE(image.Create(10, 0, 24));
  EXPECT_FALSE(image.Create(10, 10, 12));
  EXPECT_FALSE(image.Create(1 << 20, 1 << 20, 32));
  EXPECT_EQ(image.Bitmap(), nullptr);
  EXPECT_EQ(image.Bits(), nullptr);
}

TEST(DibImageTest, BlankPaletteImageHas256BlackEntries) {
  DibImage image;
  ASSERT_TRUE(image.Create(4, 4, 8));
  RgbQuad table[256];
  // Non-zero values go in first, so an entry that GetColorTable left unwritten would fail the
  // check below.
  for (RgbQuad& e : table) e = RgbQuad{1, 2, 3, 4};
  EXPECT_EQ(image.GetColorTable(0, 256, table), 256u);
  for (const RgbQuad& e : table) {
    EXPECT_EQ(e.blue + e.green + e.red + e.reserved, 0);
  }
  const RgbQuad set[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
  EXPECT_EQ(image.SetColorTable(254, 5, set), 2u);  // clipped to the table's end
  RgbQuad got[2];
  EXPECT_EQ(image.GetColorTable(254, 2, got), 2u);
  EXPECT_EQ(got[1].red, 60);
  EXPECT_EQ(image.GetColorTable(256, 1, got), 0u);
}

TEST(DibImageTest, ColorTableOfTrueColourImageIsEmpty) {
  DibImage image;
  ASSERT_TRUE(image.Create(4, 4, 24));
  RgbQuad e;
  EXPECT_EQ(image.GetColorTable(0, 1, &e), 0u);
  EXPECT_EQ(image.SetColorTable(0, 1, &e), 0u);
}

TEST(DibImageTest, EmptyImageOperationsDoNothing) {
  DibImage image;
  image.Destroy();
  EXPECT_EQ(image.Detach(), nullptr);
  EXPECT_EQ(image.LendDc(), nullptr);
  image.ReturnDc();
  EXPECT_EQ(image.Width(), 0);
}

// Detach leaves the first image empty, with pitch 0, and the second gets its geometry from the
// handle alone: 7 * 3 = 21 bytes pad to 24, negative because the rows are bottom-up.
TEST(DibImageTest, DetachHandsOverAndAttachDescribes) {
  DibImage a;
  ASSERT_TRUE(a.Create(7, 5, 24));
  BitmapHandle h = a.Detach();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(a.Bitmap(), nullptr);
  EXPECT_EQ(a.Pitch(), 0);
  DibImage b;
  b.Attach(h);
  EXPECT_EQ(b.Width(), 7);
  EXPECT_EQ(b.Height(), 5);
  EXPECT_EQ(b.Pitch(), -24);
}

// Pixel (x, y) of a 24-bit image in displayed coordinates, as blue, green, red.
const uint8_t* PixelAt(const DibImage& image, int x, int y) {
  return image.Bits() + static_cast<int64_t>(y) * image.Pitch() + x * 3;
}

// Lends nest by count, so three LendDc calls need three ReturnDc calls before the pixels are read.
// Rows of 30 bytes pad to 32, which puts the red byte of pixel (3, 0) at 7 * 32 + 3 * 3 + 2 = 235
// in the block.
TEST(DibImageTest, NestedLendsShareOnePainterAndDrawOnDisplayedRows) {
  DibImage image;
  ASSERT_TRUE(image.Create(10, 8, 24));
  QPainter* first = image.LendDc();
  ASSERT_NE(first, nullptr);
  QPainter* second = image.LendDc();
  EXPECT_EQ(first, second);
  second->fillRect(QRect(2, 0, 3, 1), QColor(30, 20, 10));  // top displayed row
  image.ReturnDc();
  QPainter* third = image.LendDc();
  EXPECT_EQ(third, first);  // still the first lend's painter
  image.ReturnDc();
  image.ReturnDc();  // the last return puts the drawing into the pixels
  const uint8_t* p = PixelAt(image, 3, 0);
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 30);
  EXPECT_EQ(PixelAt(image, 3, 1)[2], 0);
  // Top displayed row of a bottom-up image is the last row in memory.
  EXPECT_EQ(image.Bitmap()->pixels[7 * 32 + 3 * 3 + 2], 30);
  image.ReturnDc();  // unmatched: ignored
}

TEST(DibImageTest, DrawingIntoPaletteImageKeepsNearestEntries) {
  DibImage image;
  ASSERT_TRUE(image.Create(4, 2, 8));
  const RgbQuad table[2] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
  image.SetColorTable(0, 2, table);
  QPainter* dc = image.LendDc();
  // Red 250 is 5 away from entry 1 and 250 away from black, so this pixel becomes index 1. Entries
  // 2 to 255 are black too, yet the undrawn pixel checked below must still read index 0.
  dc->fillRect(QRect(1, 1, 1, 1), QColor(250, 0, 0));
  image.ReturnDc();
  EXPECT_EQ(image.Bits()[image.Pitch() + 1], 1);
  EXPECT_EQ(image.Bits()[1], 0);
}

TEST(DibImageTest, DrawCopiesAndStretches) {
  DibImage source;
  ASSERT_TRUE(source.Create(2, 2, 24));
  uint8_t* top = source.Bits();
  top[0] = 255;  // top-left blue
  uint8_t* bottom = source.Bits() + source.Pitch();
  bottom[3 + 2] = 255;  // bottom-right red
  QImage target(4, 4, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter painter(&target);
  // Each source pixel becomes a 2 x 2 block, so target (1, 1) still shows source (0, 0), and (3,
  // 0) shows the black source pixel (1, 0) instead of the white fill.
  EXPECT_TRUE(source.Draw(&painter, 0, 0, 4, 4, 0, 0, 2, 2));
  // Qt allows one painter at a time on a device, so this one ends before the pixels are read and
  // before the next opens.
  painter.end();
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(3, 3), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(3, 0), qRgb(0, 0, 0));
  DibImage empty;
  QPainter again(&target);
  EXPECT_FALSE(empty.Draw(&again, 0, 0, 1, 1, 0, 0, 1, 1));
}

}  // namespace
}  // namespace orvane
