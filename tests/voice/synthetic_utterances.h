// Feature sequences made up for the matcher's tests and benchmark: spoken-like
// variants of the stored templates and sequences of random frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "voice/command_templates.h"
#include "voice/feature_sequence.h"

namespace orvane::testing {

inline FeatureSequence SequenceOf(const CommandTemplate& t) {
  FeatureSequence f;
  f.frameCount = static_cast<uint32_t>(t.frameCount);
  f.values.assign(t.values, t.values + f.frameCount * kBandsPerFrame);
  return f;
}

// A template record of word `word` holding `f` (at most kTemplateFrameCap frames).
inline CommandTemplate Record(int word, const FeatureSequence& f) {
  // A longer sequence would run past the record's values.
  if (f.frameCount > static_cast<uint32_t>(kTemplateFrameCap) || f.values.size() > sizeof(CommandTemplate::values))
    throw std::length_error("a template record holds at most kTemplateFrameCap frames");
  CommandTemplate t{};
  t.wordIndex = word;
  t.frameCount = static_cast<int32_t>(f.frameCount);
  std::copy(f.values.begin(), f.values.end(), t.values);
  return t;
}

// The template's own word, no longer a copy: every `dropEvery`-th frame left
// out (0: none) and every value moved by up to `jitter`.
inline FeatureSequence Variant(const CommandTemplate& t, uint32_t seed, int jitter = 24, int dropEvery = 5) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> move(-jitter, jitter);
  FeatureSequence f;
  for (int k = 0; k < t.frameCount; ++k) {
    if (dropEvery > 0 && k % dropEvery == dropEvery - 1) continue;
    for (uint32_t b = 0; b < kBandsPerFrame; ++b) {
      const int v = t.values[k * kBandsPerFrame + b] + move(gen);
      f.values.push_back(static_cast<uint8_t>(std::clamp(v, 0, 255)));
    }
    ++f.frameCount;
  }
  return f;
}

// `frames` frames of independent random values up to `top`.
inline FeatureSequence RandomFrames(uint32_t frames, uint32_t seed, int top = 255) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> value(0, top);
  FeatureSequence f;
  f.frameCount = frames;
  for (uint32_t i = 0; i < frames * kBandsPerFrame; ++i) f.values.push_back(static_cast<uint8_t>(value(gen)));
  return f;
}

}  // namespace orvane::testing
