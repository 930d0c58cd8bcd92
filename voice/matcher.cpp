#include "voice/matcher.h"

#include <algorithm>
#include <cmath>

namespace orvane {

FrameRun FramesOf(const FeatureSequence& sequence) {
  uint32_t count = sequence.values.size() >= static_cast<size_t>(sequence.frame_count) * kBandsPerFrame
                       ? sequence.frame_count
                       : static_cast<uint32_t>(sequence.values.size() / kBandsPerFrame);
  return {sequence.values.data(), count};
}

FrameRun FramesOf(const CommandTemplate& record) {
  int32_t count = std::clamp(record.frame_count, 0, kTemplateFrameCap);
  return {record.values, static_cast<uint32_t>(count)};
}

double FrameDistance(const uint8_t* a, const uint8_t* b, int n) {
  // Integer partial sums are exact in a double as well (at most n x 65025),
  // so summing in integers gives the same result, faster.
  int64_t sum = 0;
  for (int j = 0; j < n; ++j) {
    int d = static_cast<int>(a[j]) - static_cast<int>(b[j]);
    sum += d * d;
  }
  return std::sqrt(static_cast<double>(sum));
}

double AlignCost(FrameRun a, FrameRun b, AlignmentRows& rows) {
  int na = static_cast<int>(std::min<uint32_t>(a.frame_count, kTemplateFrameCap));
  int nb = static_cast<int>(std::min<uint32_t>(b.frame_count, kTemplateFrameCap));
  if (na == 0 || nb == 0) return kNoPath;
  constexpr int n = kBandsPerFrame;
  double* first = rows.row[0];
  std::fill(first, first + nb, kFirstRowFiller);
  first[0] = FrameDistance(a.values, b.values, n);
  for (int i = 1; i < na; ++i) {
    const double* prev = rows.row[(i - 1) & 1];
    double* cur = rows.row[i & 1];
    const uint8_t* fa = a.values + i * n;
    for (int k = 0; k < nb; ++k) {
      double d = FrameDistance(fa, b.values + k * n, n);
      double best = d + prev[k];
      if (k >= 1) best = std::min(best, d + prev[k - 1]);
      if (k >= 2) best = std::min(best, d + prev[k - 2]);
      cur[k] = best < kNoPath ? best : kNoPath;
    }
  }
  return rows.row[(na - 1) & 1][nb - 1];
}

double MatchScore(FrameRun utterance, FrameRun stored, AlignmentRows& rows) {
  double forward = AlignCost(stored, utterance, rows);
  double backward = AlignCost(utterance, stored, rows);
  return std::min(forward, backward);
}

CommandMatch RecognizeCommand(FrameRun utterance) {
  return RecognizeCommand(utterance, CommandTemplates(), kCommandTemplateCount);
}

CommandMatch RecognizeCommand(FrameRun utterance, const CommandTemplate* templates, int count) {
  AlignmentRows rows;
  CommandMatch match;
  if (count <= 0) return match;
  for (int t = 0; t < count; ++t) {
    double s = MatchScore(utterance, FramesOf(templates[t]), rows);
    // Strictly less: on equal scores the earlier template stays.
    if (s < match.score) {
      match.score = s;
      match.template_index = t;
    }
  }
  match.word_index = std::clamp(templates[match.template_index].word_index, 0, 49);
  return match;
}

}  // namespace orvane
