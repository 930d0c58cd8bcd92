// The wave reader and feature extraction on any file: loading never reads past what it holds,
// and the spectrogram always has eight bands per frame.
#include <cstdint>

#include "tests/fuzz/fuzz_input.h"
#include "voice/feature_sequence.h"
#include "voice/wave_clip.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputFile file(data, size);
  WaveClip clip;
  if (!clip.Load(file.path())) {
    fuzz::Require(clip.IsEmpty(), "a failed load leaves the clip empty");
    return 0;
  }
  fuzz::Require(clip.SampleCount() <= clip.DataSize(), "no more samples than bytes");
  const FeatureSequence features = ExtractFeatures(clip);
  fuzz::Require(features.values.size() == size_t{features.frameCount} * kBandsPerFrame,
                "eight band values per frame");
  if (clip.Format().bitsPerSample != WaveClip::kAnalysedBitsPerSample)
    fuzz::Require(features.frameCount == 0, "only 16-bit clips are analysed");
  return 0;
}
