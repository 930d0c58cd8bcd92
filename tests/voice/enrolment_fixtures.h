// Recordings of "command words" for the enrolment tests: each word is a tone
// in one 500 Hz band followed by a tone in another, so the fifty words differ
// in their spectrograms; each take is a little longer or softer and has its
// own faint noise, as a speaker's repetitions differ. (Pure tones keep their
// pitch: a shift of one per cent already moves the spectrogram of a tone that
// far off its bin more than another word does.)
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/voice/wave_fixtures.h"
#include "voice/enrollment.h"

namespace orvane::testing {

constexpr uint32_t kTakeRate = 16000;

inline std::vector<int16_t> WordTake(int word, int take, double seconds = 0.5) {
  const double first = 250 + 500 * (word % 8);
  const double second = 250 + 500 * (word / 8);
  const uint32_t n = static_cast<uint32_t>(kTakeRate * seconds * (1.0 + 0.05 * (take % 4)));
  const double amplitude = 12000 * (1.0 - 0.1 * (take % 3));
  std::mt19937 gen(static_cast<uint32_t>(word * 100 + take));
  std::uniform_int_distribution<int> noise(-150, 150);
  std::vector<int16_t> s;
  for (uint32_t i = 0; i < kTakeRate / 4; ++i) s.push_back(static_cast<int16_t>(noise(gen)));
  for (uint32_t i = 0; i < n; ++i) {
    const double hz = i < n / 2 ? first : second;
    const double envelope = std::sin(std::numbers::pi * i / n);
    s.push_back(static_cast<int16_t>(amplitude * envelope * std::sin(2 * std::numbers::pi * hz * i / kTakeRate) +
                                     noise(gen)));
  }
  for (uint32_t i = 0; i < kTakeRate / 4; ++i) s.push_back(static_cast<int16_t>(noise(gen)));
  return s;
}

// `takes` recordings of every word but `without` into the folder, named as
// enrolment expects.
inline void WriteTakes(const ScratchDir& dir, int takes, int without = -1) {
  for (int w = 0; w < kCommandWordCount; ++w)
    for (int t = 0; w != without && t < takes; ++t)
      dir.Write(TakeFileName(w, std::to_string(t + 1)), Wave16(kTakeRate, WordTake(w, t)));
}

}  // namespace orvane::testing
