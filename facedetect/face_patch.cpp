#include "facedetect/face_patch.h"

#include <cstring>

#include "facedetect/ring_sectors.h"

namespace orvane {

namespace {
// Keeps the mean square of the weighted differences in the range of the match score.
constexpr double kMeanSquareScale = 20000.0;
}  // namespace

FacePatch::FacePatch() : GrayImage(kSide, kSide, m_pixels) {}

FacePatch::FacePatch(const FacePatch& other) : FacePatch() {
  std::memcpy(m_pixels, other.m_pixels, kPixels);
}

FacePatch& FacePatch::operator=(const FacePatch& other) {
  std::memcpy(m_pixels, other.m_pixels, kPixels);
  return *this;
}

HRESULT FacePatch::Create(uint32_t width, uint32_t height) {
  return width == kSide && height == kSide ? S_FALSE : E_INVALIDARG;
}

void FacePatch::RingProfile(int32_t profile[kSectors]) const {
  for (int k = 0; k < kSectors; ++k) profile[k] = 0;
  for (uint32_t i = 0; i < kPixels; ++i) {
    const uint8_t sector = kRingSectorTable[i];
    if (sector != kNoSector) profile[sector] += m_pixels[i];
  }
}

void FacePatch::Compare(const FacePatch& window, const FacePatch& mask, double* mean,
                        double* meanSquare) const {
  int64_t sum = 0;
  int64_t sumSquares = 0;
  for (uint32_t i = 0; i < kPixels; ++i) {
    const int64_t d = (int64_t{m_pixels[i]} - window.m_pixels[i]) * mask.m_pixels[i];
    sum += d;
    sumSquares += d * d;
  }
  if (mean != nullptr) *mean = static_cast<double>(sum) / kPixels;
  if (meanSquare != nullptr) *meanSquare = static_cast<double>(sumSquares) / (kPixels * kMeanSquareScale);
}

}  // namespace orvane
