// The face search's per-window steps against the plain operations they replace, bit for bit:
// GrayImage::Stretch (contrast and stretched pixels), the whole edge sum, the template comparison.
#include "facedetect/window_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "facedetect/face_patch.h"
#include "facedetect/gray_image.h"
#include "tests/facedetect/edge_energy.h"

namespace orvane {
namespace {

constexpr uint32_t kSide = FacePatch::kSide;

bool SamePixels(const GrayImage& a, const GrayImage& b) {
  return std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

// Every range and every level inside it, against GrayImage::Stretch: 3 pixels below low and above
// high (clipped), 4 at each end, the levels low...high between them, at shuffled places.
TEST(StretchWindowTest, MapsEveryLevelOfEveryRangeAsStretchDoes) {
  std::mt19937 random(17);
  for (int32_t range = 1; range <= 255; ++range)
    for (const int32_t low : {0, (255 - range) / 2, 255 - range}) {
      const int32_t high = low + range;
      std::vector<uint8_t> levels(4, static_cast<uint8_t>(low));
      levels.insert(levels.end(), 4, static_cast<uint8_t>(high));
      for (int i = 0; i < 3; ++i) {
        // The levels next to the range, then anywhere beyond it.
        if (low > 0) levels.push_back(static_cast<uint8_t>(i == 0 ? low - 1 : random() % low));
        if (high < 255) levels.push_back(static_cast<uint8_t>(high + 1 + (i == 0 ? 0 : random() % (255 - high))));
      }
      for (int32_t k = 0; levels.size() < FacePatch::kPixels; k = (k + 1) % (range + 1))
        levels.push_back(static_cast<uint8_t>(low + k));
      std::shuffle(levels.begin(), levels.end(), random);
      FacePatch window;
      std::copy(levels.begin(), levels.end(), window.data());
      FacePatch plain = window;
      ASSERT_EQ(plain.Stretch(), range + 1) << "range " << range << " low " << low;
      FacePatch fast;
      StretchWindow(window.data(), kSide, low, range, fast);
      ASSERT_TRUE(SamePixels(fast, plain)) << "range " << range << " low " << low;
    }
}

enum class Pixels { kFlat, kTwoValued, kNoise, kGradient, kTopRow, kRightColumn };

struct PatchCase {
  const char* name;
  Pixels pixels;
};

class EdgeEnergyExceedsTest : public testing::TestWithParam<PatchCase> {};

// The top row and the right column have no neighbour above or to the right: a patch lit only there
// checks that their lanes are left out.
TEST_P(EdgeEnergyExceedsTest, ExceedsExactlyWhenThePlainSumDoes) {
  std::mt19937 random(5);
  for (int seed = 0; seed < 20; ++seed) {
    FacePatch patch;
    for (uint32_t r = 0; r < kSide; ++r)
      for (uint32_t c = 0; c < kSide; ++c) {
        const uint32_t noise = random();
        uint8_t v = 0;
        switch (GetParam().pixels) {
          case Pixels::kFlat: v = static_cast<uint8_t>(seed * 13); break;
          case Pixels::kTwoValued: v = noise % 2 ? 255 : 0; break;
          case Pixels::kNoise: v = static_cast<uint8_t>(noise); break;
          case Pixels::kGradient: v = static_cast<uint8_t>(std::min(255u, r * 7 + c * seed + noise % 9)); break;
          case Pixels::kTopRow: v = r == kSide - 1 ? static_cast<uint8_t>(noise) : 0; break;
          case Pixels::kRightColumn: v = c == kSide - 1 ? static_cast<uint8_t>(noise) : 0; break;
        }
        patch.Row(r)[c] = v;
      }
    const uint32_t energy = PlainEdgeEnergy(patch);
    for (const uint32_t limit : {0u, energy - 1, energy, energy + 1, 7000u, 0xffffffffu})
      EXPECT_EQ(EdgeEnergyExceeds(patch, limit), energy > limit) << "seed " << seed << " limit " << limit;
  }
}

INSTANTIATE_TEST_SUITE_P(Patches, EdgeEnergyExceedsTest,
                         testing::Values(PatchCase{"flat", Pixels::kFlat}, PatchCase{"two_valued", Pixels::kTwoValued},
                                         PatchCase{"noise", Pixels::kNoise}, PatchCase{"gradient", Pixels::kGradient},
                                         PatchCase{"top_row", Pixels::kTopRow},
                                         PatchCase{"right_column", Pixels::kRightColumn}),
                         [](const testing::TestParamInfo<PatchCase>& info) { return info.param.name; });

struct ImageCase {
  const char* name;
  int base;
  int spread;
  int steps;  // pixels are base + spread * (0...steps) / steps ...
  int outliers;  // ... except these per thousand, anywhere in 0...255
};

class SlidingWindowTest : public testing::TestWithParam<ImageCase> {};

// Every window of every column, as the search visits them, against a copy stretched in place.
TEST_P(SlidingWindowTest, GivesStretchsContrastAndPixelsInEveryWindow) {
  const ImageCase& c = GetParam();
  std::mt19937 random(11);
  GrayImage image;
  ASSERT_EQ(image.Create(37, 61), S_OK);
  for (uint32_t i = 0; i < 37 * 61; ++i) {
    const uint32_t noise = random();
    int v = c.base + c.spread * static_cast<int>(noise % (c.steps + 1)) / c.steps;
    if (static_cast<int>(noise >> 16) % 1000 < c.outliers) v = static_cast<int>(noise >> 8) % 256;
    image.data()[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
  }
  SlidingWindow sliding(image);
  FacePatch plain;
  FacePatch fast;
  int stretched = 0;
  for (uint32_t x = 0; x + kSide <= image.width(); ++x) {
    sliding.StartColumn(static_cast<int32_t>(x));
    for (uint32_t y = 0; y + kSide <= image.height(); ++y) {
      if (y > 0) sliding.StepUp();
      plain.CopyFrom(image, x, y);
      const int32_t contrast = plain.Stretch();
      ASSERT_EQ(sliding.Contrast(), contrast) << "window " << x << ", " << y;
      if (contrast == 1) continue;
      sliding.StretchInto(fast);
      ASSERT_TRUE(SamePixels(fast, plain)) << "window " << x << ", " << y;
      ++stretched;
    }
  }
  if (c.spread > 0) {
    EXPECT_GT(stretched, 0);
  }
}

// Spreads of 100 and 101 put the windows' ranges about the search's contrast threshold (range 100).
INSTANTIATE_TEST_SUITE_P(Images, SlidingWindowTest,
                         testing::Values(ImageCase{"flat", 90, 0, 1, 0}, ImageCase{"flat_with_outliers", 90, 0, 1, 20},
                                         ImageCase{"two_valued", 0, 255, 1, 0}, ImageCase{"two_near", 77, 1, 1, 0},
                                         ImageCase{"full_range", 0, 255, 255, 0},
                                         ImageCase{"about_the_threshold", 40, 100, 100, 0},
                                         ImageCase{"just_above_the_threshold", 150, 101, 101, 3},
                                         ImageCase{"narrow_with_outliers", 120, 30, 30, 15}),
                         [](const testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

// FacePatch::Compare's sums as its contract states them, in 64-bit integers pixel by pixel.
void PlainCompare(const FacePatch& t, const FacePatch& w, const FacePatch& m, double* mean, double* meanSquare) {
  int64_t sum = 0;
  int64_t sumSquares = 0;
  for (uint32_t i = 0; i < FacePatch::kPixels; ++i) {
    const int64_t d = (int64_t{t.data()[i]} - w.data()[i]) * m.data()[i];
    sum += d;
    sumSquares += d * d;
  }
  *mean = static_cast<double>(sum) / FacePatch::kPixels;
  *meanSquare = static_cast<double>(sumSquares) / (FacePatch::kPixels * 20000.0);
}

// Extremes first (the largest differences and weights everywhere, either sign), then random
// patches whose weights are often 0 or 255.
TEST(FacePatchCompareTest, GivesThePlainSums) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 200; ++trial) {
    FacePatch t, w, m;
    for (uint32_t i = 0; i < FacePatch::kPixels; ++i) {
      const uint32_t noise = random();
      const uint8_t a = static_cast<uint8_t>(noise), b = static_cast<uint8_t>(noise >> 8);
      const uint8_t weights[4] = {0, 255, static_cast<uint8_t>(noise >> 16), static_cast<uint8_t>(noise >> 24)};
      t.data()[i] = trial == 0 ? 255 : trial == 1 ? 0 : a;
      w.data()[i] = trial == 0 ? 0 : trial == 1 ? 255 : b;
      m.data()[i] = trial < 2 ? 255 : weights[(noise >> 20) % 4];
    }
    double mean = 0, meanSquare = 0, plainMean = 0, plainMeanSquare = 0;
    t.Compare(w, m, &mean, &meanSquare);
    PlainCompare(t, w, m, &plainMean, &plainMeanSquare);
    EXPECT_EQ(mean, plainMean) << "trial " << trial;
    EXPECT_EQ(meanSquare, plainMeanSquare) << "trial " << trial;
  }
}

}  // namespace
}  // namespace orvane
