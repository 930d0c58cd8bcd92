// Whole-word template matching: every stored template is aligned with the
// utterance in both directions (see alignment.h) and the cheapest one names the
// word. No rejection: every utterance with frames gets a word.
#pragma once

#include "voice/alignment.h"
#include "voice/command_templates.h"

namespace orvane {

struct CommandMatch {
  int templateIndex = 0;  // the first of the cheapest; 0 when none aligns
  int wordIndex = 0;
  double score = kNoPath;
};

// Against the compiled-in templates, or against `count` records of `templates`.
// The result is that of MatchScore over every template in table order; the
// search only skips work that cannot change it.
CommandMatch RecognizeCommand(FrameRun utterance);
CommandMatch RecognizeCommand(FrameRun utterance, const CommandTemplate* templates, int count);

}  // namespace orvane
