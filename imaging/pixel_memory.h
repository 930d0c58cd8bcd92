// Memory for pixel blocks. A photograph's blocks run to megabytes and are written once, front to
// back; taking them in small pages costs one fault per 4 KiB, which for a large photograph adds up
// to a fair part of a detection. Large blocks are therefore asked for in huge pages where the
// system offers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace orvane {

// Memory of `bytes` bytes (at least one), or null; free it with std::free (FreePixels). Zeroed,
// or left as it comes for a block that is written whole before it is read.
uint8_t* AllocateZeroedPixels(size_t bytes);
uint8_t* AllocatePixels(size_t bytes);

struct FreePixels {
  void operator()(uint8_t* pixels) const { std::free(pixels); }
};

}  // namespace orvane
