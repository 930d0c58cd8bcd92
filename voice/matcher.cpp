#include "voice/matcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "voice/command_words.h"

namespace orvane {

namespace {

constexpr int kLastWordIndex = kCommandWordCount - 1;

using MeanFrame = std::array<double, kBandsPerFrame>;

MeanFrame MeanOf(FrameRun run) {
  MeanFrame mean{};
  const uint32_t frames = std::min<uint32_t>(run.frameCount, kAlignedFrameCap);
  if (frames == 0) return mean;
  std::array<uint32_t, kBandsPerFrame> sums{};
  for (uint32_t k = 0; k < frames; ++k)
    for (uint32_t b = 0; b < kBandsPerFrame; ++b) sums[b] += run.values[k * kBandsPerFrame + b];
  for (uint32_t b = 0; b < kBandsPerFrame; ++b) mean[b] = static_cast<double>(sums[b]) / frames;
  return mean;
}

double SquaredDistance(const MeanFrame& a, const MeanFrame& b) {
  double sum = 0.0;
  for (uint32_t j = 0; j < kBandsPerFrame; ++j) sum += (a[j] - b[j]) * (a[j] - b[j]);
  return sum;
}

// Templates whose average frame lies nearest the utterance's first: a good
// score found early lets the alignments of the others stop after a few rows.
// Only the amount of work depends on this order, never the result.
std::vector<int> SearchOrder(FrameRun utterance, const CommandTemplate* templates, int count) {
  const MeanFrame target = MeanOf(utterance);
  std::vector<double> nearness(static_cast<size_t>(count));
  for (int t = 0; t < count; ++t) nearness[t] = SquaredDistance(target, MeanOf(FramesOf(templates[t])));
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return nearness[x] < nearness[y]; });
  return order;
}

}  // namespace

CommandMatch RecognizeCommand(FrameRun utterance) {
  return RecognizeCommand(utterance, CommandTemplates(), kCommandTemplateCount);
}

CommandMatch RecognizeCommand(FrameRun utterance, const CommandTemplate* templates, int count) {
  AlignmentRows rows;
  CommandMatch match;
  if (count <= 0) return match;
  bool found = false;
  for (int t : SearchOrder(utterance, templates, count)) {
    // Equal scores go to the earlier template, so one before the best so far
    // must be followed up to an equal score as well.
    const bool earlier = found && t < match.templateIndex;
    const double limit = earlier ? std::nextafter(match.score, std::numeric_limits<double>::infinity()) : match.score;
    const double s = MatchScoreBelow(utterance, FramesOf(templates[t]), limit, rows);
    if (s < match.score || (earlier && s == match.score)) {
      match.score = s;
      match.templateIndex = t;
      found = true;
    }
  }
  match.wordIndex = std::clamp(templates[match.templateIndex].wordIndex, 0, kLastWordIndex);
  return match;
}

}  // namespace orvane
