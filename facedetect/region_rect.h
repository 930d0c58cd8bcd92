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

// A box as people, displays and other detectors count it: rows from the top, and its size.
struct TopDownBox {
  int32_t x;
  int32_t y;  // its top row, counted from the image's top
  int32_t width;
  int32_t height;
};

// The flip between the engine's rows (from the bottom, both ends inclusive) and rows from the top,
// in an image `imageHeight` rows high: the one place it is done.
inline TopDownBox FromEngineRows(const RegionRect& r, int32_t imageHeight) {
  return {r.x0, imageHeight - 1 - r.y1, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1};
}
inline RegionRect ToEngineRows(const TopDownBox& b, int32_t imageHeight) {
  return {b.x, imageHeight - (b.y + b.height), b.x + b.width - 1, imageHeight - 1 - b.y};
}

}  // namespace orvane
