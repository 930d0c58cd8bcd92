#include "voice/wave_writer.h"

#include <cstring>

#include "platform/durable_file.h"

namespace orvane {

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kMono = 1;
constexpr uint16_t kBytesPerSample = 2;
constexpr uint32_t kFormatBodySize = 16;
// "WAVE", the fmt chunk with its header and the data chunk's header.
constexpr uint32_t kHeaderBytesAfterRiff = 4 + 8 + kFormatBodySize + 8;

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WriteMonoWave16(const std::string& path, uint32_t rate, const std::vector<int16_t>& samples,
                     std::string& error) {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  std::string bytes = "RIFF";
  Put32(bytes, kHeaderBytesAfterRiff + dataSize);
  bytes += "WAVEfmt ";
  Put32(bytes, kFormatBodySize);
  Put16(bytes, kPcmTag);
  Put16(bytes, kMono);
  Put32(bytes, rate);
  Put32(bytes, rate * kBytesPerSample);
  Put16(bytes, kBytesPerSample);
  Put16(bytes, 16);
  bytes += "data";
  Put32(bytes, dataSize);
  for (int16_t s : samples) Put16(bytes, static_cast<uint16_t>(s));
  // A take recorded again replaces the old one whole, or not at all.
  if (const int failure = WriteFileDurably(path, bytes)) {
    error = path + ": cannot be written: " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace orvane
