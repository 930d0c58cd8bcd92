// The pruned search against the exhaustive reference: the same template, the
// same score to the bit, the same choice among equal scores.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "tests/voice/exhaustive_recognizer.h"
#include "tests/voice/synthetic_utterances.h"
#include "tests/voice/wave_fixtures.h"
#include "voice/matcher.h"
#include "voice/wave_clip.h"

namespace orvane {
namespace {

using namespace orvane::testing;

void ExpectSameMatch(FrameRun utterance, const CommandTemplate* templates, int count) {
  const CommandMatch expected = RecognizeCommandExhaustive(utterance, templates, count);
  const CommandMatch found = RecognizeCommand(utterance, templates, count);
  EXPECT_EQ(found.templateIndex, expected.templateIndex);
  EXPECT_EQ(found.wordIndex, expected.wordIndex);
  EXPECT_EQ(std::bit_cast<uint64_t>(found.score), std::bit_cast<uint64_t>(expected.score))
      << found.score << " vs " << expected.score;
}

void ExpectSameMatch(const FeatureSequence& utterance) {
  ExpectSameMatch(FramesOf(utterance), CommandTemplates(), kCommandTemplateCount);
}

TEST(PrunedSearch, EveryTemplateAndVariantsOfIt) {
  const CommandTemplate* t = CommandTemplates();
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    SCOPED_TRACE(i);
    ExpectSameMatch(SequenceOf(t[i]));
    ExpectSameMatch(Variant(t[i], static_cast<uint32_t>(i), 24, 5));
    ExpectSameMatch(Variant(t[i], static_cast<uint32_t>(1000 + i), 60, 0));
  }
}

TEST(PrunedSearch, RandomSequences) {
  // Lengths past the frame cap and below one frame of a template; quiet and loud.
  std::mt19937 gen(11);
  std::uniform_int_distribution<uint32_t> frames(1, 130);
  for (uint32_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    ExpectSameMatch(RandomFrames(frames(gen), seed, seed % 2 ? 255 : 40));
  }
}

// Words of tone bursts, chirps and noise written as wave files and analysed as
// a recording is.
std::vector<int16_t> Chirp(uint32_t rate, double fromHz, double toHz, uint32_t count) {
  std::vector<int16_t> s(rate / 4, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = fromHz + (toHz - fromHz) * i / count / 2;
    const double fade = std::sin(std::numbers::pi * i / count);
    s.push_back(static_cast<int16_t>(9000 * std::sin(2 * std::numbers::pi * hz * t) * fade));
  }
  s.insert(s.end(), rate / 4, 0);
  return s;
}

TEST(PrunedSearch, RecordedFixtures) {
  ScratchDir dir;
  std::vector<std::string> files;
  for (uint32_t rate : {8000u, 11025u, 16000u, 22050u, 44100u}) {
    for (double hz : {300.0, 900.0, 1900.0, 3100.0})
      files.push_back(dir.Write("tone.wav", Wave16(rate, ToneBurst(rate, hz, rate / 3, rate * 6 / 10))));
    files.push_back(dir.Write("up.wav", Wave16(rate, Chirp(rate, 300, 3000, rate * 7 / 10))));
    files.push_back(dir.Write("down.wav", Wave16(rate, Chirp(rate, 2500, 400, rate / 2))));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    WaveClip clip;
    ASSERT_TRUE(clip.Load(files[i]));
    const FeatureSequence f = ExtractFeatures(clip);
    ASSERT_GT(f.frameCount, 0u);
    ExpectSameMatch(f);
  }
}

TEST(PrunedSearch, EqualScoresStillGoToTheEarlierTemplate) {
  // `padded` scores 0 like the utterance itself (its extra last frame copies the
  // one before), but its average frame lies farther off, so the search visits
  // it after the later exact copy.
  FeatureSequence u = Variant(CommandTemplates()[40], 3, 10, 0);
  // Template 40 is full: one frame less leaves room for the padding frame.
  u.values.resize(u.values.size() - kBandsPerFrame);
  --u.frameCount;
  FeatureSequence padded = u;
  padded.values.insert(padded.values.end(), u.values.end() - kBandsPerFrame, u.values.end());
  ++padded.frameCount;
  const FeatureSequence other = RandomFrames(u.frameCount, 5);
  std::vector<CommandTemplate> table = {Record(7, other), Record(8, padded), Record(9, u), Record(10, padded)};
  const CommandMatch m = RecognizeCommand(FramesOf(u), table.data(), static_cast<int>(table.size()));
  EXPECT_EQ(m.templateIndex, 1);
  EXPECT_EQ(m.wordIndex, 8);
  EXPECT_EQ(m.score, 0.0);
  ExpectSameMatch(FramesOf(u), table.data(), static_cast<int>(table.size()));
}

TEST(PrunedSearch, NoUsableTemplate) {
  // Templates without frames, and some too long for a three-frame utterance.
  std::vector<CommandTemplate> table = {Record(4, FeatureSequence{}), Record(5, RandomFrames(40, 1)),
                                        Record(6, RandomFrames(9, 2))};
  for (const FeatureSequence& u : {FeatureSequence{}, RandomFrames(3, 3), RandomFrames(1, 4)}) {
    ExpectSameMatch(FramesOf(u), table.data(), 2);
    ExpectSameMatch(FramesOf(u), table.data(), 3);
  }
  ExpectSameMatch(FramesOf(RandomFrames(3, 3)), table.data(), 0);
}

// Below its limit a bounded cost is the full one to the bit; otherwise both lie
// at or above the limit.
TEST(AlignCostBelow, AgreesWithAlignCostUnderEveryLimit) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<uint32_t> frames(1, 110);
  AlignmentRows rows;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (uint32_t seed = 0; seed < 300; ++seed) {
    const FeatureSequence a = RandomFrames(frames(gen), seed, 120), b = RandomFrames(frames(gen), seed + 5000, 120);
    for (bool scores : {false, true}) {
      const double full =
          scores ? MatchScore(FramesOf(a), FramesOf(b), rows) : AlignCost(FramesOf(a), FramesOf(b), rows);
      for (double limit : {kInf, kNoPath, std::nextafter(full, kInf), full, std::nextafter(full, 0.0), full / 2, 0.0}) {
        const double bounded = scores ? MatchScoreBelow(FramesOf(a), FramesOf(b), limit, rows)
                                      : AlignCostBelow(FramesOf(a), FramesOf(b), limit, rows);
        if (full < limit) {
          ASSERT_EQ(std::bit_cast<uint64_t>(bounded), std::bit_cast<uint64_t>(full)) << seed << " " << limit;
        } else {
          ASSERT_GE(bounded, limit) << seed << " " << full;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane
