// A device-independent bitmap section held in plain memory: the header values, the colour table
// and one pixel block laid out as in the DIB file format (rows padded to 4 bytes, bottom row first
// for a positive header height). A BitmapHandle owns one section; whoever holds the handle
// deletes it with DeleteBitmap.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "imaging/pixel_memory.h"

namespace orvane {

// One colour-table entry, in memory order.
struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

struct DibSection {
  int32_t width = 0;
  int32_t headerHeight = 0;  // positive: bottom-up storage, negative: top-down
  int32_t bitsPerPixel = 0;
  int32_t stride = 0;        // bytes per row in memory
  PixelBlock pixels;  // |headerHeight| * stride bytes, zeroed at creation
  std::array<RgbQuad, 256> colors{};  // used for 8 bits per pixel or fewer
};

using BitmapHandle = DibSection*;

// The depth of true-colour pixels (blue, green, red), the one depth faces are searched in.
constexpr int32_t kTrueColorBits = 24;

// The most pixel bytes one section holds: far beyond any photograph the device handles, and keeps
// size arithmetic in range.
constexpr int64_t kMaxPixelBytes = int64_t{1} << 30;

// Row stride of the DIB layout: ((width * bitsPerPixel + 31) / 32) * 4.
int64_t DibStride(int32_t width, int32_t bitsPerPixel);

// Whether a section of this size and depth stays within kMaxPixelBytes (sizes must be positive).
bool FitsDibSection(int64_t width, int64_t rows, int32_t bitsPerPixel);

// A blank section (pixels 0, colour table black), or null when the size or depth is unusable or
// the memory cannot be had. Depths: 1, 4, 8, 16, 24, 32.
BitmapHandle CreateDibSection(int32_t width, int32_t headerHeight, int32_t bitsPerPixel);

// A copy of a section: size, depth, row order, colour table and pixels. Null when the memory cannot
// be had.
BitmapHandle CopyDibSection(const DibSection& source);

// Deletes a section; null is ignored.
void DeleteBitmap(BitmapHandle bitmap);

}  // namespace orvane
