#include "imaging/pixel_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orvane {

namespace {

// Below this a block is left to the heap: it would not fill one huge page.
constexpr size_t kHugePage = size_t{2} << 20;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// A mapping of its own, zeroed by the system, starting on a huge-page boundary.
PixelBlock MapLarge(size_t bytes) {
  const size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* area = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return PixelBlock(nullptr, FreePixels{});
  const auto start = reinterpret_cast<uintptr_t>(area);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(area, aligned - start);
  const uintptr_t end = start + length + kHugePage;
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  // Only a hint: where the system has no huge pages to give, small ones serve.
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return PixelBlock(reinterpret_cast<uint8_t*>(aligned), FreePixels{length});
}
#endif

PixelBlock Allocate(size_t bytes, bool zeroed) {
  if (bytes == 0) bytes = 1;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kHugePage) return MapLarge(bytes);
#endif
  void* block = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
  return PixelBlock(static_cast<uint8_t*>(block), FreePixels{});
}

}  // namespace

void FreePixels::operator()(uint8_t* pixels) const {
#if defined(__linux__)
  if (mappedBytes > 0) {
    munmap(pixels, mappedBytes);
    return;
  }
#endif
  std::free(pixels);
}

PixelBlock AllocateZeroedPixels(size_t bytes) { return Allocate(bytes, true); }

PixelBlock AllocatePixels(size_t bytes) { return Allocate(bytes, false); }

}  // namespace orvane
