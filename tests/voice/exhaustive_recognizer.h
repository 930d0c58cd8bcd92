// The recogniser without any pruning: MatchScore against every template in
// table order, the first of the cheapest kept. The reference for the search.
#pragma once

#include <algorithm>

#include "voice/alignment.h"
#include "voice/command_words.h"
#include "voice/matcher.h"

namespace orvane::testing {

inline CommandMatch RecognizeCommandExhaustive(FrameRun utterance, const CommandTemplate* templates, int count) {
  AlignmentRows rows;
  CommandMatch match;
  if (count <= 0) return match;
  for (int t = 0; t < count; ++t) {
    double s = MatchScore(utterance, FramesOf(templates[t]), rows);
    // Strictly less: on equal scores the earlier template stays.
    if (s < match.score) {
      match.score = s;
      match.templateIndex = t;
    }
  }
  match.wordIndex = std::clamp(templates[match.templateIndex].wordIndex, 0, kCommandWordCount - 1);
  return match;
}

inline CommandMatch RecognizeCommandExhaustive(FrameRun utterance) {
  return RecognizeCommandExhaustive(utterance, CommandTemplates(), kCommandTemplateCount);
}

}  // namespace orvane::testing
