/*
 * Levels a clip, finds the speech in it and takes the spectral frames between the end points.
 */
#include "voice/feature_sequence.h"

#include "voice/wave_clip.h"

namespace orvane {

FeatureSequence ExtractFeatures(WaveClip& clip) {
  FeatureSequence features;
  if (clip.IsEmpty() || clip.Format().bitsPerSample != WaveClip::kAnalysedBitsPerSample) return features;
  // This rescales the clip's own samples, which is why CopyTake loads the file again.
  clip.Normalize();
  uint32_t start = 0, end = 0;
  if (!clip.FindEndPoints(start, end)) return features;
  features.frameCount = clip.SpectralFrames(kTransformSize, start, end, kBandsPerFrame, features.values);
  return features;
}

}  // namespace orvane
