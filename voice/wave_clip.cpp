#include "voice/wave_clip.h"

#include <cstdio>
#include <new>

#include "voice/riff_reader.h"

namespace orvane {

namespace {

uint16_t LittleEndian16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t LittleEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void WaveClip::SetAudioOutput(AudioOutput* output) {
  Stop();
  m_output = output;
}

bool WaveClip::Load(const std::string& path) {
  Release();
  if (path.size() > kMaxPathLength || path.find('\0') != std::string::npos) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  RiffReader riff(file.get());

  RiffChunk wave, fmt, data;
  if (!riff.FindRiff(FourCC('W', 'A', 'V', 'E'), wave)) return false;
  if (!riff.FindChunk(FourCC('f', 'm', 't', ' '), wave, fmt)) return false;
  // Sixteen bytes whatever the chunk's size; what is missing at the end of the
  // file stays zero.
  uint8_t raw[16] = {};
  riff.Read(raw, sizeof raw);
  WaveFormat format;
  format.formatTag = LittleEndian16(raw);
  format.channels = LittleEndian16(raw + 2);
  format.samplesPerSec = LittleEndian32(raw + 4);
  format.avgBytesPerSec = LittleEndian32(raw + 8);
  format.blockAlign = LittleEndian16(raw + 12);
  format.bitsPerSample = LittleEndian16(raw + 14);
  if (format.formatTag != 1) return false;
  // Below 8 bits the sample count would divide by zero.
  if (format.bitsPerSample < 8) return false;
  if (!riff.Ascend(fmt)) return false;
  // Searched only after "fmt ": a data chunk before it is not found.
  if (!riff.FindChunk(FourCC('d', 'a', 't', 'a'), wave, data)) return false;

  // A size beyond the end of the file is a short read; refusing it before
  // allocating keeps a corrupt header from asking for gigabytes.
  if (data.size > riff.BytesLeft()) return false;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[data.size == 0 ? 1 : data.size]);
  if (!bytes) return false;
  if (riff.Read(bytes.get(), data.size) != data.size) return false;

  m_dataSize = data.size;
  m_samples = std::move(bytes);
  m_format = format;
  m_step = static_cast<uint32_t>(format.samplesPerSec * 0.01);
  return true;
}

void WaveClip::Release() {
  if (m_playing) Stop();
  m_samples.reset();
  m_dataSize = 0;
}

bool WaveClip::Play() {
  // A second Play would otherwise leave the first playback open for good.
  if (m_playing) Stop();
  if (m_output == nullptr || m_samples == nullptr) return false;
  if (!m_output->Open(m_format)) return false;
  m_playing = true;
  if (!m_output->Write(m_samples.get(), m_dataSize)) {
    Stop();
    return false;
  }
  return true;
}

void WaveClip::Stop() {
  if (!m_playing) return;
  if (m_output != nullptr) m_output->Close();
  m_playing = false;
}

uint32_t WaveClip::SampleCount() const {
  uint32_t width = m_format.bitsPerSample / 8u;
  return width == 0 || m_samples == nullptr ? 0 : m_dataSize / width;
}

int16_t WaveClip::Sample(uint32_t i) const {
  const uint8_t* p = m_samples.get() + 2u * i;
  return static_cast<int16_t>(LittleEndian16(p));
}

void WaveClip::SetSample(uint32_t i, int16_t value) {
  uint8_t* p = m_samples.get() + 2u * i;
  uint16_t u = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

}  // namespace orvane
