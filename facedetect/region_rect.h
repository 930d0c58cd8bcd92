// A candidate rectangle in GrayImage coordinates (columns from the left, rows from the bottom).
#pragma once

#include <cstdint>

namespace orvane {

struct RegionRect {
  int32_t x0;  // leftmost column
  int32_t y0;  // first (lowest) row
  int32_t x1;  // rightmost column; 0 marks a dropped record while tracking
  int32_t y1;  // last row reached
};

}  // namespace orvane
