// The 16-bit analysis of a clip: normalisation, energy, end points, spectrogram
// and the waveform envelope.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "voice/fft.h"
#include "voice/wave_clip.h"

namespace orvane {

namespace {

// The loudest 1.3 % of the sampled values start at 127 x 0.7 x 256; the
// product is kept as double arithmetic makes it (one bit below 88.9).
constexpr double kTargetLevel = 127 * 0.7;
constexpr uint32_t kHistogramSamples = 2000;
constexpr double kLoudFraction = 0.013;
// Loudness bins of 256 values each: |sample| >> 8 is 0 .. 128 (128 only for -32768).
constexpr int kLevelShift = 8;
constexpr int kTopLevelBin = 32768 >> kLevelShift;
constexpr int32_t kSampleMin = -32768;
constexpr int32_t kSampleMax = 32767;

// The energy of a window is its mean magnitude over the 16-bit range, scaled to
// 0 .. 65535.
constexpr double kSampleRange = 65536.0;
constexpr double kEnergyRange = 65535.0;

// The bands share the spectrum from 0 to 4 000 Hz.
constexpr uint32_t kBandTopHz = 4000;
// A band's summed magnitudes per bin over this give its byte value.
constexpr double kMagnitudePerBandUnit = 4000.0;

// The bin of the loudest 1.3 % of a sample of at most 2 000 of the clip's values.
int LoudBin(const WaveClip& clip) {
  const uint32_t n = clip.SampleCount();
  const uint32_t step = n <= kHistogramSamples ? 1 : n / kHistogramSamples;
  uint32_t histogram[kTopLevelBin + 1] = {};
  uint32_t counted = 0;
  for (uint32_t i = 0; i < n; i += step) {
    ++histogram[std::abs(static_cast<int>(clip.Sample(i))) >> kLevelShift];
    ++counted;
    if (n - i <= step) break;  // no wrap-around of i
  }
  const uint32_t threshold = static_cast<uint32_t>(counted * kLoudFraction);
  uint32_t total = 0;
  for (int b = kTopLevelBin; b >= 0; --b) {
    total += histogram[b];
    if (total > threshold) return b;
  }
  return 0;
}

// The byte value of the bands of one transformed frame. Bins past the
// transform (rates below 8 000 Hz) are left out.
void BandValues(const std::vector<double>& re, const std::vector<double>& im, uint32_t bands,
                uint32_t binsPerBand, uint8_t* out) {
  const size_t size = re.size();
  const double scale = 1.0 / (binsPerBand * kMagnitudePerBandUnit);
  for (uint32_t b = 0; b < bands; ++b) {
    double sum = 0.0;
    for (uint32_t k = b * binsPerBand; k < (b + 1) * binsPerBand && k < size; ++k)
      sum += std::fabs(re[k]) + std::fabs(im[k]);
    const double v = std::trunc(sum * scale);
    out[b] = static_cast<uint8_t>(v > 255.0 ? 255.0 : v < 0.0 ? 0.0 : v);
  }
}

}  // namespace

void WaveClip::Normalize() {
  const uint32_t n = SampleCount();
  if (n == 0 || m_format.bitsPerSample != kAnalysedBitsPerSample) return;
  const double gain = kTargetLevel / (LoudBin(*this) + 1);
  for (uint32_t i = 0; i < n; ++i) {
    // Truncated, then held to the 16-bit range: a peak the gain lifts past it
    // saturates rather than wrapping round to the opposite sign.
    const int32_t scaled = static_cast<int32_t>(Sample(i) * gain);
    SetSample(i, static_cast<int16_t>(std::clamp(scaled, kSampleMin, kSampleMax)));
  }
}

uint16_t WaveClip::EnergyAt(uint32_t a) const {
  uint32_t n = SampleCount();
  uint32_t w = m_step;
  if (w == 0 || n == 0 || m_format.bitsPerSample != kAnalysedBitsPerSample) return 0;
  // The window a - W + 1 .. a + W - 1, cut to the clip.
  uint64_t first = a + 1u >= w ? a + 1u - w : 0;
  uint64_t last = static_cast<uint64_t>(a) + w - 1;
  if (last >= n) last = n - 1u;
  uint32_t sum = 0;
  for (uint64_t j = first; j <= last; ++j)
    sum += static_cast<uint32_t>(std::abs(static_cast<int>(Sample(static_cast<uint32_t>(j)))));
  double level = sum / (w * kSampleRange) * kEnergyRange;
  return static_cast<uint16_t>(static_cast<uint32_t>(level));
}

bool WaveClip::FindEndPoints(uint32_t& start, uint32_t& end) const {
  uint32_t n = SampleCount();
  uint32_t w = m_step;
  start = end = 0;
  // One step of search on either side of the stretch.
  if (w == 0 || m_format.bitsPerSample != kAnalysedBitsPerSample || n < 2u * w + 1u) return false;
  start = w;
  end = n - w - 1;
  while (start < end && EnergyAt(start) <= kSpeechLevel) start += w;
  while (start < end && EnergyAt(end) <= kSpeechLevel) end -= w;
  return true;
}

uint32_t WaveClip::SpectralFrames(uint32_t size, uint32_t start, uint32_t end, uint32_t bands,
                                  std::vector<uint8_t>& values) const {
  values.clear();
  uint32_t n = SampleCount();
  if (m_format.bitsPerSample != kAnalysedBitsPerSample || size < 2 || (size & (size - 1)) != 0 || bands == 0 ||
      end <= start || end >= n)
    return 0;
  // Frames overlap by half: each transform takes the last hop again.
  uint32_t hop = size / 2;
  int64_t frames = static_cast<int64_t>((end - start) / hop) - 1;
  if (frames <= 0) return 0;
  uint32_t frameCount = static_cast<uint32_t>(frames);
  values.assign(static_cast<size_t>(frameCount) * bands, 0);

  uint32_t rate = m_format.samplesPerSec;
  uint32_t binsPerBand = rate == 0 ? 0 : (size * kBandTopHz / bands) / rate;
  if (binsPerBand == 0) return frameCount;  // bands above the transform: all zero

  std::vector<double> window(size), re(size), im(size);
  for (uint32_t m = 0; m < hop; ++m) window[m] = Sample(start + m);
  uint32_t frame = 0;
  for (uint32_t pos = start + hop; end - pos > size && frame < frameCount; pos += hop, ++frame) {
    for (uint32_t m = 0; m < hop; ++m) window[hop + m] = Sample(pos + m);
    re = window;
    std::fill(im.begin(), im.end(), 0.0);
    ForwardFft(re.data(), im.data(), size);
    BandValues(re, im, bands, binsPerBand, values.data() + static_cast<size_t>(frame) * bands);
    for (uint32_t m = 0; m < hop; ++m) window[m] = window[hop + m];
  }
  return frameCount;
}

void WaveClip::Envelope(uint32_t i, uint32_t count, int32_t& positive, int32_t& negative) const {
  positive = negative = 0;
  int32_t divisor = static_cast<int32_t>(count / 2);
  uint32_t n = SampleCount();
  if (divisor == 0 || m_format.bitsPerSample != kAnalysedBitsPerSample) return;
  int64_t p = 0, q = 0;
  for (uint64_t j = static_cast<uint64_t>(i) + 1; j <= static_cast<uint64_t>(i) + count && j < n; ++j) {
    int s = Sample(static_cast<uint32_t>(j));
    if (s >= 1) p += s;
    else q += s;
  }
  // The device sums in 32 bits; a column of at most n / 399 samples stays in range.
  positive = static_cast<int32_t>(p) / divisor;
  negative = static_cast<int32_t>(q) / divisor;
}

}  // namespace orvane
