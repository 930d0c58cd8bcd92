// Whole-word template matching: an asymmetric dynamic time warping of two byte
// spectrograms on Euclidean frame distances, in both directions, against all
// 200 stored templates. No rejection: every utterance with frames gets a word.
#pragma once

#include <cstdint>

#include "voice/command_templates.h"
#include "voice/feature_sequence.h"

namespace orvane {

constexpr double kNoPath = 1e99;
constexpr double kFirstRowFiller = 9.9e99;

// Borrowed frames of 8 values each.
struct FrameRun {
  const uint8_t* values = nullptr;
  uint32_t frame_count = 0;
};

FrameRun FramesOf(const FeatureSequence& sequence);
FrameRun FramesOf(const CommandTemplate& record);

// The caller's working area, reused by every alignment: the previous and the
// current row of costs.
struct AlignmentRows {
  double row[2][kTemplateFrameCap];
};

double FrameDistance(const uint8_t* a, const uint8_t* b, int n);
// A advances one frame per step, B zero, one or two; frames past the first 100
// of either are ignored. kNoPath when either has no frame.
double AlignCost(FrameRun a, FrameRun b, AlignmentRows& rows);
// The smaller of AlignCost(t, u) and AlignCost(u, t).
double MatchScore(FrameRun utterance, FrameRun stored, AlignmentRows& rows);

struct CommandMatch {
  int template_index = 0;  // the first of the cheapest; 0 when none aligns
  int word_index = 0;
  double score = kNoPath;
};

// Against the compiled-in templates, or against `count` records of `templates`.
CommandMatch RecognizeCommand(FrameRun utterance);
CommandMatch RecognizeCommand(FrameRun utterance, const CommandTemplate* templates, int count);

}  // namespace orvane
