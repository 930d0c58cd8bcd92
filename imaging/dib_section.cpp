#include "imaging/dib_section.h"

#include <new>

namespace orvane {

namespace {
// Far beyond any photograph the device handles; keeps size arithmetic in range.
constexpr int64_t kMaxPixelBytes = int64_t{1} << 30;
}  // namespace

int64_t DibStride(int32_t width, int32_t bitsPerPixel) {
  return ((int64_t{width} * bitsPerPixel + 31) / 32) * 4;
}

BitmapHandle CreateDibSection(int32_t width, int32_t headerHeight, int32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
  }
  if (width <= 0 || headerHeight == 0 || headerHeight == INT32_MIN) return nullptr;
  const int64_t rows = headerHeight < 0 ? -int64_t{headerHeight} : headerHeight;
  const int64_t stride = DibStride(width, bitsPerPixel);
  if (stride * rows > kMaxPixelBytes) return nullptr;
  auto* section = new (std::nothrow) DibSection;
  if (section == nullptr) return nullptr;
  section->pixels.reset(new (std::nothrow) uint8_t[stride * rows]());
  if (!section->pixels) {
    delete section;
    return nullptr;
  }
  section->width = width;
  section->headerHeight = headerHeight;
  section->bitsPerPixel = bitsPerPixel;
  section->stride = static_cast<int32_t>(stride);
  return section;
}

void DeleteBitmap(BitmapHandle bitmap) { delete bitmap; }

}  // namespace orvane
