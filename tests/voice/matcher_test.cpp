/*
 * Checks the alignment cost between feature sequences, and the template choice built on it,
 * against values worked out by hand. Ramp supplies sequences whose frames hold one value in all
 * eight bands, so a frame distance is the gap between two values times the root of eight. Tests
 * reuse one AlignmentRows for calls of different lengths, so no result may depend on what an
 * earlier call left in it. The last tests turn to the built-in templates.
 */
#include "voice/matcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/voice/synthetic_utterances.h"

namespace orvane {
namespace {

using testing::Record;

// A sequence whose frame k is all `base + k * step` (mod 256).
FeatureSequence Ramp(uint32_t frames, int base, int step) {
  FeatureSequence f;
  f.frameCount = frames;
  for (uint32_t k = 0; k < frames; ++k)
    for (int b = 0; b < 8; ++b) f.values.push_back(static_cast<uint8_t>(base + static_cast<int>(k) * step));
  return f;
}

TEST(FrameDistance, IsEuclidean) {
  const uint8_t a[8] = {0, 255, 3, 0, 0, 0, 0, 0};
  const uint8_t b[8] = {255, 0, 7, 0, 0, 0, 0, 0};
  // The first two bands differ by 255 in opposite directions and the third by 4: 65025 + 65025 +
  // 16 = 130066. A difference kept in eight bits would wrap.
  EXPECT_DOUBLE_EQ(FrameDistance(a, b), std::sqrt(255.0 * 255 * 2 + 16));
  EXPECT_DOUBLE_EQ(FrameDistance(a, a), 0.0);
}

TEST(AlignCost, HandWorkedExample) {
  // One band differs per frame: frames A = {0, 10, 20}, B = {0, 20} (all 8 bands).
  // Row 0: [0, 9.9e99]; row 1: [d(10,0), d(10,20) + 0]; row 2: col 1 = d(20,20) + min(row1).
  FeatureSequence a = Ramp(3, 0, 10), b = Ramp(2, 0, 20);
  AlignmentRows rows;
  // A's middle frame lies 10 from both frames of B in all eight bands and its outer frames match
  // exactly, so the cheapest path costs the root of 800 once, about 28.28.
  double d10 = std::sqrt(8.0 * 100);
  EXPECT_DOUBLE_EQ(AlignCost(FramesOf(a), FramesOf(b), rows), d10);
  // B against A: two rows; column 2 is reached by a skip of two.
  EXPECT_DOUBLE_EQ(AlignCost(FramesOf(b), FramesOf(a), rows), 0.0);
}

TEST(AlignCost, IdenticalSequencesCostNothing) {
  FeatureSequence a = Ramp(37, 5, 3);
  AlignmentRows rows;
  EXPECT_EQ(AlignCost(FramesOf(a), FramesOf(a), rows), 0.0);
  EXPECT_EQ(MatchScore(FramesOf(a), FramesOf(a), rows), 0.0);
}

TEST(AlignCost, TwentyFramesCannotCoverFortyNine) {
  FeatureSequence u = Ramp(20, 0, 1), t = Ramp(49, 0, 1);
  AlignmentRows rows;
  EXPECT_EQ(AlignCost(FramesOf(u), FramesOf(t), rows), kNoPath);  // 48 > 2 x 19
  double forward = AlignCost(FramesOf(t), FramesOf(u), rows);
  EXPECT_LT(forward, kNoPath);
  // u against t has no path, so the score is the cost of t against u.
  EXPECT_EQ(MatchScore(FramesOf(u), FramesOf(t), rows), forward);
  // 25 frames just reach: 48 = 2 x 24.
  FeatureSequence v = Ramp(25, 0, 2);
  EXPECT_LT(AlignCost(FramesOf(v), FramesOf(t), rows), kNoPath);
}

TEST(AlignCost, OneFrameUtterance) {
  FeatureSequence u = Ramp(1, 10, 0), t = Ramp(5, 0, 5);
  AlignmentRows rows;
  // A single row allows no step to a later column, so the last of five still holds the first row's
  // filler.
  EXPECT_EQ(AlignCost(FramesOf(u), FramesOf(t), rows), kFirstRowFiller);
  double sum = 0;
  // Five rows share the only column and lie 10, 5, 0, 5 and 10 from it, so the sum is 30 times the
  // root of 8.
  for (int k = 0; k < 5; ++k) sum += std::sqrt(8.0 * (k * 5 - 10) * (k * 5 - 10));
  EXPECT_DOUBLE_EQ(AlignCost(FramesOf(t), FramesOf(u), rows), sum);
  FeatureSequence one = Ramp(1, 13, 0);
  EXPECT_DOUBLE_EQ(AlignCost(FramesOf(u), FramesOf(one), rows), std::sqrt(8.0 * 9));
}

TEST(AlignCost, OnlyTheFirstHundredFramesCount) {
  FeatureSequence a = Ramp(100, 0, 1), b = Ramp(100, 3, 1);
  FeatureSequence longerA = Ramp(140, 0, 1);
  for (size_t i = 100 * 8; i < longerA.values.size(); ++i) longerA.values[i] = 250;
  AlignmentRows rows;
  EXPECT_EQ(AlignCost(FramesOf(longerA), FramesOf(b), rows), AlignCost(FramesOf(a), FramesOf(b), rows));
  EXPECT_EQ(AlignCost(FramesOf(b), FramesOf(longerA), rows), AlignCost(FramesOf(b), FramesOf(a), rows));
}

TEST(AlignCost, NoFramesHaveNoPath) {
  FeatureSequence empty, a = Ramp(3, 0, 1);
  AlignmentRows rows;
  EXPECT_EQ(AlignCost(FramesOf(empty), FramesOf(a), rows), kNoPath);
  EXPECT_EQ(AlignCost(FramesOf(a), FramesOf(empty), rows), kNoPath);
}

TEST(Recognize, EqualScoresKeepTheEarlierTemplate) {
  FeatureSequence u = Ramp(10, 50, 2);
  // Records 1 and 2 tie at zero but name different words, so the word shows which one was kept.
  std::vector<CommandTemplate> table = {Record(0, Ramp(10, 0, 9)), Record(3, u), Record(1, u), Record(2, Ramp(10, 51, 2))};
  CommandMatch m = RecognizeCommand(FramesOf(u), table.data(), static_cast<int>(table.size()));
  EXPECT_EQ(m.templateIndex, 1);
  EXPECT_EQ(m.wordIndex, 3);
  EXPECT_EQ(m.score, 0.0);
}

TEST(Recognize, NoAlignmentReportsWordZero) {
  FeatureSequence empty;
  CommandMatch m = RecognizeCommand(FramesOf(empty));
  EXPECT_EQ(m.templateIndex, 0);
  EXPECT_EQ(m.wordIndex, 0);
  EXPECT_EQ(m.score, kNoPath);
}

TEST(CommandTemplates, HaveTheStoredForm) {
  const CommandTemplate* t = CommandTemplates();
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].wordIndex, i / 4);
    ASSERT_GE(t[i].frameCount, 2);
    ASSERT_LE(t[i].frameCount, kTemplateFrameCap);
    // The last counted frame must be zero too: with 30 frames the zeros start at value 232, not at
    // 240.
    for (int j = (t[i].frameCount - 1) * 8; j < kTemplateFrameCap * 8; ++j) ASSERT_EQ(t[i].values[j], 0);
  }
}

TEST(CommandTemplates, EachIsRecognisedAsItself) {
  const CommandTemplate* t = CommandTemplates();
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    CommandMatch m = RecognizeCommand(FramesOf(t[i]));
    EXPECT_EQ(m.score, 0.0);
    EXPECT_EQ(m.wordIndex, i / 4) << "template " << i;
  }
}

}  // namespace
}  // namespace orvane
