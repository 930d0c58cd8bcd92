// The scales at which FaceEngine::FindFace examines a candidate window: the short side is
// resampled to 19, 21, 24, ... (each step x1.15, truncated) up to the short side itself or 100,
// the long side in proportion.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

struct SearchScale {
  int32_t scale;   // short side of the resampled window
  int32_t width;   // resampled width, at least 19
  int32_t height;  // resampled height, at least 19
};

// Empty when the window's short side is below 19.
std::vector<SearchScale> FaceSearchScales(uint32_t width, uint32_t height);

// The score of a window against a template from FacePatch::Compare's mean and mean square;
// 1648 for a perfect match.
int32_t FaceMatchScore(double mean, double meanSquare);

}  // namespace orvane
