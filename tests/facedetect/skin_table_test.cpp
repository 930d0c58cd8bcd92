/*
 * Checks the built-in list of skin cells and the lookup table built from it. A cell packs three
 * 6-bit colour levels into one index, and the tests unpack it to compare the list's order, counts
 * and spans with fixed figures. The table tests then go from single colours through Build's
 * handling of odd lists to a whole image turned into a skin map. Most of them share a fixture that
 * builds the 64-level table first, while the Build tests make their own small ones.
 */
#include "facedetect/skin_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "facedetect/gray_image.h"
#include "imaging/dib_image.h"

namespace orvane {
namespace {

struct Cell {
  int r, g, b;
};

// Undoes r * 4096 + g * 64 + b: index 61765 gives 15, 5, 5. Red is not masked, so it stays within
// 0 to 63 only for indices up to 262143.
Cell CellOf(int32_t index) { return Cell{index >> 12, (index >> 6) & 63, index & 63}; }

// Strict ascent from a first entry above zero makes every cell positive. That matters because
// Build stops at the first entry that is not, so a stray zero would cut the list short.
TEST(BuiltinSkinCellsTest, AscendingWithoutDuplicatesEndedByMinusOne) {
  ASSERT_EQ(kBuiltinSkinCellCount, 4196u);
  EXPECT_EQ(kBuiltinSkinCells[kBuiltinSkinCellCount], -1);
  for (uint32_t i = 1; i < kBuiltinSkinCellCount; ++i) ASSERT_LT(kBuiltinSkinCells[i - 1], kBuiltinSkinCells[i]);
  EXPECT_GT(kBuiltinSkinCells[0], 0);
}

TEST(BuiltinSkinCellsTest, LevelsCountsAndExceptions) {
  // Cells per red level, 4196 in all. Levels below 15 have no key, and since the map compared with
  // this one gains a key only when a cell is seen, a single cell at such a level fails the test.
  const std::map<int, int> expected = {
      {15, 3},   {16, 4},   {17, 4},   {18, 6},   {19, 5},   {20, 4},   {21, 2},   {22, 5},   {23, 6},   {24, 11},
      {25, 7},   {26, 4},   {27, 8},   {28, 12},  {29, 12},  {30, 23},  {31, 27},  {32, 30},  {33, 36},  {34, 46},
      {35, 35},  {36, 34},  {37, 40},  {38, 40},  {39, 34},  {40, 35},  {41, 43},  {42, 54},  {43, 61},  {44, 72},
      {45, 73},  {46, 75},  {47, 89},  {48, 96},  {49, 111}, {50, 144}, {51, 170}, {52, 199}, {53, 214}, {54, 243},
      {55, 263}, {56, 275}, {57, 228}, {58, 191}, {59, 191}, {60, 182}, {61, 215}, {62, 223}, {63, 311}};
  std::map<int, int> counts;
  int greenAboveRed = 0, blueAboveGreen = 0;
  // The starting values lie outside the levels 0 to 63, so the first cell replaces them all.
  int minG = 64, maxG = -1, minB = 64, maxB = -1;
  for (uint32_t i = 0; i < kBuiltinSkinCellCount; ++i) {
    const Cell c = CellOf(kBuiltinSkinCells[i]);
    ++counts[c.r];
    greenAboveRed += c.g > c.r;
    blueAboveGreen += c.b > c.g;
    minG = std::min(minG, c.g);
    maxG = std::max(maxG, c.g);
    minB = std::min(minB, c.b);
    maxB = std::max(maxB, c.b);
  }
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(greenAboveRed, 7);
  EXPECT_EQ(blueAboveGreen, 262);
  EXPECT_EQ(std::tie(minG, maxG, minB, maxB), std::make_tuple(4, 57, 0, 57));
}

struct LevelRow {
  int r;
  int minG, maxG, minB, maxB;
  std::set<std::pair<int, int>> exact;  // empty: only the span is checked
};

class SkinLevelTest : public ::testing::TestWithParam<LevelRow> {};

// Gathers the green and blue pairs of one red level. A level without cells would keep the spans at
// 64 and -1 and so fail the comparison.
TEST_P(SkinLevelTest, RowOfRedLevel) {
  const LevelRow& row = GetParam();
  std::set<std::pair<int, int>> cells;
  int minG = 64, maxG = -1, minB = 64, maxB = -1;
  for (uint32_t i = 0; i < kBuiltinSkinCellCount; ++i) {
    const Cell c = CellOf(kBuiltinSkinCells[i]);
    if (c.r != row.r) continue;
    cells.insert({c.g, c.b});
    minG = std::min(minG, c.g);
    maxG = std::max(maxG, c.g);
    minB = std::min(minB, c.b);
    maxB = std::max(maxB, c.b);
  }
  EXPECT_EQ(std::tie(minG, maxG, minB, maxB), std::tie(row.minG, row.maxG, row.minB, row.maxB));
  if (!row.exact.empty()) {
    EXPECT_EQ(cells, row.exact);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SkinLevelTest,
                         ::testing::Values(LevelRow{15, 5, 6, 5, 7, {{5, 5}, {6, 6}, {6, 7}}},
                                           LevelRow{21, 7, 8, 7, 7, {{7, 7}, {8, 7}}},
                                           LevelRow{40, 17, 40, 10, 38, {}},
                                           LevelRow{63, 25, 57, 12, 51, {}}));

class SkinTableTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a table that was not built.
  void SetUp() override { ASSERT_TRUE(table.Build(64, kBuiltinSkinCells)); }
  SkinTable table;
};

// The shift is 8 - 6 = 2, so 255 becomes level 63 and 60, 20, 20 become 15, 5, 5.
TEST_F(SkinTableTest, SixtyFourLevelsUseSixBits) {
  EXPECT_EQ(table.bits(), 6);
  EXPECT_EQ(table.shift(), 2);
  EXPECT_EQ(table.CellIndex(255, 255, 255), 262143u);
  EXPECT_EQ(table.CellIndex(60, 20, 20), 15u * 4096 + 5 * 64 + 5);
}

struct ColourCase {
  uint8_t red, green, blue;
  bool skin;
};

class SkinColourTest : public SkinTableTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SkinColourTest, Classify) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(table.Classify(c.red, c.green, c.blue), c.skin ? 255 : 0);
}

