#include "panes/fitted_rect.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct FitCase {
  int srcWidth, srcHeight;
  QRect expected;  // in a 129 x 129 box at (2, 11)
};

class FittedRectTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedRectTest, KeepsAspectAndCentres) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FittedRect(2, 11, 129, 129, c.srcWidth, c.srcHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FittedRectTest,
    ::testing::Values(FitCase{400, 300, QRect(2, 11 + 16, 129, 96)},   // wide: full width, 16 down
                      FitCase{300, 400, QRect(2 + 16, 11, 96, 129)},   // tall: full height, 16 across
                      FitCase{129, 129, QRect(2, 11, 129, 129)},       // square fills the box
                      FitCase{1000, 10, QRect(2, 11 + 64, 129, 1)},    // a strip is one row high
                      FitCase{10, 1000, QRect(2 + 64, 11, 1, 129)}));

}  // namespace
}  // namespace orvane
