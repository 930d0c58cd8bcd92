/*
 * Judges the gathered samples in whole windows; a remainder shorter than a window waits for the
 * next Add.
 */
#include "voice/take_recorder.h"

#include <cstdlib>

namespace orvane {

void TakeRecorder::Add(const std::vector<int16_t>& samples) {
  for (int16_t s : samples) {
    if (m_samples.size() >= kMaxSamples) break;
    m_samples.push_back(s);
  }
  while (m_judged + kWindowSamples <= m_samples.size()) {
    int64_t sum = 0;
    for (uint32_t i = m_judged; i < m_judged + kWindowSamples; ++i) sum += std::abs(static_cast<int>(m_samples[i]));
    // Compares sums to avoid a division: 160 samples need a total of 96000.
    if (sum >= static_cast<int64_t>(kSpeechMagnitude) * kWindowSamples) {
      m_heardSpeech = true;
      m_silentSince = 0;
    } else {
      m_silentSince += kWindowSamples;
    }
    m_judged += kWindowSamples;
  }
}

bool TakeRecorder::Complete() const {
  // Silence before the first speech is counted too, so m_heardSpeech must gate it.
  return m_samples.size() >= kMaxSamples || (m_heardSpeech && m_silentSince >= kEndingSilenceSamples);
}

}  // namespace orvane
