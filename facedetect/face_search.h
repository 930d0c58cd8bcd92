// The scales at which FaceEngine::FindFace examines a candidate window: the short side is
// resampled to 19, 21, 24, ... (each step x1.15, truncated) up to the short side itself or 100,
// the long side in proportion.
#pragma once

#include <cstdint>
#include <vector>

#include "facedetect/region_rect.h"

namespace orvane {

struct SearchScale {
  int32_t scale;   // short side of the resampled window
  int32_t width;   // resampled width, at least 19
  int32_t height;  // resampled height, at least 19

  bool operator==(const SearchScale&) const = default;
};

// Empty when the window's short side is below 19.
std::vector<SearchScale> FaceSearchScales(uint32_t width, uint32_t height);

// The face square in the candidate window's coordinates for a match at (x, y) of the scaled
// image scaledWidth wide: each side 19 x (windowWidth / scaledWidth), the far edges taken from the
// already truncated near ones.
RegionRect FaceRectFromMatch(int32_t windowWidth, int32_t scaledWidth, int32_t x, int32_t y);

// The score of a window against a template from FacePatch::Compare's mean and mean square;
// 1648 for a perfect match.
int32_t FaceMatchScore(double mean, double meanSquare);

}  // namespace orvane
