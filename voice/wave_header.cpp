#include "voice/wave_header.h"

#include <algorithm>

#include "platform/regular_file.h"
#include "voice/little_endian.h"
#include "voice/riff_reader.h"

namespace orvane {

namespace {

// The fixed part of a "fmt " chunk, from format tag to bits per sample.
constexpr size_t kFormatBytes = 16;
// Below this width the sample count would divide by zero.
constexpr uint16_t kMinBitsPerSample = 8;

WaveFormat DecodeFormat(const uint8_t* raw) {
  WaveFormat format;
  format.formatTag = LittleEndian16(raw);
  format.channels = LittleEndian16(raw + 2);
  format.samplesPerSec = LittleEndian32(raw + 4);
  format.avgBytesPerSec = LittleEndian32(raw + 8);
  format.blockAlign = LittleEndian16(raw + 12);
  format.bitsPerSample = LittleEndian16(raw + 14);
  return format;
}

bool ReadHeader(RiffReader& riff, WaveHeader& header) {
  RiffChunk wave, fmt, data;
  if (!riff.FindRiff(FourCC('W', 'A', 'V', 'E'), wave)) return false;
  if (!riff.FindChunk(FourCC('f', 'm', 't', ' '), wave, fmt)) return false;
  // Sixteen bytes whatever the chunk's size; what is missing at the end of the
  // file stays zero.
  uint8_t raw[kFormatBytes] = {};
  riff.Read(raw, sizeof raw);
  header.format = DecodeFormat(raw);
  if (header.format.formatTag != kPcmFormatTag) return false;
  if (header.format.bitsPerSample < kMinBitsPerSample) return false;
  if (!riff.Ascend(fmt)) return false;
  // Searched only after "fmt ": a data chunk before it is not found.
  if (!riff.FindChunk(FourCC('d', 'a', 't', 'a'), wave, data)) return false;
  header.dataSize = data.size;
  // A size beyond the end of the file is a short read; refusing it here keeps
  // a corrupt header from asking for gigabytes.
  return data.size <= riff.BytesLeft();
}

}  // namespace

WaveFile OpenWave(const std::string& path, WaveHeader& header) {
  header = WaveHeader{};
  if (path.size() > kMaxWavePathLength || path.find('\0') != std::string::npos) return nullptr;
  // Only a regular file: a FIFO would hold the caller (the device's key) until something wrote to it.
  std::string error;
  WaveFile file(OpenRegularFileStream(path, error));
  if (!file) return nullptr;
  RiffReader riff(file.get());
  if (!ReadHeader(riff, header)) return nullptr;
  return file;
}

bool ReadWaveHeader(const std::string& path, WaveHeader& header) { return OpenWave(path, header) != nullptr; }

bool LastsLongerThan(const WaveHeader& header, uint32_t seconds) {
  const uint32_t bytesPerValue = header.format.bitsPerSample / kBitsPerByte;
  if (header.format.samplesPerSec == 0 || bytesPerValue == 0) return false;
  // The analysis takes the channels' values as one stream, but the playing
  // time counts one value of each channel at a time.
  const uint64_t frames = header.dataSize / bytesPerValue / std::max<uint32_t>(header.format.channels, 1);
  return frames > static_cast<uint64_t>(seconds) * header.format.samplesPerSec;
}

}  // namespace orvane
