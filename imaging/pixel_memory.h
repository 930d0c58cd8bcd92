// Memory for pixel blocks. A photograph's blocks run to megabytes; taken in small pages they cost
// one fault per 4 KiB, which for a large photograph adds up to a fair part of a detection. Large
// blocks are therefore mapped on their own, asking for huge pages where the system offers them,
// and come zeroed from the system rather than being cleared again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvane {

// Gives a block back the way it was had.
struct FreePixels {
  size_t mappedBytes = 0;  // 0: from the heap
  void operator()(uint8_t* pixels) const;
};

using PixelBlock = std::unique_ptr<uint8_t[], FreePixels>;

// A block of `bytes` bytes (at least one), or an empty one when the memory cannot be had. Zeroed,
// or left as it comes for a block that is written whole before it is read.
PixelBlock AllocateZeroedPixels(size_t bytes);
PixelBlock AllocatePixels(size_t bytes);

}  // namespace orvane
