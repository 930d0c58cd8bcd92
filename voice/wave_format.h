// The PCM format of a recording, as its "fmt " chunk gives it.
#pragma once

#include <cstdint>

namespace orvane {

// The format tag of plain PCM, the only kind that loads.
constexpr uint16_t kPcmFormatTag = 1;
constexpr uint32_t kBitsPerByte = 8;

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

}  // namespace orvane
