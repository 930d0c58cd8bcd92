#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facedetect/gray_image.h"
#include "facedetect/region_rect.h"

namespace orvane {
namespace {

struct Rect {
  int x0, y0, x1, y1;
};

bool operator==(const RegionRect& a, const Rect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

std::string Str(const RegionRect& r) {
  return "(" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ", " + std::to_string(r.x1) + ", " +
         std::to_string(r.y1) + ")";
}

// A width x height skin map that is 0 except for the given inclusive rectangles.
void PaintMap(GrayImage& map, uint32_t width, uint32_t height, const std::vector<Rect>& skin) {
  ASSERT_GE(map.Create(width, height), 0);
  std::fill(map.data(), map.data() + width * height, 0);
  for (const Rect& r : skin)
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) map.Row(y)[x] = 255;
}

struct TrackerCase {
  const char* name;
  std::vector<Rect> skin;
  std::vector<Rect> expected;
};

class TrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(TrackerTest, RegionsOfA100By80Map) {
  const TrackerCase& c = GetParam();
  GrayImage map;
  PaintMap(map, 100, 80, c.skin);
  RegionRect records[200];
  const uint32_t n = map.FindSkinRegions(records, 200);
  ASSERT_EQ(n, c.expected.size());
  for (uint32_t i = 0; i < n; ++i) EXPECT_TRUE(records[i] == c.expected[i]) << i << ": " << Str(records[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackerTest,
    ::testing::Values(
        // Made on row 10 as (20, 10, 60, 10), grown to row 49, enlarged by 5 rows and 4 columns.
        TrackerCase{"Square", {{20, 10, 59, 49}}, {{16, 5, 64, 54}}},
        TrackerCase{"SquareAtLeftEdge", {{0, 10, 39, 49}}, {{0, 5, 44, 54}}},
        // A run reaching the last column ends one column before its last skin pixel.
        TrackerCase{"SquareAtRightEdge", {{60, 10, 99, 49}}, {{56, 6, 99, 53}}},
        TrackerCase{"NarrowStrip", {{20, 10, 29, 49}}, {}},
        TrackerCase{"LowStrip", {{20, 10, 39, 24}}, {}},
        // Kept while it is tracked (it closes no lower than 15), but a region must end up higher
        // than 15 as well as wider.
        TrackerCase{"WideStripSixteenRowsHigh", {{20, 10, 59, 25}}, {}},
        TrackerCase{"WideStripSeventeenRowsHigh", {{20, 10, 59, 26}}, {{18, 5, 62, 31}}},
        // Still open when the scan ends at the top row, so never closed: the same rule drops it.
        TrackerCase{"WideStripOpenAtTheTopRow", {{20, 75, 59, 79}}, {}},
        // A gap of up to 4 columns does not end a run.
        TrackerCase{"SquaresFourApart", {{20, 10, 39, 49}, {44, 10, 69, 49}}, {{16, 4, 74, 55}}},
        TrackerCase{"AllSkin", {{0, 0, 99, 79}}, {{0, 0, 99, 79}}},
        TrackerCase{"NoSkin", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackerTest, SeparateSquaresGiveSeparateRegions) {
  GrayImage map;
  PaintMap(map, 100, 80, {{5, 10, 34, 49}, {60, 10, 89, 49}});
  RegionRect records[200];
  ASSERT_EQ(map.FindSkinRegions(records, 200), 2u);
  // Made as (5, 10, 35, 10) and (60, 10, 90, 10); enlarged by 3 rows and 4 columns.
  EXPECT_TRUE(records[0] == (Rect{1, 7, 39, 52})) << Str(records[0]);
  EXPECT_TRUE(records[1] == (Rect{56, 7, 94, 52})) << Str(records[1]);
}

TEST(TrackerTest, FullCapacityStopsTheScanAndReturnsCapacity) {
  // Three separate runs on the first row need three records; with room for two the scan stops
  // when the third is made and the records are left as they were made.
  GrayImage map;
  PaintMap(map, 100, 80, {{0, 0, 19, 30}, {35, 0, 54, 30}, {70, 0, 89, 30}});
  RegionRect records[2];
  ASSERT_EQ(map.FindSkinRegions(records, 2), 2u);
  EXPECT_TRUE(records[0] == (Rect{0, 0, 20, 0})) << Str(records[0]);
  EXPECT_TRUE(records[1] == (Rect{35, 0, 55, 0})) << Str(records[1]);
}

TEST(TrackerTest, ClosedRegionRecordsAreReused) {
  // The first strip closes (too small: too low, too narrow, or both) before the square starts, so
  // one record suffices.
  for (const Rect& small : {Rect{10, 0, 19, 5}, Rect{10, 0, 59, 5}, Rect{10, 0, 19, 20}}) {
    SCOPED_TRACE(Str(RegionRect{small.x0, small.y0, small.x1, small.y1}));
    GrayImage map;
    PaintMap(map, 100, 80, {small, {40, 30, 79, 69}});
    RegionRect records[1];
    ASSERT_EQ(map.FindSkinRegions(records, 1), 1u);
    EXPECT_TRUE(records[0] == (Rect{36, 25, 84, 74})) << Str(records[0]);
  }
}

TEST(TrackerTest, CoveredRegionIsRemoved) {
  // A full-width band (rows 10...32) closes at row 39 and is enlarged to (0, 0, 99, 44). A small
  // square starting on row 40 becomes (28, 38, 53, 58): the band reaches to within 15 of each of
  // its edges or beyond, so the square's region is removed.
  GrayImage map;
  PaintMap(map, 100, 80, {{0, 10, 99, 32}, {30, 40, 50, 56}});
  RegionRect records[200];
  ASSERT_EQ(map.FindSkinRegions(records, 200), 1u);
  EXPECT_TRUE(records[0] == (Rect{0, 0, 99, 44})) << Str(records[0]);
}

TEST(TrackerTest, TouchingSpansMerge) {
  // Two legs ten columns apart start two regions; the bridge above them grows the left one
  // rightwards until its span touches the right one, and the two merge into one region.
  GrayImage map;
  PaintMap(map, 100, 80, {{20, 10, 39, 40}, {50, 10, 69, 40}, {20, 41, 69, 60}});
  RegionRect records[200];
  ASSERT_EQ(map.FindSkinRegions(records, 200), 1u);
  EXPECT_LE(records[0].x0, 20);
  EXPECT_GE(records[0].x1, 69);
  EXPECT_LE(records[0].y0, 10);
  EXPECT_GE(records[0].y1, 60);
}

TEST(TrackerTest, EmptyMapOrNoRoomGivesNothing) {
  GrayImage empty;
  RegionRect records[1];
  EXPECT_EQ(empty.FindSkinRegions(records, 1), 0u);
  GrayImage map;
  PaintMap(map, 100, 80, {{20, 10, 59, 49}});
  EXPECT_EQ(map.FindSkinRegions(records, 0), 0u);
  EXPECT_EQ(map.FindSkinRegions(nullptr, 5), 0u);
}

}  // namespace
}  // namespace orvane
