#include "facedetect/window_kernels.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

namespace {

constexpr int32_t kSide = static_cast<int32_t>(FacePatch::kSide);
constexpr int32_t kLevels = 256;

struct EndCounts {
  int32_t atOrBelowLow;
  int32_t atOrAboveHigh;
};

#if defined(__SSE2__)

constexpr int32_t kBlock = 16;

__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

__m128i LoadLow(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

void StoreLow(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

__m128i AbsDiff(__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); }

// The sums of the bytes of a and of b, in 32-bit lanes 0 and 2.
__m128i ByteSums(__m128i a, __m128i b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sa = _mm_sad_epu8(a, zero);
  const __m128i sb = _mm_sad_epu8(b, zero);
  return _mm_add_epi64(_mm_unpacklo_epi64(sa, sb), _mm_unpackhi_epi64(sa, sb));
}

// A row of 19 pixels is read as two overlapping blocks: its first 16 pixels, and lanes 13...15 of
// the block that ends with it.
constexpr int32_t kTailStart = kSide - kBlock;

// How many of the row's 19 pixels lie at or below low and at or above high (levels 0...255, where
// SettleEnds leaves them).
EndCounts CountEnds(const uint8_t* row, int32_t low, int32_t high) {
  const __m128i lowLanes = _mm_set1_epi8(static_cast<char>(low));
  const __m128i highLanes = _mm_set1_epi8(static_cast<char>(high));
  const __m128i one = _mm_set1_epi8(1);
  const __m128i tailOnes = _mm_slli_si128(one, 2 * kBlock - kSide);  // lanes 13...15
  const __m128i head = Load(row);
  const __m128i tail = Load(row + kTailStart);
  // 0xff where a pixel is at most low (its minimum with low is itself), at least high.
  const auto atMost = [&](__m128i v) { return _mm_cmpeq_epi8(_mm_min_epu8(v, lowLanes), v); };
  const auto atLeast = [&](__m128i v) { return _mm_cmpeq_epi8(_mm_max_epu8(v, highLanes), v); };
  const __m128i below = _mm_add_epi8(_mm_and_si128(atMost(head), one), _mm_and_si128(atMost(tail), tailOnes));
  const __m128i above = _mm_add_epi8(_mm_and_si128(atLeast(head), one), _mm_and_si128(atLeast(tail), tailOnes));
  const __m128i sums = ByteSums(below, above);
  return {_mm_cvtsi128_si32(sums), _mm_cvtsi128_si32(_mm_srli_si128(sums, 8))};
}

// floor(x / d) of 16-bit lanes by a multiply and two shifts (Granlund and Montgomery, "Division by
// invariant integers using multiplication", 1994), exact for every x and 1 <= d < 65536.
class Divider16 {
 public:
  explicit Divider16(uint32_t d) {
    int l = 0;
    while ((1u << l) < d) ++l;
    const uint32_t multiplier = (65536u * ((1u << l) - d)) / d + 1;
    m_multiplier = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(multiplier)));
    m_shift1 = _mm_cvtsi32_si128(std::min(l, 1));
    m_shift2 = _mm_cvtsi32_si128(std::max(l - 1, 0));
  }
  __m128i Divide(__m128i x) const {
    const __m128i t = _mm_mulhi_epu16(x, m_multiplier);
    return _mm_srl_epi16(_mm_add_epi16(t, _mm_srl_epi16(_mm_sub_epi16(x, t), m_shift1)), m_shift2);
  }

 private:
  __m128i m_multiplier;
  __m128i m_shift1;
  __m128i m_shift2;
};

// 16 pixels stretched: floor((256 k - bias) / range) for k = pixel - low, in 0...255.
__m128i StretchBlock(__m128i pixels, __m128i low, __m128i top, __m128i bias, const Divider16& range) {
  const __m128i zero = _mm_setzero_si128();
  // Below low: k = 0, which stretches to 0 as the clamp makes of a negative level. Above high, k
  // is held at top = range + 1 (at most 255), which already stretches to 256 or more, so that the
  // quotient stays below 32768 for the signed pack.
  const __m128i k = _mm_min_epu8(_mm_subs_epu8(pixels, low), top);
  // k into the high byte of each 16-bit lane is 256 k.
  const __m128i lo = range.Divide(_mm_subs_epu16(_mm_unpacklo_epi8(zero, k), bias));
  const __m128i hi = range.Divide(_mm_subs_epu16(_mm_unpackhi_epi8(zero, k), bias));
  // Levels above 255 saturate to 255, as the clamp does.
  return _mm_packus_epi16(lo, hi);
}

