// The PCM format of a recording, as its "fmt " chunk gives it.
#pragma once

#include <cstdint>

namespace orvane {

struct WaveFormat {
  uint16_t formatTag = 0;  // 1 = PCM, the only kind that loads
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

}  // namespace orvane
