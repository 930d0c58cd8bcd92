#include "facedetect/gray_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/dib_image.h"

namespace orvane {

GrayImage::~GrayImage() = default;

bool GrayImage::IsEmpty() const { return m_data == nullptr; }

HRESULT GrayImage::Create(uint32_t width, uint32_t height) {
  if (m_data != nullptr && m_width == width && m_height == height) return S_FALSE;
  const uint64_t size = uint64_t{width} * height;
  if (size > (uint64_t{1} << 32)) return E_OUTOFMEMORY;
  PixelBlock block = AllocatePixels(static_cast<size_t>(size));
  if (!block) return E_OUTOFMEMORY;
  m_owned = std::move(block);
  m_data = m_owned.get();
  m_width = width;
  m_height = height;
  return S_OK;
}

HRESULT GrayImage::FromDib(const DibImage& dib) {
  const int32_t depth = dib.BitsPerPixel();
  if (depth != kTrueColorBits && depth != 8) return E_BADDEPTH;
  const HRESULT created = Create(static_cast<uint32_t>(dib.Width()), static_cast<uint32_t>(dib.Height()));
  if (created < 0) return created;
  uint8_t greyOfIndex[256];
  if (depth == 8) {
    RgbQuad table[256];
    dib.GetColorTable(0, 256, table);
    for (int i = 0; i < 256; ++i)
      greyOfIndex[i] = static_cast<uint8_t>((table[i].blue + table[i].green + 2 * table[i].red) >> 2);
  }
  const uint8_t* src = dib.Bits();
  for (uint32_t r = m_height; r-- > 0; src += dib.Pitch()) {
    uint8_t* dst = Row(r);
    if (depth == kTrueColorBits) {
      for (uint32_t c = 0; c < m_width; ++c)
        dst[c] = static_cast<uint8_t>((src[3 * c] + src[3 * c + 1] + 2 * src[3 * c + 2]) >> 2);
    } else {
      for (uint32_t c = 0; c < m_width; ++c) dst[c] = greyOfIndex[src[c]];
    }
  }
  return S_OK;
}

void GrayImage::CopyFrom(const GrayImage& source, uint32_t x, uint32_t y) {
  // A window reaching past the source would read outside its buffer.
  if (uint64_t{x} + m_width > source.m_width || uint64_t{y} + m_height > source.m_height) return;
  for (uint32_t r = 0; r < m_height; ++r) std::memcpy(Row(r), source.Row(y + r) + x, m_width);
}

BitmapHandle GrayImage::ToDib() const {
  if (m_width == 0 || m_height == 0 || m_width > INT32_MAX || m_height > INT32_MAX) return nullptr;
  DibImage dib;
  if (!dib.Create(static_cast<int32_t>(m_width), static_cast<int32_t>(m_height), kTrueColorBits)) return nullptr;
  uint8_t* dst = dib.Bits();
  for (uint32_t r = m_height; r-- > 0; dst += dib.Pitch()) {
    const uint8_t* src = Row(r);
    for (uint32_t c = 0; c < m_width; ++c) dst[3 * c] = dst[3 * c + 1] = dst[3 * c + 2] = src[c];
  }
  return dib.Detach();
}

namespace {

// Weights of kMinWeight or less are rounding noise and left out of resampling and turning.
constexpr double kMinWeight = 0.001;

// The rows (or columns) one destination pixel covers: a partial first one, whole ones, a partial
// last one. Partial weights of kMinWeight or less are left out.
struct Footprint {
  int32_t first;  // index of the first covered row or column
  double firstWeight;
  int32_t whole;  // whole rows or columns after the first
  double lastWeight;
};

Footprint FootprintOf(double position, double step) {
  Footprint f;
  f.first = static_cast<int32_t>(position);
  f.firstWeight = 1.0 - (position - f.first);
  const double rest = step - f.firstWeight;
  f.whole = static_cast<int32_t>(rest);
  f.lastWeight = rest - f.whole;
  return f;
}

// Weight of entry k (0 = first, whole + 1 = last) of a footprint; 0 when it is skipped.
inline double WeightAt(const Footprint& f, int32_t k) {
  if (k == 0) return f.firstWeight > kMinWeight ? f.firstWeight : 0.0;
  if (k <= f.whole) return 1.0;
  return f.lastWeight > kMinWeight ? f.lastWeight : 0.0;
}

}  // namespace

void GrayImage::ResampleFrom(const GrayImage& source, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (m_width == 0 || m_height == 0) return;
  const double sx = static_cast<double>(w) / m_width;
  const double sy = static_cast<double>(h) / m_height;
  const double area = (static_cast<double>(w) * h) / (static_cast<double>(m_width) * m_height);
  const double scale = 1.0 / area;
  const int32_t srcW = static_cast<int32_t>(source.m_width);
  const int32_t srcH = static_cast<int32_t>(source.m_height);

  // The columns each destination column covers are the same on every row: listed once, with their
  // weights, leaving out what a weight of 0 or a column outside the source would skip.
  struct Tap {
    int32_t column;
    double weight;
  };
  std::vector<Tap> taps;
  std::vector<uint32_t> tapsEnd(m_width);
  double srcX = x;
  for (uint32_t j = 0; j < m_width; ++j, srcX += sx) {
    const Footprint fx = FootprintOf(srcX, sx);
    for (int32_t kx = 0; kx <= fx.whole + 1; ++kx) {
      const double wx = WeightAt(fx, kx);
      const int32_t col = fx.first + kx;
      if (wx == 0.0 || col < 0 || col >= srcW) continue;
      taps.push_back({col, wx});
    }
    tapsEnd[j] = static_cast<uint32_t>(taps.size());
  }

  // Each destination pixel adds its terms in the same order as ever (rows of its footprint, then
  // columns), so the sums are bit for bit the same; running the pixels of a row side by side, one
  // source row at a time, lets their independent sums overlap in the processor.
  std::vector<double> sums(m_width);
  double srcY = y;
  for (uint32_t i = 0; i < m_height; ++i, srcY += sy) {
    const Footprint fy = FootprintOf(srcY, sy);
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int32_t ky = 0; ky <= fy.whole + 1; ++ky) {
      const double wy = WeightAt(fy, ky);
      const int32_t row = fy.first + ky;
      // Rows outside the source add nothing (their weight is at most rounding noise).
      if (wy == 0.0 || row < 0 || row >= srcH) continue;
      const uint8_t* line = source.Row(static_cast<uint32_t>(row));
      uint32_t t = 0;
      for (uint32_t j = 0; j < m_width; ++j) {
        double sum = sums[j];
        for (; t < tapsEnd[j]; ++t) sum += wy * taps[t].weight * line[taps[t].column];
        sums[j] = sum;
      }
    }
    uint8_t* dst = Row(i);
    for (uint32_t j = 0; j < m_width; ++j) dst[j] = static_cast<uint8_t>(static_cast<int64_t>(sums[j] * scale));
  }
}