// Which lanes of each 16-pixel block of the patch (taken as one row of 361) have both neighbours,
// the one to the right in the same row and the one above. The last block is moved back to end
// inside the patch; its lanes counted by the block before are off.
constexpr int32_t kEdgePixels = (kSide - 1) * kSide;
constexpr int32_t kEdgeBlocks = (kEdgePixels + kBlock - 1) / kBlock;

constexpr int32_t EdgeBlockStart(int32_t b) { return std::min(b * kBlock, kEdgePixels - kBlock); }

struct EdgeLanes {
  uint8_t mask[kEdgeBlocks][kBlock];
};

constexpr EdgeLanes MakeEdgeLanes() {
  EdgeLanes lanes{};
  for (int32_t b = 0; b < kEdgeBlocks; ++b)
    for (int32_t j = 0; j < kBlock; ++j) {
      const int32_t i = EdgeBlockStart(b) + j;
      const bool counted = i >= b * kBlock && i % kSide != kSide - 1;
      lanes.mask[b][j] = counted ? 0xff : 0;
    }
  return lanes;
}

constexpr EdgeLanes kEdgeLanes = MakeEdgeLanes();

#else

EndCounts CountEnds(const uint8_t* row, int32_t low, int32_t high) {
  EndCounts counts{0, 0};
  for (int32_t c = 0; c < kSide; ++c) {
    counts.atOrBelowLow += row[c] <= low;
    counts.atOrAboveHigh += row[c] >= high;
  }
  return counts;
}

#endif

}  // namespace

void SlidingWindow::StartColumn(int32_t x) {
  m_x = x;
  m_y = 0;
  std::fill(std::begin(m_histogram), std::end(m_histogram), 0);
  for (int32_t r = 0; r < kSide; ++r) {
    const uint8_t* row = m_image.Row(static_cast<uint32_t>(r)) + m_x;
    for (int32_t c = 0; c < kSide; ++c) ++m_histogram[row[c]];
  }
  // From outside the levels, where no pixel lies beyond, the first walks find the ends.
  m_low = -1;
  m_high = kLevels;
  m_atOrBelowLow = 0;
  m_atOrAboveHigh = 0;
  SettleEnds();
}

void SlidingWindow::StepUp() {
  MoveRow(m_y, -1);
  MoveRow(m_y + kSide, 1);
  ++m_y;
  SettleEnds();
}

int32_t SlidingWindow::Contrast() const {
  const int32_t range = m_high - m_low;
  return range == 0 ? 1 : range + 1;
}

void SlidingWindow::StretchInto(FacePatch& patch) const {
  StretchWindow(m_image.Row(static_cast<uint32_t>(m_y)) + m_x, m_image.width(), m_low, m_high - m_low, patch);
}

void SlidingWindow::MoveRow(int32_t r, int32_t delta) {
  const uint8_t* row = m_image.Row(static_cast<uint32_t>(r)) + m_x;
  for (int32_t c = 0; c < kSide; ++c) m_histogram[row[c]] += delta;
  const EndCounts counts = CountEnds(row, m_low, m_high);
  m_atOrBelowLow += delta * counts.atOrBelowLow;
  m_atOrAboveHigh += delta * counts.atOrAboveHigh;
}

// GrayImage::Stretch's low is the first level with at least kClip pixels at or below it (its high
// the mirror image). The counts are never negative, so from the previous low, with its count kept
// current, walking up while too few pixels are covered and down while the level below still covers
// enough ends on that same first level.
void SlidingWindow::SettleEnds() {
  constexpr int32_t kClip = static_cast<int32_t>(FacePatch::kPixels * GrayImage::kStretchClip);
  static_assert(kClip > 0, "the walks down stop at levels 0 and 255 only when kClip > 0");
  while (m_atOrBelowLow < kClip) m_atOrBelowLow += m_histogram[++m_low];
  while (m_atOrBelowLow - m_histogram[m_low] >= kClip) m_atOrBelowLow -= m_histogram[m_low--];
  while (m_atOrAboveHigh < kClip) m_atOrAboveHigh += m_histogram[--m_high];
  while (m_atOrAboveHigh - m_histogram[m_high] >= kClip) m_atOrAboveHigh -= m_histogram[m_high++];
}

