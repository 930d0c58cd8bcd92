#include "voice/alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

int AlignedFrames(FrameRun run) {
  return static_cast<int>(std::min<uint32_t>(run.frameCount, kAlignedFrameCap));
}

const uint8_t* Frame(FrameRun run, int index) {
  return run.values + static_cast<size_t>(index) * kBandsPerFrame;
}

// What AlignCost reports when the last frame of B is out of reach.
double NoPathCost(int aFrames) { return aFrames == 1 ? kFirstRowFiller : kNoPath; }

bool LastFrameReachable(int aFrames, int bFrames) {
  return bFrames - 1 <= kMaxFramesPerStep * (aFrames - 1);
}

// The cells of row `i` that lie on some path from the first cell to the last:
// reachable from (0, 0) and still able to reach (aFrames - 1, bFrames - 1).
struct Band {
  int first;
  int last;
};

Band BandOfRow(int i, int aFrames, int bFrames) {
  return {std::max(0, bFrames - 1 - kMaxFramesPerStep * (aFrames - 1 - i)),
          std::min(bFrames - 1, kMaxFramesPerStep * i)};
}

}  // namespace

FrameRun FramesOf(const FeatureSequence& sequence) {
  uint32_t count = sequence.values.size() >= static_cast<size_t>(sequence.frameCount) * kBandsPerFrame
                       ? sequence.frameCount
                       : static_cast<uint32_t>(sequence.values.size() / kBandsPerFrame);
  return {sequence.values.data(), count};
}

FrameRun FramesOf(const CommandTemplate& record) {
  int32_t count = std::clamp(record.frameCount, 0, kTemplateFrameCap);
  return {record.values, static_cast<uint32_t>(count)};
}

double FrameDistance(const uint8_t* a, const uint8_t* b) {
  // Integer partial sums are exact in a double as well (at most 8 x 65025),
  // so summing in integers gives the same result, faster.
  int32_t sum = 0;
  for (uint32_t j = 0; j < kBandsPerFrame; ++j) {
    int32_t d = static_cast<int32_t>(a[j]) - static_cast<int32_t>(b[j]);
    sum += d * d;
  }
  return std::sqrt(static_cast<double>(sum));
}

double AlignCost(FrameRun a, FrameRun b, AlignmentRows& rows) {
  const int na = AlignedFrames(a);
  const int nb = AlignedFrames(b);
  if (na == 0 || nb == 0) return kNoPath;
  double* first = rows.row[0];
  std::fill(first, first + nb, kFirstRowFiller);
  first[0] = FrameDistance(Frame(a, 0), Frame(b, 0));
  for (int i = 1; i < na; ++i) {
    const double* prev = rows.row[(i - 1) & 1];
    double* cur = rows.row[i & 1];
    for (int k = 0; k < nb; ++k) {
      double d = FrameDistance(Frame(a, i), Frame(b, k));
      double best = d + prev[k];
      for (int skip = 1; skip <= kMaxFramesPerStep && skip <= k; ++skip) best = std::min(best, d + prev[k - skip]);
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

// Only the band of each row is computed: a cell off every path from the first
// cell to the last cannot change the last one. Along a path the cost never
// falls (distances are not negative), so once a whole band lies at or above
// `limit` so does the final cost.
double AlignCostBelow(FrameRun a, FrameRun b, double limit, AlignmentRows& rows) {
  const int na = AlignedFrames(a);
  const int nb = AlignedFrames(b);
  if (na == 0 || nb == 0) return kNoPath;
  if (!LastFrameReachable(na, nb)) return NoPathCost(na);
  double* prev = rows.row[0];
  double* cur = rows.row[1];
  prev[0] = FrameDistance(Frame(a, 0), Frame(b, 0));
  if (prev[0] >= limit) return prev[0];
  Band prevBand{0, 0};
  for (int i = 1; i < na; ++i) {
    const Band band = BandOfRow(i, na, nb);
    const uint8_t* fa = Frame(a, i);
    double rowMin = std::numeric_limits<double>::infinity();
    for (int k = band.first; k <= band.last; ++k) {
      // Every cell of the band has a predecessor in the previous band; those
      // beyond it are unreachable and would only offer kNoPath.
      const int from = std::max(prevBand.first, k - kMaxFramesPerStep);
      const int to = std::min(prevBand.last, k);
      const double d = FrameDistance(fa, Frame(b, k));
      double best = d + prev[to];
      for (int j = to - 1; j >= from; --j) best = std::min(best, d + prev[j]);
      cur[k] = best;
      rowMin = std::min(rowMin, best);
    }
    if (rowMin >= limit) return rowMin;
    std::swap(prev, cur);
    prevBand = band;
  }
  return prev[nb - 1];
}

double MatchScoreBelow(FrameRun utterance, FrameRun stored, double limit, AlignmentRows& rows) {
  double forward = AlignCostBelow(stored, utterance, limit, rows);
  // Only a backward cost under both can change the smaller of the two.
  double backward = AlignCostBelow(utterance, stored, std::min(limit, forward), rows);
  return std::min(forward, backward);
}

}  // namespace orvane
