/*
 * Pins down how GrayImage and its 19 x 19 relative FacePatch allocate, convert, copy, resample,
 * rotate and stretch 8-bit grey pixels. Most tests build a source with Fill, run one operation and
 * compare the result through RowsOf, both of which count row 0 as the bottom row, while the
 * DibImage tests address the top row first. Expected pixels are worked out by hand, except in the
 * randomised resampling test, which recomputes each pixel with PlainResampledPixel. The closing
 * cases check PlainEdgeEnergy, a test helper, so that other tests can use it as a reference.
 */
#include "facedetect/gray_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "facedetect/face_patch.h"
#include "imaging/dib_image.h"
#include "tests/facedetect/edge_energy.h"

namespace orvane {
namespace {

// A GrayImage holding the given rows, row 0 (the bottom row) first.
void Fill(GrayImage& image, const std::vector<std::vector<int>>& rows) {
  // GE rather than EQ, because Create answers S_FALSE (1) when the image already has this size,
  // and that is a success. The width comes from the first row, so rows must not be empty and the
  // others must not be longer than it. A failed assertion leaves only Fill, not the calling test.
  ASSERT_GE(image.Create(static_cast<uint32_t>(rows[0].size()), static_cast<uint32_t>(rows.size())), 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) image.Row(static_cast<uint32_t>(r))[c] = static_cast<uint8_t>(rows[r][c]);
}

// Widens the bytes to int so that a failed comparison prints numbers instead of characters.
std::vector<std::vector<int>> RowsOf(const GrayImage& image) {
  std::vector<std::vector<int>> rows(image.height());
  for (uint32_t r = 0; r < image.height(); ++r) rows[r].assign(image.Row(r), image.Row(r) + image.width());
  return rows;
}

TEST(GrayImageTest, CreateKeepsPixelsForTheSameSize) {
  GrayImage image;
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.Create(3, 2), S_OK);
  EXPECT_FALSE(image.IsEmpty());
  image.data()[5] = 77;
  const uint8_t* before = image.data();
  // S_FALSE tells the caller that nothing was reallocated: the buffer address and the old pixel
  // values survive, so a reused image is not cleared.
  EXPECT_EQ(image.Create(3, 2), S_FALSE);
  EXPECT_EQ(image.data(), before);
  EXPECT_EQ(image.data()[5], 77);
  EXPECT_EQ(image.Create(2, 3), S_OK);
  EXPECT_EQ(image.width(), 2u);
  // 2^20 x 2^20 is 2^40 pixels, a product that would wrap to 0 in 32 bits. The request must fail
  // and leave the earlier 2 x 3 size in place.
  EXPECT_EQ(image.Create(1u << 20, 1u << 20), E_OUTOFMEMORY);
  EXPECT_EQ(image.width(), 2u);
}

TEST(FacePatchTest, SlotsRefuseOtherSizesAndBitmaps) {
  FacePatch patch;
  // Going through the base reference shows that the fixed size also holds for code that only knows
  // it has a GrayImage.
  GrayImage& base = patch;
  EXPECT_FALSE(base.IsEmpty());
  EXPECT_EQ(base.width(), 19u);
  EXPECT_EQ(base.Create(19, 19), S_FALSE);
  EXPECT_EQ(base.Create(20, 19), E_INVALIDARG);
  EXPECT_EQ(base.width(), 19u);
  DibImage dib;
  ASSERT_TRUE(dib.Create(19, 19, 24));
  EXPECT_EQ(base.FromDib(dib), E_NOTIMPL);
}

TEST(GrayImageTest, FromDibGreyOf24BitPixelsInBottomUpRows) {
  DibImage dib;
  ASSERT_TRUE(dib.Create(2, 2, 24));
  uint8_t* top = dib.Bits();
  // Bytes are stored blue, green, red, and red counts twice: 90 / 4 = 22.5, truncated to 22.
  top[0] = 10; top[1] = 20; top[2] = 30;     // (10 + 20 + 60) / 4 = 22
  top[3] = 255; top[4] = 255; top[5] = 255;
  // Bits() addresses the top row and the pitch is negative here, so adding it steps down one row
  // on display.
  uint8_t* bottom = dib.Bits() + dib.Pitch();
  bottom[0] = 0; bottom[1] = 0; bottom[2] = 1;  // 2 / 4 = 0
  bottom[3] = 3; bottom[4] = 0; bottom[5] = 0;  // 3 / 4 = 0
  GrayImage image;
  ASSERT_EQ(image.FromDib(dib), S_OK);
  // The bottom row comes first, so the DIB's top row turns up as row 1.
  EXPECT_EQ(RowsOf(image), (std::vector<std::vector<int>>{{0, 0}, {22, 255}}));
}

TEST(GrayImageTest, FromDibReads8BitThroughTheColourTable) {
  DibImage dib;
  ASSERT_TRUE(dib.Create(2, 1, 8));
  // Entries are blue, green, red. Index 1 gives the same 22 as the 24-bit case, whereas storing
  // raw indices would give 1 and 2.
  const RgbQuad table[3] = {{0, 0, 0, 0}, {10, 20, 30, 0}, {255, 255, 255, 0}};
  dib.SetColorTable(0, 3, table);
  dib.Bits()[0] = 1;
  dib.Bits()[1] = 2;
  GrayImage image;
  ASSERT_EQ(image.FromDib(dib), S_OK);
  EXPECT_EQ(RowsOf(image), (std::vector<std::vector<int>>{{22, 255}}));
}

TEST(GrayImageTest, FromDibRefusesOtherDepthsAndKeepsTheImage) {
  GrayImage image;
  Fill(image, {{5}});
  for (int depth : {1, 4, 16, 32}) {
    DibImage dib;
    ASSERT_TRUE(dib.Create(3, 3, depth));
    EXPECT_EQ(image.FromDib(dib), E_BADDEPTH) << depth;
    // The DIB is 3 wide, so a width of 1 shows that the depth is refused before the image is
    // resized.
    EXPECT_EQ(image.width(), 1u);
  }
}

TEST(GrayImageTest, ToDibPutsTheTopRowFirstInDisplay) {
  GrayImage image;
  Fill(image, {{0, 255}, {128, 64}});
  DibImage dib;
  dib.Attach(image.ToDib());
  ASSERT_EQ(dib.BitsPerPixel(), 24);
  ASSERT_LT(dib.Pitch(), 0);  // bottom-up
  const uint8_t* top = dib.Bits();
  // Stepping by the pitch matters: two 24-bit pixels take 6 bytes, but DIB rows are padded to a
  // multiple of 4, here 8.
  const uint8_t* bottom = dib.Bits() + dib.Pitch();
  const int expectTop[2] = {128, 64}, expectBottom[2] = {0, 255};
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(top[3 * c + k], expectTop[c]);
      EXPECT_EQ(bottom[3 * c + k], expectBottom[c]);
    }
  GrayImage empty;
  EXPECT_EQ(empty.ToDib(), nullptr);
}

