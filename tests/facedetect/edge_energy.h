// The plain edge energy of a whole image, which the face search sums only as far as it needs:
// the reference its shortcut is checked against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "facedetect/gray_image.h"

namespace orvane {

// Sum over the pixels of the larger of the vertical and horizontal neighbour differences.
inline uint32_t PlainEdgeEnergy(const GrayImage& image) {
  if (image.height() < 2 || image.width() < 2) return 0;
  uint32_t sum = 0;
  for (uint32_t r = 0; r + 1 < image.height(); ++r) {
    const uint8_t* row = image.Row(r);
    const uint8_t* above = image.Row(r + 1);
    for (uint32_t c = 0; c + 1 < image.width(); ++c) {
      const int32_t vertical = std::abs(row[c] - above[c]);
      const int32_t horizontal = std::abs(row[c] - row[c + 1]);
      sum += static_cast<uint32_t>(std::max(vertical, horizontal));
    }
  }
  return sum;
}

}  // namespace orvane
