/*
 * Runs the conversion of a rectangle from dialog units to pixels once for each row of a table,
 * giving the size of the font's base character with it.
 */
#include "widgetkit/dialog_units.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {
namespace {

struct UnitCase {
  QRect units;
  QSize base;
  QRect pixels;
};

// GoogleTest finds this by argument type and prints a failing case with it, in place of raw bytes.
void PrintTo(const UnitCase& c, std::ostream* os) {
  *os << c.units.x() << ',' << c.units.y() << ' ' << c.units.width() << 'x' << c.units.height() << " at "
      << c.base.width() << 'x' << c.base.height();
}

class DialogUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DialogUnitsTest, ScaleByAQuarterCharacterAcrossAndAnEighthDown) {
  EXPECT_EQ(DialogUnitsToPixels(GetParam().units, GetParam().base), GetParam().pixels);
}

// Across, 139 * 7 / 4 = 243.25 gives 243; down, 43 * 18 / 8 = 96.75 gives 97. A half goes up: 1 *
// 6 / 4 = 1.5 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogUnitsTest,
    ::testing::Values(
        // Results round to the nearest pixel.
        UnitCase{QRect(0, 0, 139, 43), QSize(7, 18), QRect(0, 0, 243, 97)},
        UnitCase{QRect(43, 17, 56, 11), QSize(7, 18), QRect(75, 38, 98, 25)},
        UnitCase{QRect(43, 17, 56, 11), QSize(8, 16), QRect(86, 34, 112, 22)},
        UnitCase{QRect(1, 1, 2, 3), QSize(6, 13), QRect(2, 2, 3, 5)}));

}  // namespace
}  // namespace orvane