// Red 59 falls to level 14, below the lowest level in the list, while 60 to 63 share level 15.
// White fails because its green level, 63, is above the list's highest, 57.
INSTANTIATE_TEST_SUITE_P(Colours, SkinColourTest,
                         ::testing::Values(ColourCase{0, 0, 0, false}, ColourCase{255, 255, 255, false},
                                           ColourCase{60, 20, 20, true}, ColourCase{59, 20, 20, false},
                                           ColourCase{63, 23, 23, true},    // same cell as (60, 20, 20)
                                           ColourCase{234, 192, 134, true}, // light skin
                                           ColourCase{220, 170, 150, true},
                                           ColourCase{159, 99, 99, true},   // pink-toned face
                                           ColourCase{130, 92, 67, true},   // darker skin
                                           ColourCase{0, 0, 255, false}, ColourCase{0, 200, 0, false},
                                           ColourCase{128, 128, 128, false}));

// Walks all 64 x 64 green and blue cells at red level 60. The offsets of 3 and 1 stay inside a
// cell of four values, and 252 + 3 = 255 still fits a byte.
TEST_F(SkinTableTest, ColoursOfOneCellClassifyAlike) {
  for (int g = 0; g < 256; g += 4)
    for (int b = 0; b < 256; b += 4)
      ASSERT_EQ(table.Classify(240, static_cast<uint8_t>(g), static_cast<uint8_t>(b)),
                table.Classify(243, static_cast<uint8_t>(g + 3), static_cast<uint8_t>(b + 1)));
}

TEST(SkinTableBuildTest, ListEndsAtFirstEntryNotAboveZero) {
  SkinTable table;
  const int32_t cells[] = {5, 7, 0, 9, -1};
  ASSERT_TRUE(table.Build(4, cells));  // 4 levels: 2 bits, shift 6
  EXPECT_EQ(table.bits(), 2);
  EXPECT_EQ(table.shift(), 6);
  EXPECT_EQ(table.data()[5], 255);
  EXPECT_EQ(table.data()[7], 255);
  EXPECT_EQ(table.data()[9], 0);
  EXPECT_EQ(table.data()[0], 0);
}

TEST(SkinTableBuildTest, CellZeroIsNeverMarkedAndOutsideIndicesAreIgnored) {
  SkinTable table;
  const int32_t cells[] = {0, 3, -1};
  ASSERT_TRUE(table.Build(64, cells));
  EXPECT_EQ(table.data()[3], 0);
  // 262144 is 64 * 64 * 64, the first index past the table. Such entries are skipped without
  // ending the list, so the 1 after them is still marked.
  const int32_t far[] = {262144, 1000000, 1, -1};
  ASSERT_TRUE(table.Build(64, far));
  EXPECT_EQ(table.data()[1], 255);
}

// Three levels are accepted but give 0 bits, and a shift of 8 leaves nothing of an 8-bit colour
// value.
TEST(SkinTableBuildTest, OddLevelsUseNoBits) {
  SkinTable table;
  const int32_t cells[] = {-1};
  ASSERT_TRUE(table.Build(3, cells));
  EXPECT_EQ(table.bits(), 0);
  EXPECT_EQ(table.shift(), 8);
}

TEST_F(SkinTableTest, SkinMapRowsAreBottomUp) {
  DibImage dib;
  ASSERT_TRUE(dib.Create(3, 2, 24));
  // Top displayed row all skin, bottom row skin only in its middle pixel.
  for (int x = 0; x < 3; ++x) {
    uint8_t* top = dib.Bits() + 3 * x;
    top[0] = 20; top[1] = 20; top[2] = 60;
  }
  // One pitch down and 3 bytes in is the middle pixel of the second row. Bytes are stored blue,
  // green, red, so this is the colour (60, 20, 20).
  uint8_t* bottom = dib.Bits() + dib.Pitch() + 3;
  bottom[0] = 20; bottom[1] = 20; bottom[2] = 60;
  GrayImage map;
  ASSERT_EQ(map.FromDibByTable(dib, table), S_OK);
  EXPECT_EQ(std::vector<int>(map.Row(1), map.Row(1) + 3), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(std::vector<int>(map.Row(0), map.Row(0) + 3), (std::vector<int>{0, 255, 0}));
}

TEST_F(SkinTableTest, SkinMapRefusesOtherDepths) {
  DibImage dib;
  ASSERT_TRUE(dib.Create(3, 2, 8));
  GrayImage map;
  // The map gets a size of its own first, so that the width check below can show the refused call
  // did not resize it to 3.
  ASSERT_EQ(map.Create(1, 1), S_OK);
  EXPECT_EQ(map.FromDibByTable(dib, table), E_BADDEPTH);
  EXPECT_EQ(map.width(), 1u);
}

}  // namespace
}  // namespace orvane
