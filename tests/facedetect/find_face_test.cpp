// The multi-scale face search: its scale list, rectangle arithmetic, score and rejections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "facedetect/face_engine.h"
#include "facedetect/face_search.h"
#include "facedetect/gray_image.h"
#include "tests/facedetect/edge_energy.h"

namespace orvane {

void PrintTo(const SearchScale& s, std::ostream* os) {
  *os << "{" << s.scale << ", " << s.width << "x" << s.height << "}";
}

namespace {

struct ScaleCase {
  uint32_t width;
  uint32_t height;
  std::vector<SearchScale> expected;
};

class FaceSearchScalesTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(FaceSearchScalesTest, ListsEveryScaleWithItsResampledSize) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(FaceSearchScales(c.width, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FaceSearchScalesTest,
    testing::Values(
        ScaleCase{30, 30, {{19, 19, 19}, {21, 21, 21}, {24, 24, 24}, {27, 27, 27}}},
        // Horizontal factor 1, vertical factor 200 / 88: all 13 scales.
        ScaleCase{88, 200, {{19, 19, 43}, {21, 21, 47}, {24, 24, 54}, {27, 27, 61}, {31, 31, 70},
                            {35, 35, 79}, {40, 40, 90}, {46, 46, 104}, {52, 52, 118}, {59, 59, 134},
                            {67, 67, 152}, {77, 77, 175}, {88, 88, 200}}},
        // The short side is capped at 100: a large window stops at scale 88.
        ScaleCase{400, 300, {{19, 25, 19}, {21, 28, 21}, {24, 32, 24}, {27, 36, 27}, {31, 41, 31},
                             {35, 46, 35}, {40, 53, 40}, {46, 61, 46}, {52, 69, 52}, {59, 78, 59},
                             {67, 89, 67}, {77, 102, 77}, {88, 117, 88}}},
        ScaleCase{18, 200, {}}));

TEST(FaceSearchTest, HundredByEightyCandidateAtScaleFortyGivesTheWorkedRectangle) {
  // Short side 80, horizontal factor 1.25: scale 40 resamples the window to 50 x 40.
  const std::vector<SearchScale> scales = FaceSearchScales(100, 80);
  ASSERT_GE(scales.size(), 7u);
  EXPECT_EQ(scales[6], (SearchScale{40, 50, 40}));
  const RegionRect r = FaceRectFromMatch(100, 50, 5, 12);
  EXPECT_EQ(r.x0, 10);
  EXPECT_EQ(r.y0, 24);
  EXPECT_EQ(r.x1, 48);
  EXPECT_EQ(r.y1, 62);
}

TEST(FaceSearchTest, FarEdgesComeFromTheTruncatedNearEdges) {
  // ratio 77 / 23 = 3.3478...: y0 = 5 * ratio = 16.74 -> 16 and y1 = 16 + 63.61 -> 79, where the
  // untruncated y0 would have given 80.
  const RegionRect r = FaceRectFromMatch(77, 23, 3, 5);
  EXPECT_EQ(r.x0, 10);
  EXPECT_EQ(r.x1, 73);
  EXPECT_EQ(r.y0, 16);
  EXPECT_EQ(r.y1, 79);
}

TEST(FaceSearchTest, SquareOfAWideCandidateCanOverhangItsTop) {
  // 1000 x 900 at scale 88: the width is truncated to 97 (97.78), so the ratio is taken as
  // 1000 / 97 and the top window (row 69 of 88) reaches row 906 of a 900-row candidate. The worker's
  // checks clip such squares to the image (FaceChecksTest).
  const std::vector<SearchScale> scales = FaceSearchScales(1000, 900);
  ASSERT_EQ(scales.back(), (SearchScale{88, 97, 88}));
  const RegionRect r = FaceRectFromMatch(1000, 97, 0, 88 - 19);
  EXPECT_EQ(r.y0, 711);
  EXPECT_EQ(r.y1, 906);
}

TEST(FaceSearchTest, ScoreOfAPerfectMatchIs1648AndWildMeansAreRejected) {
  EXPECT_EQ(FaceMatchScore(0.0, 0.0), 1648);
  EXPECT_EQ(FaceMatchScore(100.0, 1000.0), 648);  // 0.65 of the mean's square is dropped by truncation
  EXPECT_EQ(FaceMatchScore(-10000.5, 0.0), -1000000);
  EXPECT_EQ(FaceMatchScore(100000.5, 0.0), -1000000);
}

class FaceEngineModelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { engine = new FaceEngine; }
  static void TearDownTestSuite() { delete engine; engine = nullptr; }
  static FaceEngine* engine;
};
FaceEngine* FaceEngineModelTest::engine = nullptr;

TEST_F(FaceEngineModelTest, WindowEqualToTheTemplateScores1648) {
  for (int k = 0; k < FaceEngine::kOrientations; ++k) {
    const FacePatch window = engine->templates()[k];
    double mean = -1.0;
    double meanSquare = -1.0;
    engine->templates()[k].Compare(window, engine->masks()[k], &mean, &meanSquare);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(meanSquare, 0.0);
    EXPECT_EQ(FaceMatchScore(mean, meanSquare), 1648) << "template " << k;
  }
}

TEST_F(FaceEngineModelTest, TemplatesAreStretchedAndMasksWeighTheFace) {
  for (int k = 0; k < FaceEngine::kOrientations; ++k) {
    const FacePatch& t = engine->templates()[k];
    const FacePatch& m = engine->masks()[k];
    uint8_t lo = 255, hi = 0;
    for (uint32_t i = 0; i < FacePatch::kPixels; ++i) {
      lo = std::min(lo, t.data()[i]);
      hi = std::max(hi, t.data()[i]);
    }
    EXPECT_EQ(lo, 0) << "template " << k;
    EXPECT_GE(hi, 250) << "template " << k;
    // The centre of the face weighs 80 in every orientation (79 where turning it samples between
    // pixels and truncates); nothing exceeds 143.
    EXPECT_GE(m.Row(9)[9], 79) << "mask " << k;
    for (uint32_t i = 0; i < FacePatch::kPixels; ++i) EXPECT_LE(m.data()[i], 143);
  }
}

TEST_F(FaceEngineModelTest, UniformWindowIsRejectedAndLeavesTheRectangle) {
  GrayImage window;
  ASSERT_EQ(window.Create(30, 30), S_OK);
  std::fill(window.data(), window.data() + 900, 128);
  RegionRect rect{-1, -2, -3, -4};
  double score = 0.0;
  EXPECT_EQ(FaceEngine::FindFace(window, &rect, engine->templates(), engine->masks(), engine->tiltModel(), &score), -15);
  EXPECT_EQ(rect.x0, -1);
  EXPECT_EQ(rect.y0, -2);
  EXPECT_EQ(rect.x1, -3);
  EXPECT_EQ(rect.y1, -4);
  EXPECT_EQ(score, -10.0);
  FacePatch patch;
  std::fill(patch.data(), patch.data() + FacePatch::kPixels, 77);
  EXPECT_EQ(patch.Stretch(), 1);  // contrast test: range 0 gives 1, never above 100
}

TEST_F(FaceEngineModelTest, WindowTooSmallIsNotSearched) {
  GrayImage window;
  ASSERT_EQ(window.Create(18, 40), S_OK);
  for (uint32_t i = 0; i < 18 * 40; ++i) window.data()[i] = static_cast<uint8_t>(i * 37);
  RegionRect rect{};
  EXPECT_EQ(FaceEngine::FindFace(window, &rect, engine->templates(), engine->masks(), engine->tiltModel()), -15);
}

TEST_F(FaceEngineModelTest, UprightTemplateAsAWindowIsFoundWhole) {
  // A 19 x 19 candidate is searched once, at scale 19, position (0, 0).
  GrayImage window;
  ASSERT_EQ(window.Create(19, 19), S_OK);
  window.CopyFrom(engine->templates()[0], 0, 0);
  RegionRect rect{};
  double score = 0.0;
  EXPECT_EQ(FaceEngine::FindFace(window, &rect, engine->templates(), engine->masks(), engine->tiltModel(), &score), 0);
  EXPECT_GT(score, 230.0);
  EXPECT_EQ(rect.x0, 0);
  EXPECT_EQ(rect.y0, 0);
  EXPECT_EQ(rect.x1, 19);
  EXPECT_EQ(rect.y1, 19);
}

// The search as written out step by step (copy, Stretch, EdgeEnergy for every window), to check
// that FindFace's shortcuts change no result.
int PlainFindFace(const GrayImage& window, RegionRect* rect, const FaceEngine& engine, double* bestScore) {
  double best = -10.0;
  int bestIndex = -1;
  int32_t bestWidth = 0, bestX = 0, bestY = 0;
  GrayImage scaled;
  FacePatch patch;
  int32_t profile[FacePatch::kSectors];
  for (const SearchScale& scale : FaceSearchScales(window.width(), window.height())) {
    scaled.Create(scale.width, scale.height);
    scaled.ResampleFrom(window, 0, 0, window.width(), window.height());
    for (int32_t x = 0; x <= scale.width - 19; ++x)
      for (int32_t y = 0; y <= scale.height - 19; ++y) {
        patch.CopyFrom(scaled, x, y);
        if (patch.Stretch() <= 100 || PlainEdgeEnergy(patch) <= 7000) continue;
        patch.RingProfile(profile);
        const int k = engine.tiltModel().CoarseTilt(profile);
        if (k < 0) continue;
        double mean, meanSquare;
        engine.templates()[k].Compare(patch, engine.masks()[k], &mean, &meanSquare);
        const int32_t score = FaceMatchScore(mean, meanSquare);
        if (score > 230 && score > best) {
          best = score, bestIndex = k, bestWidth = scale.width, bestX = x, bestY = y;
        }
      }
  }
  if (bestWidth > 0) *rect = FaceRectFromMatch(window.width(), bestWidth, bestX, bestY);
  *bestScore = best;
  return bestIndex * 15;
}

struct WindowCase {
  const char* name;
  uint32_t width, height;
  uint32_t seed;
  int smoothness;  // 0: noise; larger: blobs of that size
  int step = 1;  // pixels rounded down to a multiple of this (128: two values)
};

class FindFaceShortcutTest : public FaceEngineModelTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(FindFaceShortcutTest, GivesThePlainSearchsResult) {
  const WindowCase& c = GetParam();
  GrayImage window;
  ASSERT_EQ(window.Create(c.width, c.height), S_OK);
  uint32_t state = c.seed;
  for (uint32_t r = 0; r < c.height; ++r)
    for (uint32_t col = 0; col < c.width; ++col) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 26);
      int v = noise * 4;
      if (c.smoothness > 0) {
        const double a = std::sin(col * 6.283 / c.smoothness) + std::cos(r * 6.283 / (c.smoothness * 1.3));
        v = static_cast<int>(128 + 50 * a) + noise - 32;
      }
      window.Row(r)[col] = static_cast<uint8_t>(std::clamp(v, 0, 255) / c.step * c.step);
    }
  // Plant the upright and one turned template at two places so that some windows score well.
  const FacePatch& upright = engine->templates()[0];
  const FacePatch& turned = engine->templates()[22];
  for (uint32_t r = 0; r < 19 && r < c.height; ++r)
    for (uint32_t col = 0; col < 19 && col < c.width; ++col) {
      window.Row(r)[col] = upright.Row(r)[col];
      if (c.width >= 60 && c.height >= 40) window.Row(c.height - 19 + r)[c.width - 19 + col] = turned.Row(r)[col];
    }
  RegionRect fast{1, 2, 3, 4}, plain{1, 2, 3, 4};
  double fastScore = 0.0, plainScore = 0.0;
  const int fastResult =
      FaceEngine::FindFace(window, &fast, engine->templates(), engine->masks(), engine->tiltModel(), &fastScore);
  const int plainResult = PlainFindFace(window, &plain, *engine, &plainScore);
  EXPECT_EQ(fastResult, plainResult);
  EXPECT_EQ(fastScore, plainScore);
  EXPECT_EQ(fast.x0, plain.x0);
  EXPECT_EQ(fast.y0, plain.y0);
  EXPECT_EQ(fast.x1, plain.x1);
  EXPECT_EQ(fast.y1, plain.y1);
}