// (int)(256.0 / range * k) is floor(256 k / range) except where 256 k / range is whole and the
// rounded product falls just below it. That happens for some ranges (49, 98, 103, 107, ...) at
// every such k whose level is below 256 and for the others at none, so taking 1 off 256 k for those
// ranges gives the same levels everywhere; the test checks every range and k.
void StretchWindow(const uint8_t* window, size_t stride, int32_t low, int32_t range, FacePatch& patch) {
  const double factor = GrayImage::kStretchSpan / range;
#if defined(__SSE2__)
  const __m128i bias = _mm_set1_epi16(static_cast<int32_t>(factor * range) < kLevels ? 1 : 0);
  const __m128i lowLanes = _mm_set1_epi8(static_cast<char>(low));
  const __m128i top = _mm_set1_epi8(static_cast<char>(std::min(range + 1, 255)));
  const Divider16 divider(static_cast<uint32_t>(range));
  const auto source = [&](int32_t r) { return window + static_cast<size_t>(r) * stride; };
  const auto target = [&](int32_t r) { return patch.Row(static_cast<uint32_t>(r)); };
  for (int32_t r = 0; r < kSide; ++r) Store(target(r), StretchBlock(Load(source(r)), lowLanes, top, bias, divider));
  // The last 8 pixels of a row (11...18; some already done) share a block with the next row's.
  constexpr int32_t kEnd = kSide - 8;
  for (int32_t r = 0; r < kSide; r += 2) {
    const int32_t next = std::min(r + 1, kSide - 1);
    const __m128i ends = _mm_unpacklo_epi64(LoadLow(source(r) + kEnd), LoadLow(source(next) + kEnd));
    const __m128i stretched = StretchBlock(ends, lowLanes, top, bias, divider);
    StoreLow(target(r) + kEnd, stretched);
    StoreLow(target(next) + kEnd, _mm_unpackhi_epi64(stretched, stretched));
  }
#else
  for (int32_t r = 0; r < kSide; ++r) {
    const uint8_t* src = window + static_cast<size_t>(r) * stride;
    uint8_t* dst = patch.Row(static_cast<uint32_t>(r));
    for (int32_t c = 0; c < kSide; ++c) {
      const int32_t v = static_cast<int32_t>(factor * (src[c] - low));
      dst[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
  }
#endif
}

// The sum only grows, so stopping once it exceeds the limit decides as the whole sum would.
bool EdgeEnergyExceeds(const FacePatch& patch, uint32_t limit) {
#if defined(__SSE2__)
  const uint8_t* pixels = patch.data();
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero;
  for (int32_t b = 0; b < kEdgeBlocks; ++b) {
    const uint8_t* p = pixels + EdgeBlockStart(b);
    const __m128i here = Load(p);
    const __m128i larger = _mm_max_epu8(AbsDiff(here, Load(p + kSide)), AbsDiff(here, Load(p + 1)));
    const __m128i counted = _mm_and_si128(larger, Load(kEdgeLanes.mask[b]));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(counted, zero));
    const uint32_t sum = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8))));
    if (sum > limit) return true;
  }
  return false;
#else
  uint32_t sum = 0;
  for (int32_t r = 0; r + 1 < kSide; ++r) {
    const uint8_t* row = patch.Row(static_cast<uint32_t>(r));
    const uint8_t* above = patch.Row(static_cast<uint32_t>(r + 1));
    for (int32_t c = 0; c + 1 < kSide; ++c) {
      const int32_t vertical = std::abs(row[c] - above[c]);
      const int32_t horizontal = std::abs(row[c] - row[c + 1]);
      sum += static_cast<uint32_t>(std::max(vertical, horizontal));
    }
    if (sum > limit) return true;
  }
  return false;
#endif
}

}  // namespace orvane
