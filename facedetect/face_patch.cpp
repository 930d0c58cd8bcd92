#include "facedetect/face_patch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "facedetect/ring_sectors.h"

namespace orvane {

namespace {
// Keeps the mean square of the weighted differences in the range of the match score.
constexpr double kMeanSquareScale = 20000.0;

// kRingSectorTable turned around: the pixels of each sector, sector after sector, so that a sector
// is summed without a test per pixel or a running sum kept in memory.
struct SectorPixels {
  uint16_t start[FacePatch::kSectors + 1];
  uint16_t pixel[FacePatch::kPixels];
};

SectorPixels ListSectorPixels() {
  SectorPixels list{};
  uint16_t n = 0;
  for (int k = 0; k < FacePatch::kSectors; ++k) {
    list.start[k] = n;
    for (uint16_t i = 0; i < FacePatch::kPixels; ++i)
      if (kRingSectorTable[i] == k) list.pixel[n++] = i;
  }
  list.start[FacePatch::kSectors] = n;
  return list;
}

#if defined(__SSE2__)
// Sum of the four 32-bit lanes.
int64_t LaneSum(__m128i v) {
  v = _mm_add_epi32(v, _mm_srli_si128(v, 8));
  return _mm_cvtsi128_si32(_mm_add_epi32(v, _mm_srli_si128(v, 4)));
}

// Compare's two sums, 16 pixels at a time. With |d| = |t - w| m below 65536, d and the high and
// low bytes of |d| multiply exactly in 16-bit lanes, and every partial sum of the 361 pixels stays
// below 2^31: d^2 = 65536 h^2 + 512 h l + l^2 for |d| = 256 h + l.
void CompareSums(const uint8_t* t, const uint8_t* w, const uint8_t* m, int64_t* sum, int64_t* sumSquares) {
  const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i zero = _mm_setzero_si128();
  const __m128i lowBytes = _mm_set1_epi16(0xff);
  __m128i d = zero, hh = zero, hl = zero, ll = zero;
  const auto add = [&](__m128i t16, __m128i w16, __m128i m16, __m128i a16) {
    d = _mm_add_epi32(d, _mm_madd_epi16(_mm_sub_epi16(t16, w16), m16));
    const __m128i absolute = _mm_mullo_epi16(a16, m16);
    const __m128i h = _mm_srli_epi16(absolute, 8);
    const __m128i l = _mm_and_si128(absolute, lowBytes);
    hh = _mm_add_epi32(hh, _mm_madd_epi16(h, h));
    hl = _mm_add_epi32(hl, _mm_madd_epi16(h, l));
    ll = _mm_add_epi32(ll, _mm_madd_epi16(l, l));
  };
  constexpr uint32_t kBlock = 16;
  // The last block ends at the last pixel; a zero weight drops its lanes counted before.
  const __m128i tailLanes = _mm_slli_si128(_mm_cmpeq_epi8(zero, zero), kBlock - FacePatch::kPixels % kBlock);
  for (uint32_t start = 0; start < FacePatch::kPixels; start += kBlock) {
    const bool last = start + kBlock > FacePatch::kPixels;
    const uint32_t i = last ? FacePatch::kPixels - kBlock : start;
    const __m128i tb = load(t + i);
    const __m128i wb = load(w + i);
    const __m128i mb = last ? _mm_and_si128(load(m + i), tailLanes) : load(m + i);
    const __m128i ab = _mm_or_si128(_mm_subs_epu8(tb, wb), _mm_subs_epu8(wb, tb));
    add(_mm_unpacklo_epi8(tb, zero), _mm_unpacklo_epi8(wb, zero), _mm_unpacklo_epi8(mb, zero),
        _mm_unpacklo_epi8(ab, zero));
    add(_mm_unpackhi_epi8(tb, zero), _mm_unpackhi_epi8(wb, zero), _mm_unpackhi_epi8(mb, zero),
        _mm_unpackhi_epi8(ab, zero));
  }
  *sum = LaneSum(d);
  *sumSquares = 65536 * LaneSum(hh) + 512 * LaneSum(hl) + LaneSum(ll);
}
#endif
}  // namespace

FacePatch::FacePatch() : GrayImage(kSide, kSide, m_pixels) {}

FacePatch::FacePatch(const FacePatch& other) : FacePatch() {
  std::memcpy(m_pixels, other.m_pixels, kPixels);
}

FacePatch& FacePatch::operator=(const FacePatch& other) {
  std::memcpy(m_pixels, other.m_pixels, kPixels);
  return *this;
}

HRESULT FacePatch::Create(uint32_t width, uint32_t height) {
  return width == kSide && height == kSide ? S_FALSE : E_INVALIDARG;
}

void FacePatch::RingProfile(int32_t profile[kSectors]) const {
  static const SectorPixels list = ListSectorPixels();
  for (int k = 0; k < kSectors; ++k) {
    int32_t sum = 0;
    for (uint16_t j = list.start[k]; j < list.start[k + 1]; ++j) sum += m_pixels[list.pixel[j]];
    profile[k] = sum;
  }
}

void FacePatch::Compare(const FacePatch& window, const FacePatch& mask, double* mean,
                        double* meanSquare) const {
  int64_t sum = 0;
  int64_t sumSquares = 0;
#if defined(__SSE2__)
  CompareSums(m_pixels, window.m_pixels, mask.m_pixels, &sum, &sumSquares);
#else
  for (uint32_t i = 0; i < kPixels; ++i) {
    const int64_t d = (int64_t{m_pixels[i]} - window.m_pixels[i]) * mask.m_pixels[i];
    sum += d;
    sumSquares += d * d;
  }
#endif
  if (mean != nullptr) *mean = static_cast<double>(sum) / kPixels;
  if (meanSquare != nullptr) *meanSquare = static_cast<double>(sumSquares) / (kPixels * kMeanSquareScale);
}

}  // namespace orvane
