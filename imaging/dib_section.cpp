/*
 * Sizes, allocates, copies and deletes bitmap sections. CreateDibSection checks depth and size,
 * with FitsDibSection bounding the pixel bytes, before it allocates; CopyDibSection repeats no
 * check and relies on its source being well formed. A section is handed out only once it has its
 * pixels, and a failed pixel allocation deletes the half-made one.
 */
#include "imaging/dib_section.h"

#include <cstring>
#include <new>

namespace orvane {

int64_t DibStride(int32_t width, int32_t bitsPerPixel) {
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which take 4 words or 16
  // bytes.
  return ((int64_t{width} * bitsPerPixel + 31) / 32) * 4;
}

bool FitsDibSection(int64_t width, int64_t rows, int32_t bitsPerPixel) {
  if (width <= 0 || rows <= 0 || width > INT32_MAX) return false;
  const int64_t stride = DibStride(static_cast<int32_t>(width), bitsPerPixel);
  // Dividing the limit avoids a product of rows and stride that could overflow.
  return rows <= kMaxPixelBytes / stride;
}

BitmapHandle CreateDibSection(int32_t width, int32_t headerHeight, int32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
  }
  // INT32_MIN has no positive int32_t counterpart, and code that reads a section negates the
  // height in 32 bits.
  if (width <= 0 || headerHeight == 0 || headerHeight == INT32_MIN) return nullptr;
  const int64_t rows = headerHeight < 0 ? -int64_t{headerHeight} : headerHeight;
  if (!FitsDibSection(width, rows, bitsPerPixel)) return nullptr;
  const int64_t stride = DibStride(width, bitsPerPixel);
  auto* section = new (std::nothrow) DibSection;
  if (section == nullptr) return nullptr;
  section->pixels = AllocateZeroedPixels(static_cast<size_t>(stride * rows));
  if (!section->pixels) {
    delete section;
    return nullptr;
  }
  section->width = width;
  section->headerHeight = headerHeight;
  section->bitsPerPixel = bitsPerPixel;
  // The size check holds the stride to kMaxPixelBytes, so it fits 32 bits.
  section->stride = static_cast<int32_t>(stride);
  return section;
}

BitmapHandle CopyDibSection(const DibSection& source) {
  const int64_t rows = source.headerHeight < 0 ? -int64_t{source.headerHeight} : source.headerHeight;
  const size_t bytes = static_cast<size_t>(rows * source.stride);
  auto* section = new (std::nothrow) DibSection;
  if (section == nullptr) return nullptr;
  // Not zeroed first: every byte is copied over.
  section->pixels = AllocatePixels(bytes);
  if (!section->pixels) {
    delete section;
    return nullptr;
  }
  std::memcpy(section->pixels.get(), source.pixels.get(), bytes);
  section->width = source.width;
  section->headerHeight = source.headerHeight;
  section->bitsPerPixel = source.bitsPerPixel;
  section->stride = source.stride;
  section->colors = source.colors;
  return section;
}

void DeleteBitmap(BitmapHandle bitmap) { delete bitmap; }

}  // namespace orvane
