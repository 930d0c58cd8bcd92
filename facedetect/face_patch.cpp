#include "facedetect/face_patch.h"

#include <cstring>

#include "facedetect/ring_sectors.h"

namespace orvane {

namespace {
// Keeps the mean square of the weighted differences in the range of the match score.
constexpr double kMeanSquareScale = 20000.0;

// kRingSectorTable turned around: the pixels of each sector, sector after sector, so that a sector
// is summed without a test per pixel or a running sum kept in memory.
struct SectorPixels {
  uint16_t start[FacePatch::kSectors + 1];
  uint16_t pixel[FacePatch::kPixels];
};

SectorPixels ListSectorPixels() {
  SectorPixels list{};
  uint16_t n = 0;
  for (int k = 0; k < FacePatch::kSectors; ++k) {
    list.start[k] = n;
    for (uint16_t i = 0; i < FacePatch::kPixels; ++i)
      if (kRingSectorTable[i] == k) list.pixel[n++] = i;
  }
  list.start[FacePatch::kSectors] = n;
  return list;
}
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
  static const SectorPixels list = ListSectorPixels();
  for (int k = 0; k < kSectors; ++k) {
    int32_t sum = 0;
    for (uint16_t j = list.start[k]; j < list.start[k + 1]; ++j) sum += m_pixels[list.pixel[j]];
    profile[k] = sum;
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