TEST(GrayImageTest, CopyFromTakesTheWindowAtItsBottomLeftCorner) {
  GrayImage source;
  Fill(source, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  GrayImage window;
  ASSERT_EQ(window.Create(2, 2), S_OK);
  // Column 1, row 1 from the bottom: the window covers columns 1..2 of rows 1..2.
  window.CopyFrom(source, 1, 1);
  EXPECT_EQ(RowsOf(window), (std::vector<std::vector<int>>{{6, 7}, {10, 11}}));
  window.CopyFrom(source, 3, 0);  // would reach past the last column
  window.CopyFrom(source, 0, 2);  // would reach past the top row
  // Windows that do not fit are skipped whole, not clipped, so the pixels of the previous copy
  // remain.
  EXPECT_EQ(RowsOf(window), (std::vector<std::vector<int>>{{6, 7}, {10, 11}}));
}

// x, y, w and h select the window in source pixels; width and height are the size it is resampled
// to.
struct ResampleCase {
  const char* name;
  std::vector<std::vector<int>> source;
  int x, y, w, h;
  uint32_t width, height;
  std::vector<std::vector<int>> expected;
};

class ResampleTest : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(ResampleTest, AreaAverage) {
  const ResampleCase& c = GetParam();
  GrayImage source, target;
  Fill(source, c.source);
  ASSERT_EQ(target.Create(c.width, c.height), S_OK);
  target.ResampleFrom(source, c.x, c.y, c.w, c.h);
  EXPECT_EQ(RowsOf(target), c.expected);
}

// In Halve the first block is (0 + 1 + 2 + 4) / 4 = 1.75, giving 1. In ThirdsOfColumns the middle
// column is shared: (30 + 0.5 * 60) / 1.5 = 40 and (0.5 * 60 + 90) / 1.5 = 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResampleTest,
    ::testing::Values(
        // Means of each 2 x 2 block, truncated.
        ResampleCase{"Halve", {{0, 1, 10, 20}, {2, 4, 30, 41}, {100, 100, 7, 7}, {101, 100, 8, 8}}, 0, 0, 4, 4, 2, 2,
                     {{1, 25}, {100, 7}}},
        ResampleCase{"SameSizeCopies", {{3, 4, 5}, {6, 7, 8}}, 0, 0, 3, 2, 3, 2, {{3, 4, 5}, {6, 7, 8}}},
        ResampleCase{"Window", {{0, 0, 0, 0}, {0, 9, 8, 0}, {0, 7, 6, 0}}, 1, 1, 2, 2, 2, 2, {{9, 8}, {7, 6}}},
        // 3 columns into 2: weights 1, 0.5 | 0.5, 1 over an area of 1.5.
        ResampleCase{"ThirdsOfColumns", {{30, 60, 90}}, 0, 0, 3, 1, 2, 1, {{40, 80}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The resampling as first written: one destination pixel at a time, its footprint worked out
// where it is used. The engine's version runs a row's pixels side by side and must give the same
// bytes, since the sums round alike only when each adds its terms in the same order.
uint8_t PlainResampledPixel(const GrayImage& source, double srcX, double srcY, double sx, double sy, double scale) {
  // The source pixels one target pixel covers along one axis: a partly covered first one, a run of
  // whole ones and a partly covered last one.
  struct Footprint {
    int32_t first;
    double firstWeight;
    int32_t whole;
    double lastWeight;
  };
  // Position 1.5 with step 1.5 gives first 1 at weight 0.5, then one whole pixel and a last weight
  // of 0. Truncation acts as floor because positions are not negative.
  const auto footprint = [](double position, double step) {
    Footprint f;
    f.first = static_cast<int32_t>(position);
    f.firstWeight = 1.0 - (position - f.first);
    const double rest = step - f.firstWeight;
    f.whole = static_cast<int32_t>(rest);
    f.lastWeight = rest - f.whole;
    return f;
  };
  // Index 0 is the first pixel, 1..whole are full ones and whole + 1 is the last. Slivers of 0.001
  // or less count as nothing, so rounding residue does not pull in a neighbour.
  const auto weight = [](const Footprint& f, int32_t k) {
    if (k == 0) return f.firstWeight > 0.001 ? f.firstWeight : 0.0;
    if (k <= f.whole) return 1.0;
    return f.lastWeight > 0.001 ? f.lastWeight : 0.0;
  };
  const Footprint fx = footprint(srcX, sx);
  const Footprint fy = footprint(srcY, sy);
  double sum = 0.0;
  for (int32_t ky = 0; ky <= fy.whole + 1; ++ky) {
    const double wy = weight(fy, ky);
    const int32_t row = fy.first + ky;
    // Accumulated positions can drift slightly past the source's edge; skipping such rows keeps
    // Row within the image.
    if (wy == 0.0 || row < 0 || row >= static_cast<int32_t>(source.height())) continue;
    for (int32_t kx = 0; kx <= fx.whole + 1; ++kx) {
      const double wx = weight(fx, kx);
      const int32_t col = fx.first + kx;
      if (wx == 0.0 || col < 0 || col >= static_cast<int32_t>(source.width())) continue;
      sum += wy * wx * source.Row(static_cast<uint32_t>(row))[col];
    }
  }
  // Goes through int64_t because converting a double straight to uint8_t is undefined when the
  // value does not fit.
  return static_cast<uint8_t>(static_cast<int64_t>(sum * scale));
}

TEST(GrayImageTest, ResamplingGivesThePlainSumsBitForBit) {
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of this generator repeat with short periods, so they are shifted out. The range
    // must not be 0; the smallest one asked for is 19 / 4 = 4.
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 200; ++round) {
    GrayImage source, target;
    const uint32_t sw = 19 + next(180), sh = 19 + next(180);
    ASSERT_EQ(source.Create(sw, sh), S_OK);
    for (uint32_t r = 0; r < sh; ++r)
      for (uint32_t c = 0; c < sw; ++c) source.Row(r)[c] = static_cast<uint8_t>(next(256));
    // Windows inside the source, shrunk or enlarged by uneven factors, as the face search makes them.
    const int32_t x = static_cast<int32_t>(next(sw / 4)), y = static_cast<int32_t>(next(sh / 4));
    // x and the margin cut off here are each below a quarter of the source, so the window keeps
    // more than half of it: at least 19 - 3 - 3 = 13 columns.
    const int32_t w = static_cast<int32_t>(sw) - x - static_cast<int32_t>(next(sw / 4));
    const int32_t h = static_cast<int32_t>(sh) - y - static_cast<int32_t>(next(sh / 4));
    const uint32_t tw = 1 + next(2 * static_cast<uint32_t>(w)), th = 1 + next(2 * static_cast<uint32_t>(h));
    ASSERT_EQ(target.Create(tw, th), S_OK);
    target.ResampleFrom(source, x, y, w, h);
    const double sx = static_cast<double>(w) / tw, sy = static_cast<double>(h) / th;
    // One over the source area per target pixel: a 30 x 20 window into 10 x 10 gives 1 / 6.
    const double scale = 1.0 / ((static_cast<double>(w) * h) / (static_cast<double>(tw) * th));
    // Positions grow by repeated addition. Computing y + i * sy instead could round differently,
    // shift a footprint and break the exact comparison.
    double srcY = y;
    for (uint32_t i = 0; i < th; ++i, srcY += sy) {
      double srcX = x;
      for (uint32_t j = 0; j < tw; ++j, srcX += sx)
        ASSERT_EQ(target.Row(i)[j], PlainResampledPixel(source, srcX, srcY, sx, sy, scale))
            << "round " << round << ", pixel " << j << "," << i;
    }
  }
}

TEST(GrayImageTest, RotateByZeroKeepsTheInteriorAndBlanksTheBorder) {
  GrayImage source, target;
  std::vector<std::vector<int>> rows(5, std::vector<int>(6));
  // Values run from 1 to 46, none of them 0, so a blanked pixel cannot be mistaken for a copied
  // one.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) rows[r][c] = 10 * r + c + 1;
  Fill(source, rows);
  ASSERT_EQ(target.Create(6, 5), S_OK);
  source.RotateInto(target, 0.0f);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      const bool border = r == 0 || c == 0 || r == 4 || c == 5;
      EXPECT_EQ(target.Row(r)[c], border ? 0 : rows[r][c]) << r << "," << c;
    }
}

TEST(GrayImageTest, RotateByQuarterTurnsAboutTheCentre) {
  // 5 x 5 with one bright pixel right of the centre (column 3, row 2): with angle -90 the map
  // c + R(p - c) turns by +90 degrees, so target column 2, row 1 reads source column 3, row 2.
  GrayImage source, target;
  std::vector<std::vector<int>> rows(5, std::vector<int>(5, 0));
  rows[2][3] = 200;
  Fill(source, rows);
  ASSERT_EQ(target.Create(5, 5), S_OK);
  source.RotateInto(target, -90.0f);
  int bright = 0;
  for (uint32_t r = 0; r < 5; ++r)
    for (uint32_t c = 0; c < 5; ++c) bright += target.Row(r)[c] > 100;
  EXPECT_EQ(bright, 1);
  // Leaves one grey level for truncation, since the turned position may fall slightly off the
  // pixel. The count above checks that the bright pixel is neither smeared nor duplicated.
  EXPECT_GE(target.Row(1)[2], 199);
}

TEST(GrayImageTest, RotateIntoAnotherSizeWritesNothing) {
  GrayImage source, target;
  Fill(source, {{1, 2}, {3, 4}});
  Fill(target, {{9, 9, 9}});
  source.RotateInto(target, 0.0f);
  EXPECT_EQ(RowsOf(target), (std::vector<std::vector<int>>{{9, 9, 9}}));
}

TEST(GrayImageTest, StretchOfAUniformPatchChangesNothing) {
  FacePatch patch;
  std::fill(patch.data(), patch.data() + FacePatch::kPixels, 90);
  // Stretch returns high - low + 1, so a single grey level gives 1.
  EXPECT_EQ(patch.Stretch(), 1);
  EXPECT_EQ(patch.data()[100], 90);
}

TEST(GrayImageTest, StretchKeepsFullRangePatch) {
  FacePatch patch;
  for (uint32_t i = 0; i < FacePatch::kPixels; ++i) patch.data()[i] = static_cast<uint8_t>(40 + i % 100);
  // Four pixels at each extreme are enough to put low and high at 0 and 255, although the other
  // 353 lie within 40..139.
  for (int i = 0; i < 4; ++i) {
    patch.data()[i] = 0;
    patch.data()[10 + i] = 255;
  }
  EXPECT_EQ(patch.Stretch(), 256);  // low 0, high 255
  EXPECT_EQ(patch.data()[0], 0);
  EXPECT_EQ(patch.data()[10], 255);
  EXPECT_EQ(patch.data()[20], static_cast<int>(256.0 / 255 * 60));
}

TEST(GrayImageTest, StretchOfSmallImageHasNoClip) {
  // Fewer than 77 pixels: clip 0, low -1, high 256, range 257.
  GrayImage image;
  Fill(image, {{0, 100, 255}});
  // With low at -1 each value maps to (v + 1) * 256 / 257: 100 becomes 100.6, truncated to 100,
  // and 255 stays 255.
  EXPECT_EQ(image.Stretch(), 258);
  EXPECT_EQ(RowsOf(image), (std::vector<std::vector<int>>{{0, 100, 255}}));
  Fill(image, {{1, 3}});
  image.Stretch();
  EXPECT_EQ(RowsOf(image), (std::vector<std::vector<int>>{{1, 3}}));  // 2*256/257, 4*256/257
}

TEST(GrayImageTest, StretchWidensANarrowRange) {
  FacePatch patch;
  for (uint32_t i = 0; i < FacePatch::kPixels; ++i) patch.data()[i] = i < 180 ? 100 : 164;
  EXPECT_EQ(patch.Stretch(), 65);  // low 100, high 164
  EXPECT_EQ(patch.data()[0], 0);
  // Without the clamp, 256 would wrap to 0 in a byte and turn the brightest pixels black.
  EXPECT_EQ(patch.data()[200], 255);  // 4 * 64 = 256 clamps
}

// The expected sums equal, over pixels with both a right and an upper neighbour, the larger of the
// two absolute differences. For {0, 10}, {20, 30} that is max(10, 20) = 20; a single row or column
// has no such pixel and gives 0.
struct EdgeCase {
  std::vector<std::vector<int>> rows;
  uint32_t expected;
};

class EdgeEnergyTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeEnergyTest, Sum) {
  GrayImage image;
  Fill(image, GetParam().rows);
  EXPECT_EQ(PlainEdgeEnergy(image), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeEnergyTest,
                         ::testing::Values(EdgeCase{{{0, 200, 50}}, 0},             // one row
                                           EdgeCase{{{0, 10}, {20, 30}}, 20},
                                           EdgeCase{{{5}, {250}}, 0},               // one column
                                           EdgeCase{{{0, 0, 0}, {0, 0, 0}}, 0},
                                           EdgeCase{{{0, 100, 0}, {30, 0, 0}, {0, 0, 0}}, 100 + 100 + 30 + 0}));

}  // namespace
}  // namespace orvane
