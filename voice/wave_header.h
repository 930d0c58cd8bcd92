// What a RIFF WAVE file says of its recording before the samples: the PCM
// format and the size of the data. Enough to judge a recording without reading it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "voice/wave_format.h"

namespace orvane {

// Longest path accepted, in bytes (the device's file name buffer holds 260).
constexpr size_t kMaxWavePathLength = 259;

struct WaveHeader {
  WaveFormat format;
  uint32_t dataSize = 0;  // bytes of the data chunk, from its header
};

struct WaveFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using WaveFile = std::unique_ptr<std::FILE, WaveFileCloser>;

// Opens a PCM wave file and reads its header, leaving the file at the first
// byte of the data. Null when the file cannot be opened, is not a regular file
// (a FIFO is refused, not waited on), is no PCM wave of at least 8 bits, or its
// data chunk claims more bytes than the file holds.
WaveFile OpenWave(const std::string& path, WaveHeader& header);
// The same check and header, the file closed again.
bool ReadWaveHeader(const std::string& path, WaveHeader& header);

// Whether the recording plays for more than `seconds`: its sample frames (one
// value of every channel) at the header's rate. A rate of 0 gives no playing
// time, and so no length to refuse.
bool LastsLongerThan(const WaveHeader& header, uint32_t seconds);

}  // namespace orvane
