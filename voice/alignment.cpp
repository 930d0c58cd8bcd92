#include "voice/alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Distances of frame `a` to frames first .. last of b, into out[first .. last]:
// the same integer sums and correctly rounded roots as FrameDistance, two
// frames at a time where the processor allows.
void DistanceRow(const uint8_t* a, FrameRun b, int first, int last, double* out) {
  int k = first;
#if defined(__SSE2__)
  static_assert(kBandsPerFrame == 8, "two frames fill one 16-byte register");
  const __m128i zero = _mm_setzero_si128();
  const __m128i fa = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
  for (; k + 1 <= last; k += 2) {
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Frame(b, k)));
    const __m128i d0 = _mm_sub_epi16(fa, _mm_unpacklo_epi8(pair, zero));
    const __m128i d1 = _mm_sub_epi16(fa, _mm_unpackhi_epi8(pair, zero));
    const __m128i s0 = _mm_madd_epi16(d0, d0);
    const __m128i s1 = _mm_madd_epi16(d1, d1);
    // [s0 + s0', s1 + s1', ...] then the two halves added: the sums of frame k and k + 1.
    const __m128i t = _mm_add_epi32(_mm_unpacklo_epi32(s0, s1), _mm_unpackhi_epi32(s0, s1));
    const __m128i sums = _mm_add_epi32(t, _mm_srli_si128(t, 8));
    _mm_storeu_pd(out + k, _mm_sqrt_pd(_mm_cvtepi32_pd(sums)));
  }
#endif
  for (; k <= last; ++k) out[k] = FrameDistance(a, Frame(b, k));
}

// cur[k] = distance[k] + the cheapest of prev[k - 2 .. k], for k in the band;
// returns the smallest cur[k]. Adding after the minimum gives the same sums as
// AlignCost's minimum of sums, as rounding never reverses an order.
double StepRow(const double* prev, const double* distance, Band band, double* cur) {
  int k = band.first;
  double rowMin = std::numeric_limits<double>::infinity();
#if defined(__SSE2__)
  __m128d mins = _mm_set1_pd(rowMin);
  for (; k + 1 <= band.last; k += 2) {
    const __m128d cheapest =
        _mm_min_pd(_mm_loadu_pd(prev + k), _mm_min_pd(_mm_loadu_pd(prev + k - 1), _mm_loadu_pd(prev + k - 2)));
    const __m128d cost = _mm_add_pd(_mm_loadu_pd(distance + k), cheapest);
    _mm_storeu_pd(cur + k, cost);
    mins = _mm_min_pd(mins, cost);
  }
  rowMin = std::min(_mm_cvtsd_f64(mins), _mm_cvtsd_f64(_mm_unpackhi_pd(mins, mins)));
#endif
  for (; k <= band.last; ++k) {
    cur[k] = distance[k] + std::min(prev[k], std::min(prev[k - 1], prev[k - 2]));
    rowMin = std::min(rowMin, cur[k]);
  }
  return rowMin;
}

}  // namespace

// Only the band of each row is computed: a cell off every path from the first
// cell to the last cannot change the last one. The cells just outside a band
// read as infinite (unreachable). Along a path the cost never falls (distances
// are not negative), so once a whole band lies at or above `limit` so does the
// final cost.
double AlignCostBelow(FrameRun a, FrameRun b, double limit, AlignmentRows& rows) {
  const int na = AlignedFrames(a);
  const int nb = AlignedFrames(b);
  if (na == 0 || nb == 0) return kNoPath;
  if (!LastFrameReachable(na, nb)) return NoPathCost(na);
  constexpr double kUnreachable = std::numeric_limits<double>::infinity();
  double* prev = rows.row[0] + AlignmentRows::kBorder;
  double* cur = rows.row[1] + AlignmentRows::kBorder;
  for (double* row : {prev, cur})
    std::fill(row - AlignmentRows::kBorder, row, kUnreachable);
  prev[0] = FrameDistance(Frame(a, 0), Frame(b, 0));
  if (prev[0] >= limit) return prev[0];
  std::fill(prev + 1, prev + 1 + kMaxFramesPerStep, kUnreachable);
  for (int i = 1; i < na; ++i) {
    const Band band = BandOfRow(i, na, nb);
    DistanceRow(Frame(a, i), b, band.first, band.last, rows.distance);
    const double rowMin = StepRow(prev, rows.distance, band, cur);
    if (rowMin >= limit) return rowMin;
    // The next band reaches at most two cells further.
    std::fill(cur + band.last + 1, cur + band.last + 1 + kMaxFramesPerStep, kUnreachable);
    std::swap(prev, cur);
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
