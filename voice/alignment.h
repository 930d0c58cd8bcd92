// The alignment of two byte spectrograms: an asymmetric dynamic time warping on
// Euclidean frame distances. A advances one frame per step, B zero, one or two.
#pragma once

#include <cstdint>

#include "voice/command_templates.h"
#include "voice/feature_sequence.h"

namespace orvane {

// The cost of an alignment that cannot reach the last frame of B.
constexpr double kNoPath = 1e99;
// The unreachable cells of the first row (above kNoPath, so a one-frame A that
// cannot cover a longer B reports it rather than kNoPath).
constexpr double kFirstRowFiller = 9.9e99;
// Frames past this many, in either sequence, are not aligned.
constexpr int kAlignedFrameCap = kTemplateFrameCap;
// The most frames of B one step of A may pass.
constexpr int kMaxFramesPerStep = 2;

// Borrowed frames of kBandsPerFrame values each.
struct FrameRun {
  const uint8_t* values = nullptr;
  uint32_t frameCount = 0;
};

FrameRun FramesOf(const FeatureSequence& sequence);
FrameRun FramesOf(const CommandTemplate& record);

// The caller's working area, reused by every alignment: the previous and the
// current row of costs, with room on both sides for the bounded alignment's
// borders, and the frame distances of one row.
struct AlignmentRows {
  static constexpr int kBorder = kMaxFramesPerStep;
  double row[2][kBorder + kAlignedFrameCap + kBorder];
  double distance[kAlignedFrameCap];
};

// Euclidean distance of two frames.
double FrameDistance(const uint8_t* a, const uint8_t* b);

// The whole cost table, row by row; kNoPath when either has no frame or no
// path reaches the last frame of B.
double AlignCost(FrameRun a, FrameRun b, AlignmentRows& rows);
// The smaller of AlignCost(t, u) and AlignCost(u, t).
double MatchScore(FrameRun utterance, FrameRun stored, AlignmentRows& rows);

// The same costs, given up as soon as they cannot come under `limit`. A result
// below `limit` is AlignCost's (or MatchScore's) to the bit; otherwise the true
// cost is at least `limit` and the result is some value not below it.
double AlignCostBelow(FrameRun a, FrameRun b, double limit, AlignmentRows& rows);
double MatchScoreBelow(FrameRun utterance, FrameRun stored, double limit, AlignmentRows& rows);

}  // namespace orvane
