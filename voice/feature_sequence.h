// A short byte spectrogram: 8 band values (lowest band first) per 256-sample
// hop. Both a spoken utterance and a stored command template take this form.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

class WaveClip;

constexpr uint32_t kBandsPerFrame = 8;
constexpr uint32_t kTransformSize = 512;

struct FeatureSequence {
  uint32_t frameCount = 0;
  std::vector<uint8_t> values;  // frame-major: band b of frame k at k * 8 + b
};

// Normalises the clip's 16-bit samples in place, finds the spoken stretch and
// makes its spectrogram. No frames (frameCount 0) when the clip is not
// 16-bit, or too short or too quiet to hold a 512-sample stretch of speech.
FeatureSequence ExtractFeatures(WaveClip& clip);

}  // namespace orvane
