// FaceEngine::FindFace: exhaustive search of one candidate window. The cheap tests (contrast,
// edge energy, ring profile) run before the 361-pixel template comparison.
#include <cstdint>

#include "facedetect/face_engine.h"
#include "facedetect/face_search.h"
#include "facedetect/gray_image.h"
#include "facedetect/window_kernels.h"

namespace orvane {

namespace {

constexpr int32_t kWindow = static_cast<int32_t>(FacePatch::kSide);
constexpr int32_t kLargestScale = 100;
constexpr double kScaleStep = 1.15;
constexpr int32_t kMinContrast = 100;
constexpr uint32_t kMinEdgeEnergy = 7000;
constexpr int32_t kMinScore = 230;
// The best score reported when no window matched.
constexpr double kNoMatchScore = -10.0;

}  // namespace

std::vector<SearchScale> FaceSearchScales(uint32_t width, uint32_t height) {
  std::vector<SearchScale> scales;
  if (width == 0 || height == 0) return scales;
  double horizontal = 1.0;
  double vertical = 1.0;
  int64_t shortSide;
  if (width > height) {
    shortSide = height;
    horizontal = static_cast<double>(width) / height;
  } else {
    shortSide = width;
    vertical = static_cast<double>(height) / width;
  }
  const int64_t largest = shortSide < kLargestScale ? shortSide : kLargestScale;
  for (int32_t s = kWindow; s <= largest; s = static_cast<int32_t>(s * kScaleStep)) {
    double sw = s * horizontal;
    double sh = s * vertical;
    if (sw < kWindow) sw = kWindow;
    if (sh < kWindow) sh = kWindow;
    scales.push_back({s, static_cast<int32_t>(sw), static_cast<int32_t>(sh)});
  }
  return scales;
}

RegionRect FaceRectFromMatch(int32_t windowWidth, int32_t scaledWidth, int32_t x, int32_t y) {
  const double ratio = static_cast<double>(windowWidth) / scaledWidth;
  RegionRect rect;
  rect.y0 = static_cast<int32_t>(y * ratio);
  rect.y1 = static_cast<int32_t>(rect.y0 + kWindow * ratio);
  rect.x0 = static_cast<int32_t>(x * ratio);
  rect.x1 = static_cast<int32_t>(rect.x0 + kWindow * ratio);
  return rect;
}

int32_t FaceMatchScore(double mean, double meanSquare) {
  // Means this far out are no face; their score is below any threshold.
  constexpr double kLowestMean = -10000.0;
  constexpr double kHighestMean = 100000.0;
  constexpr int32_t kRejected = -1000000;
  // A uniform difference (a brighter or darker face) costs less than its square suggests.
  constexpr double kMeanWeight = 0.0000654516987285052;
  constexpr double kPerfectScore = 1648.0;
  if (mean < kLowestMean || mean > kHighestMean) return kRejected;
  return static_cast<int32_t>(mean * mean * kMeanWeight + kPerfectScore - meanSquare);
}

int FaceEngine::FindFace(const GrayImage& window, RegionRect* rect, const FacePatch templates[kOrientations],
                         const FacePatch masks[kOrientations], const TiltModel& tiltModel,
                         double* bestScore) {
  double best = kNoMatchScore;
  int bestIndex = -1;
  int32_t bestWidth = 0;
  int32_t bestX = 0;
  int32_t bestY = 0;

  GrayImage scaled;
  FacePatch patch;
  int32_t profile[FacePatch::kSectors];
  const int32_t w = static_cast<int32_t>(window.width());
  const int32_t h = static_cast<int32_t>(window.height());
  for (const SearchScale& scale : FaceSearchScales(window.width(), window.height())) {
    // A scale whose buffer cannot be had is skipped rather than read.
    if (scaled.Create(static_cast<uint32_t>(scale.width), static_cast<uint32_t>(scale.height)) < 0) continue;
    scaled.ResampleFrom(window, 0, 0, w, h);
    SlidingWindow sliding(scaled);
    for (int32_t x = 0; x <= scale.width - kWindow; ++x) {
      sliding.StartColumn(x);
      for (int32_t y = 0; y <= scale.height - kWindow; ++y) {
        if (y > 0) sliding.StepUp();
        // The tests in order of cost: contrast, edge energy, ring profile, then the template.
        if (sliding.Contrast() <= kMinContrast) continue;
        sliding.StretchInto(patch);
        if (!EdgeEnergyExceeds(patch, kMinEdgeEnergy)) continue;
        patch.RingProfile(profile);
        const int k = tiltModel.CoarseTilt(profile);
        if (k < 0) continue;
        double mean = 0.0;
        double meanSquare = 0.0;
        templates[k].Compare(patch, masks[k], &mean, &meanSquare);
        const int32_t score = FaceMatchScore(mean, meanSquare);
        // Strictly greater: among equal scores the first found (scale, then x, then y) wins.
        if (score > kMinScore && score > best) {
          best = score;
          bestIndex = k;
          bestWidth = scale.width;
          bestX = x;
          bestY = y;
        }
      }
    }
  }

  if (bestWidth > 0 && rect != nullptr) *rect = FaceRectFromMatch(w, bestWidth, bestX, bestY);
  if (bestScore != nullptr) *bestScore = best;
  return bestIndex * kDegreesPerOrientation;
}

}  // namespace orvane