INSTANTIATE_TEST_SUITE_P(Windows, FindFaceShortcutTest,
                         testing::Values(WindowCase{"noise", 60, 45, 1, 0}, WindowCase{"blobs", 90, 70, 2, 12},
                                         WindowCase{"fine_blobs", 120, 64, 3, 5},
                                         WindowCase{"tall", 40, 150, 4, 9}, WindowCase{"small", 26, 30, 5, 0},
                                         WindowCase{"two_valued", 70, 50, 6, 0, 128},
                                         WindowCase{"coarse_blobs", 80, 60, 7, 10, 40}),
                         [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

class TurnedTemplateTest : public FaceEngineModelTest, public testing::WithParamInterface<int> {};

// The ring profile's shift and the template's turn agree: a window showing template k is matched
// with template k, so a tilted face is compared with the template tilted the same way.
TEST_P(TurnedTemplateTest, IsMatchedWithItsOwnOrientation) {
  const int k = GetParam();
  GrayImage window;
  ASSERT_EQ(window.Create(19, 19), S_OK);
  window.CopyFrom(engine->templates()[k], 0, 0);
  RegionRect rect{};
  EXPECT_EQ(FaceEngine::FindFace(window, &rect, engine->templates(), engine->masks(), engine->tiltModel()), 15 * k);
}

INSTANTIATE_TEST_SUITE_P(WithinSixtyDegrees, TurnedTemplateTest, testing::Values(0, 1, 2, 3, 4, 20, 21, 22, 23));

}  // namespace
}  // namespace orvane
