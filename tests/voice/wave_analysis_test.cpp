/*
 * Checks the numeric side of recognition: gain, energy, end points, spectral bands, the FFT and
 * the envelope. Samples are written to a WAV file and loaded into a clip, so the analysis sees
 * them as it would a real recording. Expected values are either worked out by hand or computed by
 * a slow, direct Fourier sum. Normalize changes the clip in place, so tests that read samples or
 * search for end points after it see the scaled values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "tests/voice/wave_fixtures.h"
#include "voice/feature_sequence.h"
#include "voice/fft.h"
#include "voice/wave_clip.h"

namespace orvane {
namespace {

using namespace orvane::testing;

class Analysis : public ::testing::Test {
 protected:
  // Returns the clip so that a call can be chained to it. A failed load is reported with
  // EXPECT_TRUE because gtest's ASSERT macros can't be used in a function that returns a value.
  WaveClip& Load(uint32_t rate, const std::vector<int16_t>& samples, uint16_t channels = 1) {
    EXPECT_TRUE(m_clip.Load(m_dir.Write("a.wav", Wave16(rate, samples, channels))));
    return m_clip;
  }
  ScratchDir m_dir;
  WaveClip m_clip;
};

TEST_F(Analysis, NormalizeUsesTheExactGain) {
  // 990 values in bin 3 and 10 in bin 7: the loudest 1.3 % start in bin 3, so
  // P = 4 and the gain is (127 x 0.7) / 4, one bit below 88.9 / 4.
  std::vector<int16_t> s(990, 1000);
  // Ten of 1000 values are 1 %, less than the 1.3 % that may lie above the level, so they don't
  // set the gain. They are scaled by it all the same: 1400 x 22.225 comes out just under 31115 and
  // is cut to 31114.
  s.insert(s.end(), 10, 1400);
  Load(8000, s).Normalize();
  EXPECT_EQ(m_clip.Sample(0), 22224);    // 88.9 / 4 would give 22225
  EXPECT_EQ(m_clip.Sample(999), 31114);  // in range: scaled and truncated only
}

// Peaks the gain lifts past the 16-bit range saturate at its ends, keeping
// their sign; values just inside stay exact.
struct SaturationCase {
  const char* name;
  int16_t loud;
  int16_t expected;
};

class NormalizeSaturates : public Analysis, public ::testing::WithParamInterface<SaturationCase> {};

TEST_P(NormalizeSaturates, AtTheRangeEnds) {
  // 990 quiet values set the gain (127 x 0.7) / 4 = 22.225, as above; the ten
  // loud ones are above 1.3 % only in number, not in level.
  std::vector<int16_t> s(990, 1000);
  s.insert(s.end(), 10, GetParam().loud);
  Load(8000, s).Normalize();
  EXPECT_EQ(m_clip.Sample(0), 22224);
  for (uint32_t i = 990; i < 1000; ++i) EXPECT_EQ(m_clip.Sample(i), GetParam().expected) << i;
}

// The edge lies between 1474 and 1475: 1474 x 22.225 = 32759.65 is cut to 32759, while 1475 x
// 22.225 = 32781.9 is past 32767. Negative values are cut toward zero as well, hence -32759, but
// their end of the range is -32768.
INSTANTIATE_TEST_SUITE_P(Peaks, NormalizeSaturates,
                         ::testing::Values(SaturationCase{"PositiveJustInside", 1474, 32759},
                                           SaturationCase{"PositiveJustPast", 1475, 32767},
                                           SaturationCase{"PositiveFarPast", 2000, 32767},
                                           SaturationCase{"PositiveFullScale", 32767, 32767},
                                           SaturationCase{"NegativeJustInside", -1474, -32759},
                                           SaturationCase{"NegativeJustPast", -1475, -32768},
                                           SaturationCase{"NegativeFarPast", -2000, -32768},
                                           SaturationCase{"NegativeFullScale", -32768, -32768}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Analysis, NormalizeSamplesEveryStepthValueOfLongClips) {
  // n = 6000: every third value is looked at (0, 3, ...), all of them quiet;
  // the loud ones in between do not move P.
  std::vector<int16_t> s(6000, 300);
  // The loud values sit at 1, 4, 7 and so on, a third of the clip. If the scan looked at them,
  // they would raise P and lower the gain.
  for (size_t i = 1; i < s.size(); i += 3) s[i] = 30000;
  Load(8000, s).Normalize();
  // P is 2 for a level of 300. Halving is exact in floating point, so this expression gives the
  // same value as multiplying by a gain already divided by P.
  EXPECT_EQ(m_clip.Sample(0), static_cast<int16_t>(300 * (127 * 0.7) / 2));
}

TEST_F(Analysis, SilenceGivesNoFrames) {
  Load(16000, std::vector<int16_t>(16000, 0));
  FeatureSequence f = ExtractFeatures(m_clip);
  EXPECT_EQ(f.frameCount, 0u);
  EXPECT_TRUE(f.values.empty());
  // Extraction must leave silence as it is, with no gain turning zeros into something else. The
  // stride of 997 takes a sparse sample of the clip.
  for (uint32_t i = 0; i < m_clip.SampleCount(); i += 997) EXPECT_EQ(m_clip.Sample(i), 0);
  uint32_t start, end;
  ASSERT_TRUE(m_clip.FindEndPoints(start, end));
  // The search reports success even for silence, and an empty stretch shows as start not below
  // end. A caller has to compare the two as well as check the return value.
  EXPECT_GE(start, end);
}

TEST_F(Analysis, EnergyOfAFullScaleWindow) {
  // -32768 has no positive counterpart in 16 bits, so its magnitude has to be taken in a wider
  // type.
  Load(8000, std::vector<int16_t>(400, -32768));
  // 159 samples of 32768: 5210112 / (80 x 65536) x 65535 = 65125.03.
  EXPECT_EQ(m_clip.EnergyAt(200), 65125);
  // Near the edges the window is cut to the clip instead of reading outside it.
  EXPECT_EQ(m_clip.EnergyAt(0), static_cast<uint16_t>(80 * 32768 / (80 * 65536.0) * 65535.0));
  // At 0 the window keeps samples 0 to 79 and at 399 samples 320 to 399. Both sum 80 values, half
  // of the full scale, which gives 32767.
  EXPECT_EQ(m_clip.EnergyAt(399), m_clip.EnergyAt(0));
}

TEST_F(Analysis, EndPointsBracketTheSpeech) {
  // W = 80; a tone from sample 4000 to 8000 in 12000 samples.
  Load(8000, ToneBurst(8000, 500, 4000, 4000));
  m_clip.Normalize();
  uint32_t start, end;
  ASSERT_TRUE(m_clip.FindEndPoints(start, end));
  // The start falls on a whole step of W samples. The limits below allow one step of 80 either
  // side of the true edges, 4000 and 8000.
  EXPECT_EQ(start % 80, 0u);
  EXPECT_GE(start, 3920u);
  EXPECT_LE(start, 4080u);
  EXPECT_GE(end, 7920u);
  EXPECT_LE(end, 8080u);
}

struct DegenerateCase {
  const char* name;
  uint32_t rate;
  uint32_t samples;
};

class Degenerate : public Analysis, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(Degenerate, GiveNoFrames) {
  const DegenerateCase& c = GetParam();
  std::vector<int16_t> s(c.samples);
  // Alternating between 20000 and -20000 keeps the clip loud, so a missing frame is due to its
  // length or rate and not to silence.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(i % 2 ? 20000 : -20000);
  Load(c.rate, s);
  EXPECT_EQ(ExtractFeatures(m_clip).frameCount, 0u);
}

// At 50 Hz a hundredth of a second is less than one sample, so the step rounds down to 0 and the
// clip can't be divided, however long it is.
INSTANTIATE_TEST_SUITE_P(Clips, Degenerate,
                         ::testing::Values(DegenerateCase{"empty", 8000, 0},
                                           DegenerateCase{"one_sample", 8000, 1},
                                           DegenerateCase{"shorter_than_two_steps", 8000, 160},
                                           DegenerateCase{"rate_without_a_step", 50, 5000},
                                           DegenerateCase{"loud_but_under_512", 8000, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Analysis, NonSixteenBitClipsAreNotAnalysed) {
  ASSERT_TRUE(m_clip.Load(m_dir.Write(
      "a.wav", Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 8)) + Chunk("data", std::string(8000, '\x7f'))))));
  // Such a clip loads normally, so the extraction itself has to turn it down.
  EXPECT_EQ(ExtractFeatures(m_clip).frameCount, 0u);
}

// A loud stretch of exactly `length` samples for SpectralFrames to work on.
std::vector<int16_t> Noise(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(-20000, 20000);
  std::vector<int16_t> s(n);
  for (auto& v : s) v = static_cast<int16_t>(d(gen));
  return s;
}

struct FrameCountCase {
  uint32_t length;
  uint32_t frames;
  uint32_t computed;
};

class FrameCounts : public Analysis, public ::testing::WithParamInterface<FrameCountCase> {};

TEST_P(FrameCounts, LastFramesStayZero) {
  const FrameCountCase& c = GetParam();
  // The stretch starts at 100 and the clip runs 900 samples past its end, so the frame counts
  // depend on the stretch and not on the end of the clip.
  Load(16000, Noise(c.length + 1000, 7));
  std::vector<uint8_t> values;
  uint32_t frames = m_clip.SpectralFrames(512, 100, 100 + c.length, 8, values);
  ASSERT_EQ(frames, c.frames);
  ASSERT_EQ(values.size(), c.frames * 8u);
  for (uint32_t k = 0; k < frames; ++k) {
    bool zero = true;
    for (int b = 0; b < 8; ++b) zero = zero && values[k * 8 + b] == 0;
    // Checks both directions: frames from `computed` on are all zero, and each one before has at
    // least one band that is not.
    EXPECT_EQ(zero, k >= c.computed) << "frame " << k;
  }
}

// Frames of 512 samples start 256 apart, so a stretch has (length - 512) / 256 + 1 of them, or
// none below 512. Frame k is filled only if k x 256 + 768 is less than the length: for 2560, frame
// 7 needs more than 2560 and stays zero, which leaves 7 filled of 9.
INSTANTIATE_TEST_SUITE_P(Stretches, FrameCounts,
                         ::testing::Values(FrameCountCase{2600, 9, 8}, FrameCountCase{2560, 9, 7},
                                           FrameCountCase{768, 2, 0}, FrameCountCase{769, 2, 1},
                                           FrameCountCase{512, 1, 0}, FrameCountCase{511, 0, 0},
                                           FrameCountCase{0, 0, 0}));

// One frame computed by the definition: a plain DFT of samples start .. start + 511.
std::vector<int> DirectFrame(const WaveClip& clip, uint32_t start, uint32_t rate) {
  // One bin is rate / 512 Hz wide, so this is the number of whole bins in 500 Hz: 16 at 16000 Hz,
  // 5 at 44100 Hz. The rate must not exceed 256000, or the division below would be by zero.
  int bins = static_cast<int>(256000 / rate);
  std::vector<int> out(8);
  for (int b = 0; b < 8; ++b) {
    double sum = 0;
    for (int k = b * bins; k < (b + 1) * bins; ++k) {
      std::complex<double> x = 0;
      for (int m = 0; m < 512; ++m)
        x += static_cast<double>(clip.Sample(start + m)) * std::polar(1.0, -2 * std::numbers::pi * k * m / 512);
      // Each bin counts as |re| + |im|, not as its magnitude. The band is the mean over its bins
      // divided by 4000, cut to a whole number and capped at 255.
      sum += std::fabs(x.real()) + std::fabs(x.imag());
    }
    out[b] = std::min(255, static_cast<int>(sum / (bins * 4000.0)));
  }
  return out;
}

struct ToneCase {
  uint32_t rate;
  double hz;
  int loudestBand;
};

class ToneBands : public Analysis, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(ToneBands, MatchTheDefinitionAndPeakInTheRightBand) {
  const ToneCase& c = GetParam();
  Load(c.rate, ToneBurst(c.rate, c.hz, 0, 4000, 3000));
  std::vector<uint8_t> values;
  ASSERT_GT(m_clip.SpectralFrames(512, 0, 3000, 8, values), 2u);
  std::vector<int> expected = DirectFrame(m_clip, 256, c.rate);
  int loudest = 0;
  for (int b = 0; b < 8; ++b) {
    // Index 8 + b is band b of the second frame, which starts at sample 256, as DirectFrame was
    // told. A difference of 1 is allowed because tiny rounding errors can change the truncated
    // value.
    EXPECT_NEAR(values[8 + b], expected[b], 1) << "band " << b;
    if (values[8 + b] > values[8 + loudest]) loudest = b;
  }
  EXPECT_EQ(loudest, c.loudestBand);
}

// 16 000 Hz: 16 bins (500 Hz) a band; 44 100 Hz: 5 bins (431 Hz); 8 000 Hz: 32 bins.
INSTANTIATE_TEST_SUITE_P(Rates, ToneBands,
                         ::testing::Values(ToneCase{16000, 1900, 3}, ToneCase{44100, 1900, 4},
                                           ToneCase{8000, 3700, 7}, ToneCase{11025, 300, 0}));

TEST_F(Analysis, RatesAboveTheBandLimitGiveZeroBands) {
  Load(300000, Noise(4000, 3));
  std::vector<uint8_t> values;
  // 256000 / 300000 leaves no whole bin for a band. The frames are still counted, (3000 - 512) /
  // 256 + 1 = 10, but their bands stay zero.
  ASSERT_EQ(m_clip.SpectralFrames(512, 0, 3000, 8, values), 10u);
  for (uint8_t v : values) EXPECT_EQ(v, 0);
}

TEST_F(Analysis, LowRatesReadNoBinPastTheTransform) {
  // 2 000 Hz: 128 bins a band; bands 4 to 7 would lie past bin 511.
  Load(2000, Noise(4000, 5));
  std::vector<uint8_t> values;
  ASSERT_GT(m_clip.SpectralFrames(512, 0, 3000, 8, values), 0u);
}

TEST_F(Analysis, StereoIsOneInterleavedStream) {
  Load(16000, Noise(8000, 9), 2);
  EXPECT_EQ(m_clip.SampleCount(), 8000u);
  // The step is a hundredth of the rate, 16000 / 100, and isn't doubled for the second channel.
  EXPECT_EQ(m_clip.AnalysisStep(), 160u);
}

TEST(Fft, AgreesWithTheDefinition) {
  std::mt19937 gen(1);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<double> re(64), im(64, 0.0);
  for (auto& v : re) v = d(gen);
  // The transform overwrites its input, so the direct sum needs this copy.
  std::vector<double> in = re;
  ASSERT_TRUE(ForwardFft(re.data(), im.data(), 64));
  for (int k = 0; k < 64; ++k) {
    std::complex<double> x = 0;
    for (int m = 0; m < 64; ++m) x += in[m] * std::polar(1.0, -2 * std::numbers::pi * k * m / 64);
    EXPECT_NEAR(re[k], x.real(), 1e-9);
    EXPECT_NEAR(im[k], x.imag(), 1e-9);
  }
  // 48 is not a power of two, and the transform reports that by returning false.
  EXPECT_FALSE(ForwardFft(re.data(), im.data(), 48));
}

TEST_F(Analysis, EnvelopeSumsEachSignAndStaysInTheClip) {
  Load(8000, {0, 10, -20, 30, -40, 50});
  int32_t p, q;
  // Positive and negative samples are summed apart and each sum is divided by count / 2: here 40 /
  // 2 = 20 and -60 / 2 = -30.
  m_clip.Envelope(0, 4, p, q);  // positions 1..4
  EXPECT_EQ(p, (10 + 30) / 2);
  EXPECT_EQ(q, (-20 - 40) / 2);
  // The divisor stays 6 / 2 = 3 although the clip ends early. Integer division cuts toward zero,
  // giving 26 and -13.
  m_clip.Envelope(2, 6, p, q);  // positions 3..8, only 3..5 exist
  EXPECT_EQ(p, (30 + 50) / 3);
  EXPECT_EQ(q, -40 / 3);
  // A divisor of 0 must give two zeros instead of a division.
  m_clip.Envelope(0, 1, p, q);  // count / 2 = 0
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 0);
}

}  // namespace
}  // namespace orvane
