#include "voice/fft.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// The twiddles of every stage of an n-point transform: the stage of half size
// h keeps its h factors from index h - 1. Each from cos/sin directly rather
// than by recurrence: no drift.
struct Twiddles {
  size_t n = 0;
  std::vector<double> re, im;
};

const Twiddles& TwiddlesFor(size_t n) {
  // One table per thread, kept for the next transform of the same size (a
  // recording's frames all have one).
  thread_local Twiddles table;
  if (table.n != n) {
    table.n = n;
    table.re.assign(n, 0.0);
    table.im.assign(n, 0.0);
    for (size_t len = 2; len <= n; len <<= 1) {
      const size_t half = len / 2;
      const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
      for (size_t k = 0; k < half; ++k) {
        table.re[half - 1 + k] = std::cos(angle * static_cast<double>(k));
        table.im[half - 1 + k] = std::sin(angle * static_cast<double>(k));
      }
    }
  }
  return table;
}

}  // namespace

bool ForwardFft(double* re, double* im, size_t n) {
  if (n == 0 || (n & (n - 1)) != 0) return false;
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }
  const Twiddles& twiddles = TwiddlesFor(n);
  for (size_t len = 2; len <= n; len <<= 1) {
    const size_t half = len / 2;
    for (size_t k = 0; k < half; ++k) {
      const double wr = twiddles.re[half - 1 + k];
      const double wi = twiddles.im[half - 1 + k];
      for (size_t i = k; i < n; i += len) {
        size_t j = i + half;
        double tr = re[j] * wr - im[j] * wi;
        double ti = re[j] * wi + im[j] * wr;
        re[j] = re[i] - tr;
        im[j] = im[i] - ti;
        re[i] += tr;
        im[i] += ti;
      }
    }
  }
  return true;
}

}  // namespace orvane
