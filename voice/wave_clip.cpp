/*
 * Loads a clip's sample bytes into one owned buffer and lends them to an audio output. Load sets
 * the buffer, format and step that the sample accessors read. The playing flag pairs a successful
 * Open with one Close, so playback is stopped before the output is swapped or the buffer freed.
 */
#include "voice/wave_clip.h"

#include <cstdio>
#include <new>

#include "voice/little_endian.h"
#include "voice/wave_header.h"

namespace orvane {

void WaveClip::SetAudioOutput(AudioOutput* output) {
  Stop();
  m_output = output;
}

bool WaveClip::Load(const std::string& path) {
  Release();
  WaveHeader header;
  WaveFile file = OpenWave(path, header);
  if (!file) return false;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[header.dataSize == 0 ? 1 : header.dataSize]);
  if (!bytes) return false;
  // A short read leaves the members as Release left them, so the clip stays empty.
  if (std::fread(bytes.get(), 1, header.dataSize, file.get()) != header.dataSize) return false;

  m_dataSize = header.dataSize;
  m_samples = std::move(bytes);
  m_format = header.format;
  // Truncated: 22050 Hz gives 220 samples, and a rate below 100 Hz gives 0.
  m_step = static_cast<uint32_t>(header.format.samplesPerSec * kAnalysisStepSeconds);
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
  // Set before Write, because Stop closes the output only while this is true.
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
  uint32_t width = m_format.bitsPerSample / kBitsPerByte;
  return width == 0 || m_samples == nullptr ? 0 : m_dataSize / width;
}

// No bounds check: i must be below SampleCount() of a 16-bit clip.
int16_t WaveClip::Sample(uint32_t i) const {
  const uint8_t* p = m_samples.get() + sizeof(int16_t) * i;
  return static_cast<int16_t>(LittleEndian16(p));
}

void WaveClip::SetSample(uint32_t i, int16_t value) {
  uint8_t* p = m_samples.get() + sizeof(int16_t) * i;
  uint16_t u = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(u & 0xFFu);
  p[1] = static_cast<uint8_t>(u >> kBitsPerByte);
}

}  // namespace orvane
