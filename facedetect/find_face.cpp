// FaceEngine::FindFace: exhaustive search of one candidate window. The cheap tests (contrast,
// edge energy, ring profile) run before the 361-pixel template comparison.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "facedetect/face_engine.h"
#include "facedetect/face_search.h"
#include "facedetect/gray_image.h"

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

namespace {

// The search visits the windows of one column of positions bottom to top, so the histogram that the
// contrast stretch needs is carried from one window to the next (one row leaves, one row enters)
// instead of being counted again. Stretching and the edge energy (the sum over the pixels of the
// larger of the vertical and horizontal neighbour differences) then follow GrayImage::Stretch and
// the plain sum exactly; only windows that pass the contrast test are stretched, and the edge sum
// stops as soon as it exceeds its threshold. The decisions and the stretched pixels
// are those of the plain operations (tests/facedetect/find_face_test.cpp compares the two).
class SlidingWindow {
 public:
  explicit SlidingWindow(const GrayImage& scaled) : m_scaled(scaled) {}

  // Window at (x, 0).
  void StartColumn(int32_t x) {
    m_x = x;
    m_y = 0;
    std::fill(std::begin(m_histogram), std::end(m_histogram), 0);
    for (int32_t r = 0; r < kWindow; ++r) AddRow(r, 1);
  }
  // From (x, y) to (x, y + 1).
  void StepUp() {
    AddRow(m_y, -1);
    AddRow(m_y + kWindow, 1);
    ++m_y;
  }
  // GrayImage::Stretch's range + 1 of the current window, computed from the histogram.
  int32_t Contrast() {
    constexpr int32_t kClip = static_cast<int32_t>(FacePatch::kPixels * GrayImage::kStretchClip);
    m_low = -1;
    for (int32_t counted = 0; counted < kClip;) counted += m_histogram[++m_low];
    int32_t high = 256;
    for (int32_t counted = 0; counted < kClip;) counted += m_histogram[--high];
    m_range = high - m_low;
    return m_range == 0 ? 1 : m_range + 1;
  }
  // The window stretched as GrayImage::Stretch would leave it (after Contrast, range > 0).
  void StretchInto(FacePatch& patch) const {
    const double factor = GrayImage::kStretchSpan / m_range;
    for (int32_t r = 0; r < kWindow; ++r) {
      const uint8_t* src = m_scaled.Row(static_cast<uint32_t>(m_y + r)) + m_x;
      uint8_t* dst = patch.Row(static_cast<uint32_t>(r));
      for (int32_t c = 0; c < kWindow; ++c) {
        const int32_t v = static_cast<int32_t>(factor * (src[c] - m_low));
        dst[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
      }
    }
  }

 private:
  void AddRow(int32_t r, int32_t delta) {
    const uint8_t* row = m_scaled.Row(static_cast<uint32_t>(r)) + m_x;
    for (int32_t c = 0; c < kWindow; ++c) m_histogram[row[c]] += delta;
  }

  const GrayImage& m_scaled;
  int32_t m_histogram[256] = {};
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_low = -1;
  int32_t m_range = 0;
};

// The patch's edge energy > limit, summing only as far as needed.
bool EdgeEnergyExceeds(const FacePatch& patch, uint32_t limit) {
  uint32_t sum = 0;
  for (uint32_t r = 0; r + 1 < FacePatch::kSide; ++r) {
    const uint8_t* row = patch.Row(r);
    const uint8_t* above = patch.Row(r + 1);
    for (uint32_t c = 0; c + 1 < FacePatch::kSide; ++c) {
      const int32_t vertical = std::abs(row[c] - above[c]);
      const int32_t horizontal = std::abs(row[c] - row[c + 1]);
      sum += static_cast<uint32_t>(std::max(vertical, horizontal));
    }
    if (sum > limit) return true;
  }
  return false;
}

}  // namespace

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
