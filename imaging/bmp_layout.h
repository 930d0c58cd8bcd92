// Where the fields of a BMP file lie, in bytes from the start of the file (little-endian).
#pragma once

namespace orvane::bmp {

constexpr int kPixelOffsetAt = 10;  // uint32: where the pixel rows start
constexpr int kInfoSizeAt = 14;     // uint32: size of the info header after the 14-byte file header
constexpr int kWidthAt = 18;        // int32
constexpr int kHeightAt = 22;       // int32: positive for the bottom row first
constexpr int kBitCountAt = 28;     // uint16
constexpr int kCompressionAt = 30;  // uint32: 0 for plain rows
constexpr int kInfoEnd = 54;        // end of the 40-byte info header

// The old core header of 12 bytes has 16-bit sizes, which moves its bit count.
constexpr int kCoreInfoSize = 12;
constexpr int kCoreBitCountAt = 24;

}  // namespace orvane::bmp
