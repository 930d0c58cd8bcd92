#include "voice/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace orvane {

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
  for (size_t len = 2; len <= n; len <<= 1) {
    size_t half = len / 2;
    double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    for (size_t k = 0; k < half; ++k) {
      // Twiddles from cos/sin directly rather than by recurrence: no drift.
      double wr = std::cos(angle * static_cast<double>(k));
      double wi = std::sin(angle * static_cast<double>(k));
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
