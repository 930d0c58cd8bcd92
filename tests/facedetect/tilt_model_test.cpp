/*
 * Checks how a face's tilt is found from the brightness around a ring. FacePatch sums the pixels
 * of 24 sectors of 15 degrees into a profile, NormalizeProfile stretches it to 0 to 10000, and
 * TiltModel compares it with a model profile at different shifts. The tests follow that order,
 * from the sector table to the estimated angle, and turn the model profile by known amounts to get
 * known answers. The model tables must be built before any comparison, which the fixture does.
 * CoarseTilt normalises the array it is given, so a profile needed again is copied or made anew.
 */
#include "facedetect/tilt_model.h"

#include <gtest/gtest.h>

#include <array>

#include "facedetect/face_patch.h"
#include "facedetect/ring_sectors.h"

namespace orvane {
namespace {

using Profile = std::array<int32_t, 24>;

// 24 sectors of 10 pixels take 240 of the 361, which leaves 121 outside the ring. An index is row
// * 19 + column, with row 0 at the bottom.
TEST(RingSectorsTest, EverySectorHasTenPixels) {
  int counts[64] = {};
  for (uint8_t s : kRingSectorTable) ++counts[s];
  for (int s = 0; s < 24; ++s) EXPECT_EQ(counts[s], 10) << s;
  EXPECT_EQ(counts[kNoSector], 121);
  // Sector 0 lies below the centre, 6 right of it, 12 above and 18 left.
  EXPECT_EQ(kRingSectorTable[0 * 19 + 9], 0);
  EXPECT_EQ(kRingSectorTable[9 * 19 + 18], 6);
  EXPECT_EQ(kRingSectorTable[18 * 19 + 9], 12);
  EXPECT_EQ(kRingSectorTable[9 * 19 + 0], 18);
  EXPECT_EQ(kRingSectorTable[9 * 19 + 9], kNoSector);
}

TEST(RingProfileTest, OnesGiveTenPerSector) {
  FacePatch patch;
  std::fill(patch.data(), patch.data() + FacePatch::kPixels, 1);
  Profile p;
  patch.RingProfile(p.data());
  for (int32_t v : p) EXPECT_EQ(v, 10);
}

TEST(RingProfileTest, SumsOnlyThePixelsOfEachSector) {
  FacePatch patch;
  // 180 % 7 is 5, so the centre pixel becomes 255, the largest byte. If it leaked into a sector,
  // that sum would be far off.
  for (uint32_t i = 0; i < FacePatch::kPixels; ++i) patch.data()[i] = static_cast<uint8_t>(i % 7 + 250 * (i == 180));
  Profile p;
  patch.RingProfile(p.data());
  Profile expected{};
  for (uint32_t i = 0; i < FacePatch::kPixels; ++i)
    if (kRingSectorTable[i] != kNoSector) expected[kRingSectorTable[i]] += static_cast<int32_t>(i % 7);
  EXPECT_EQ(p, expected);  // the centre pixel (180) belongs to no sector
}

// Entries k and 24 - k are equal, so the profile is symmetric about sectors 0 and 12. It already
// spans 0 to 10000, and normalising leaves it as it is.
constexpr Profile kModelProfile = {3977, 3245, 2295, 3723, 5219, 7397, 9025, 9129, 4501, 0,    313,  4751,
                                   10000, 4751, 313, 0,    4501, 9129, 9025, 7397, 5219, 3723, 2295, 3245};
// Weights are in 256ths, as the shift by 8 in the distance shows: 343 counts a difference about
// 1.34 times.
constexpr Profile kModelWeights = {328, 240, 206, 168, 153, 144, 206, 229, 181, 343, 314, 257,
                                   343, 257, 314, 343, 181, 229, 206, 144, 153, 168, 206, 240};

class TiltModelTest : public ::testing::Test {
 protected:
  void SetUp() override { model.Build(); }
  // The model profile with entry k moved to sector k + by (mod 24).
  static Profile Turned(int by) {
    Profile h;
    // The remainder of a negative number is negative in C++, hence the added 24: entry 0 moved by
    // -2 goes to -2 + 24 = 22.
    for (int k = 0; k < 24; ++k) h[((k + by) % 24 + 24) % 24] = kModelProfile[k];
    return h;
  }
  TiltModel model;
};

TEST_F(TiltModelTest, BuildGivesTheModelTables) {
  // The 47 entries are the 24 sectors followed by the first 23 again, so 24 entries in a row can
  // be read from any start: 23 + 23 = 46 is the last index.
  for (int k = 0; k < 47; ++k) {
    EXPECT_EQ(model.profile()[k], kModelProfile[k % 24]) << k;
    EXPECT_EQ(model.weights()[k], kModelWeights[k % 24]) << k;
  }
}

TEST(NormalizeProfileTest, ScalesToTenThousand) {
  Profile v{};
  v[23] = 5;
  ASSERT_TRUE(TiltModel::NormalizeProfile(v.data()));
  for (int k = 0; k < 23; ++k) EXPECT_EQ(v[k], 0);
  EXPECT_EQ(v[23], 10000);
}

TEST(NormalizeProfileTest, FirstEntryAsMaximumStillFindsTheMinimum) {
  Profile v;
  v.fill(50);
  v[0] = 100;
  v[7] = 20;
  ASSERT_TRUE(TiltModel::NormalizeProfile(v.data()));
  EXPECT_EQ(v[0], 10000);
  EXPECT_EQ(v[7], 0);
  // (50 - 20) * 10000 / (100 - 20) = 3750.
  EXPECT_EQ(v[1], 3750);
}

// With maximum and minimum equal there is no range to divide by, so the call returns false and
// changes nothing.
TEST(NormalizeProfileTest, FlatProfileIsLeftAlone) {
  Profile v;
  v.fill(70);
  EXPECT_FALSE(TiltModel::NormalizeProfile(v.data()));
  EXPECT_EQ(v[5], 70);
}

TEST_F(TiltModelTest, ModelProfileMatchesAtShiftZero) {
  Profile h = kModelProfile;
  EXPECT_EQ(model.ShiftDistance(h.data(), 0), 0);
  // Shifts 1 and 23 are one sector either way, and the symmetric model makes them equally distant.
  EXPECT_EQ(model.ShiftDistance(h.data(), 1), model.ShiftDistance(h.data(), 23));
}

TEST_F(TiltModelTest, SquaresAreScaledBeforeTheyAreSummed) {
  // A profile far from the model: summing the squares first would pass 32 bits.
  Profile h;
  for (int k = 0; k < 24; ++k) h[k] = 10000 - kModelProfile[k];
  int32_t q = 0, e = 0;
  for (int k = 0; k < 24; ++k) {
    // The shift rounds negative values down, where a division would round towards zero: -10000 *
    // 343 gives -13399, not -13398. The expected value must be worked out the same way to match
    // exactly.
    const int32_t t = ((kModelProfile[k] - h[k]) * kModelWeights[k]) >> 8;
    q += (t * t) >> 9;
    e += t;
  }
  EXPECT_EQ(model.ShiftDistance(h.data(), 0), q - static_cast<int32_t>(static_cast<double>(e) * e * 0.00016946));
  EXPECT_GT(model.ShiftDistance(h.data(), 0), 400000);
}

struct TiltCase {
  const char* name;
  int turnedBy;  // sectors the model profile is moved by
  int coarse;
  double estimate;
};

class TiltCaseTest : public TiltModelTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltCaseTest, CoarseAndEstimatedTilt) {
  const TiltCase& c = GetParam();
  Profile h = Turned(c.turnedBy);
  EXPECT_EQ(model.CoarseTilt(h.data()), c.coarse);
  h = Turned(c.turnedBy);
  const double angle = model.EstimateTilt(h.data());
  EXPECT_GE(angle, c.estimate);
  EXPECT_LT(angle, c.estimate + 0.001);
}

// Each sector is 15 degrees: two up give 354.478 - 30 = 324.478, and two down pass 360 to give
// 24.478. Eight up lies beyond the coarse search's 60 degrees, so its coarse answer is only 4,
// while the estimate still finds 354.478 - 120 = 234.478.
INSTANTIATE_TEST_SUITE_P(Examples, TiltCaseTest,
                         ::testing::Values(TiltCase{"Upright", 0, 0, 354.478},
                                           TiltCase{"TwoSectorsUp", 2, 22, 324.478},
                                           TiltCase{"TwoSectorsDown", -2, 2, 24.478},
                                           TiltCase{"EightSectorsUp", 8, 4, 234.478}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TiltModelTest, EstimateShowsTheUprightFaceAsTiltedLeftBySix) {
  Profile h = kModelProfile;
  EXPECT_EQ(static_cast<int>(model.EstimateTilt(h.data())), 354);
}

TEST_F(TiltModelTest, CoarseTiltOfTheModelIsUprightAtDistanceZero) {
  Profile h = kModelProfile;
  EXPECT_EQ(model.CoarseTilt(h.data()), 0);
  EXPECT_EQ(model.ShiftDistance(h.data(), 0), 0);  // h is normalised by now
}

TEST_F(TiltModelTest, NoMatchingShiftGivesMinusOne) {
  // Alternating extremes: every shift is more than a million away.
  Profile h;
  for (int k = 0; k < 24; ++k) h[k] = 10000 * (k % 2);
  Profile copy = h;
  EXPECT_EQ(model.CoarseTilt(h.data()), -1);
  // None of the coarse shifts (+-60 degrees) comes below the coarse search's limit.
  for (int s : {0, 1, 2, 3, 4, 20, 21, 22, 23}) EXPECT_GE(model.ShiftDistance(h.data(), s), 450000) << s;
  EXPECT_EQ(model.EstimateTilt(copy.data()), -1.0);
}

TEST_F(TiltModelTest, FlatProfileHasNoTilt) {
  Profile h;
  h.fill(1234);
  EXPECT_EQ(model.EstimateTilt(h.data()), -1.0);
  h.fill(1234);
  EXPECT_EQ(model.CoarseTilt(h.data()), -1);
}

}  // namespace
}  // namespace orvane
