#include "imaging/pixel_memory.h"

#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orvane {

namespace {
// Below this a block is left to the ordinary heap: it would not fill one huge page.
constexpr size_t kHugePage = size_t{2} << 20;

// A large block on a huge-page boundary, advised for huge pages; null for a small one.
uint8_t* AllocateLarge(size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kHugePage) {
    void* block = nullptr;
    if (posix_memalign(&block, kHugePage, bytes) != 0) return nullptr;
    // Only a hint: where the system has no huge pages to give, small ones serve as before.
    madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(block);
  }
#endif
  (void)bytes;
  return nullptr;
}

}  // namespace

uint8_t* AllocateZeroedPixels(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes < kHugePage) return static_cast<uint8_t*>(std::calloc(bytes, 1));
  uint8_t* block = AllocateLarge(bytes);
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}

uint8_t* AllocatePixels(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes < kHugePage) return static_cast<uint8_t*>(std::malloc(bytes));
  return AllocateLarge(bytes);
}

}  // namespace orvane
