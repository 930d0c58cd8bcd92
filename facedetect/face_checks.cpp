// The checks of a found face before it is marked. A face's square can reach past its candidate
// region and past the image (its side comes from the truncated scaled width), so both read only
// pixels inside the image.
#include "facedetect/face_checks.h"

#include <algorithm>

#include "facedetect/face_patch.h"

namespace orvane {

uint32_t SkinMean(const GrayImage& skin, const RegionRect& f) {
  const int64_t w = f.x1 - f.x0;
  const int64_t h = f.y1 - f.y0;
  if (w <= 0 || h <= 0) return 0;
  const int32_t cx0 = std::max(f.x0, 0);
  const int32_t cy0 = std::max(f.y0, 0);
  const int32_t cx1 = std::min<int64_t>(int64_t{f.x0} + w, skin.width());
  const int32_t cy1 = std::min<int64_t>(int64_t{f.y0} + h, skin.height());
  uint64_t sum = 0;
  for (int32_t y = cy0; y < cy1; ++y) {
    const uint8_t* row = skin.Row(static_cast<uint32_t>(y));
    for (int32_t x = cx0; x < cx1; ++x) sum += row[x];
  }
  return static_cast<uint32_t>(sum / static_cast<uint64_t>(w * h));
}

int FaceTilt(const GrayImage& gray, const RegionRect& f, const TiltModel& model) {
  const int32_t x0 = std::max(f.x0, 0);
  const int32_t y0 = std::max(f.y0, 0);
  const int32_t x1 = std::min<int64_t>(f.x1, gray.width());
  const int32_t y1 = std::min<int64_t>(f.y1, gray.height());
  if (x1 <= x0 || y1 <= y0) return -1;
  FacePatch patch;
  patch.ResampleFrom(gray, x0, y0, x1 - x0, y1 - y0);
  int32_t profile[FacePatch::kSectors];
  patch.RingProfile(profile);
  return static_cast<int>(model.EstimateTilt(profile));
}

}  // namespace orvane
