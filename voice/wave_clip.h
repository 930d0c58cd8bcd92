// One loaded recording: the raw bytes of a RIFF WAVE file's data chunk and its
// PCM format. It plays itself through an AudioOutput and is analysed in place
// (see feature_sequence.h for the whole analysis).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "voice/audio_output.h"
#include "voice/wave_format.h"

namespace orvane {

class WaveClip {
 public:
  // The only width the analysis takes.
  static constexpr uint16_t kAnalysedBitsPerSample = 16;
  // The analysis step W.
  static constexpr double kAnalysisStepSeconds = 0.01;
  // Energy level above which a 10 ms step counts as speech (3 % of 65535).
  static constexpr uint16_t kSpeechLevel = 1966;

  // `output` is borrowed and may be null (then nothing can be played).
  explicit WaveClip(AudioOutput* output = nullptr) : m_output(output) {}
  ~WaveClip() { Release(); }
  WaveClip(const WaveClip&) = delete;
  WaveClip& operator=(const WaveClip&) = delete;

  void SetAudioOutput(AudioOutput* output);

  // Reads a PCM RIFF WAVE file (see wave_header.h for what is refused). On
  // failure the clip is left empty.
  bool Load(const std::string& path);
  void Release();

  bool Play();
  void Stop();
  bool IsPlaying() const { return m_playing; }

  bool IsEmpty() const { return m_samples == nullptr; }
  uint32_t DataSize() const { return m_dataSize; }
  const uint8_t* Data() const { return m_samples.get(); }
  const WaveFormat& Format() const { return m_format; }
  // 10 ms of samples at the clip's rate (the analysis step W).
  uint32_t AnalysisStep() const { return m_step; }
  // Sample values of every channel together.
  uint32_t SampleCount() const;

  // 16-bit analysis (callers check Format().bitsPerSample against kAnalysedBitsPerSample first).
  int16_t Sample(uint32_t i) const;
  void Normalize();
  uint16_t EnergyAt(uint32_t a) const;
  // False when the clip is too short for one step of search on either side
  // (fewer than 2W + 1 samples, or W = 0).
  bool FindEndPoints(uint32_t& start, uint32_t& end) const;
  // Byte spectrogram of [start, end]: `bands` values per hop of size / 2
  // samples, from a `size`-point transform (a power of two). Returns the frame
  // count F (values has F x bands bytes, the last one or two frames zero), or
  // 0 when the stretch is too short to give a frame.
  uint32_t SpectralFrames(uint32_t size, uint32_t start, uint32_t end, uint32_t bands,
                          std::vector<uint8_t>& values) const;
  // Sums of the positive and of the non-positive samples at i + 1 .. i + count,
  // each divided by count / 2; positions past the clip are left out. Both are
  // 0 when count / 2 is 0.
  void Envelope(uint32_t i, uint32_t count, int32_t& positive, int32_t& negative) const;

 private:
  void SetSample(uint32_t i, int16_t value);

  uint32_t m_dataSize = 0;
  std::unique_ptr<uint8_t[]> m_samples;
  WaveFormat m_format;
  AudioOutput* m_output = nullptr;
  bool m_playing = false;
  uint32_t m_step = 0;
};

}  // namespace orvane