namespace {

// A 2-D affine map in single precision: p' = (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).
// Each operation is prepended, i.e. applied to points before the map built so far.
struct AffineMatrix {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  void PrependTranslate(float tx, float ty) {
    dx += tx * m11 + ty * m21;
    dy += tx * m12 + ty * m22;
  }
  void PrependRotate(float degrees) {
    constexpr float kPi = 3.14159265358979323846f;
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float n11 = c * m11 + s * m21, n12 = c * m12 + s * m22;
    const float n21 = -s * m11 + c * m21, n22 = -s * m12 + c * m22;
    m11 = n11; m12 = n12; m21 = n21; m22 = n22;
  }
  void Map(float x, float y, float& u, float& v) const {
    u = x * m11 + y * m21 + dx;
    v = x * m12 + y * m22 + dy;
  }
};

}  // namespace

void GrayImage::RotateInto(GrayImage& target, float angle) const {
  const uint32_t width = target.m_width;
  const uint32_t height = target.m_height;
  // Reading this image with the target's geometry needs the same size.
  if (width != m_width || height != m_height || m_data == nullptr || target.m_data == nullptr) return;
  const float cx = static_cast<float>(width / 2);
  const float cy = static_cast<float>(height / 2);
  AffineMatrix map;
  map.PrependTranslate(cx, cy);
  map.PrependRotate(-angle);
  map.PrependTranslate(-cx, -cy);
  const float maxU = static_cast<float>(width) - 1.0f;
  const float maxV = static_cast<float>(height) - 1.0f;
  for (uint32_t i = 0; i < height; ++i) {
    uint8_t* dst = target.Row(i);
    for (uint32_t j = 0; j < width; ++j) {
      float u, v;
      map.Map(static_cast<float>(j), static_cast<float>(i), u, v);
      if (!(u > 0.0f && u < maxU && v > 0.0f && v < maxV)) {
        dst[j] = 0;
        continue;
      }
      const int32_t iu = static_cast<int32_t>(u);
      const int32_t iv = static_cast<int32_t>(v);
      const double fu = static_cast<double>(u) - iu;
      const double fv = static_cast<double>(v) - iv;
      const double wu[2] = {1.0 - fu, fu};
      const double wv[2] = {1.0 - fv, fv};
      double sum = 0.0;
      for (int a = 0; a < 2; ++a) {
        if (wv[a] <= kMinWeight) continue;
        const uint8_t* line = Row(static_cast<uint32_t>(iv + a));
        for (int b = 0; b < 2; ++b) {
          if (wu[b] <= kMinWeight) continue;
          sum += wv[a] * wu[b] * line[iu + b];
        }
      }
      dst[j] = static_cast<uint8_t>(static_cast<int64_t>(sum));
    }
  }
}

int32_t GrayImage::Stretch() {
  const uint64_t n = uint64_t{m_width} * m_height;
  uint64_t histogram[256] = {};
  for (uint64_t i = 0; i < n; ++i) ++histogram[m_data[i]];
  const uint64_t clip = static_cast<uint64_t>(static_cast<double>(n) * kStretchClip);
  int32_t low = -1;
  for (uint64_t counted = 0; counted < clip;) counted += histogram[++low];
  int32_t high = 256;
  for (uint64_t counted = 0; counted < clip;) counted += histogram[--high];
  const int32_t range = high - low;
  if (range == 0) return 1;
  const double factor = kStretchSpan / range;
  for (uint64_t i = 0; i < n; ++i) {
    const int32_t v = static_cast<int32_t>(factor * (m_data[i] - low));
    m_data[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
  }
  return range + 1;
}

}  // namespace orvane
