// When a recorded take is complete: the samples gathered from an AudioInput
// end once speech has been followed by a stretch of silence, or at the
// longest take, whichever comes first.
#pragma once

#include <cstdint>
#include <vector>

#include "voice/audio_input.h"

namespace orvane {

class TakeRecorder {
 public:
  // A command word takes a second or two; two seconds is the most kept.
  static constexpr uint32_t kMaxSamples = 2 * kRecordingRate;
  // 10 ms windows; one whose mean magnitude reaches kSpeechMagnitude is speech.
  static constexpr uint32_t kWindowSamples = kRecordingRate / 100;
  static constexpr int kSpeechMagnitude = 600;
  // Silence this long after speech ends the take.
  static constexpr uint32_t kEndingSilenceSamples = kRecordingRate / 2;

  // Takes what arrived (past kMaxSamples is dropped).
  void Add(const std::vector<int16_t>& samples);
  bool Complete() const;
  bool HeardSpeech() const { return m_heardSpeech; }
  const std::vector<int16_t>& samples() const { return m_samples; }

 private:
  std::vector<int16_t> m_samples;
  uint32_t m_judged = 0;  // samples already judged, whole windows
  bool m_heardSpeech = false;
  uint32_t m_silentSince = 0;  // samples since the last speech window
};

}  // namespace orvane
