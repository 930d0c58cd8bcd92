// The PCM format of a recording, as its "fmt " chunk gives it.
#pragma once

#include <cstdint>

namespace orvane {

struct WaveFormat {
  uint16_t format_tag = 0;  // 1 = PCM, the only kind that loads
  uint16_t channels = 0;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint16_t extra_size = 0;  // never read from the file; always 0
};

}  // namespace orvane
