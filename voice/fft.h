// In-place complex discrete Fourier transform, X_k = sum x_m e^(-2 pi i k m / N),
// no scaling, for N a power of two (iterative radix 2).
#pragma once

#include <cstddef>

namespace orvane {

// False (arrays untouched) when n is not a power of two.
bool ForwardFft(double* re, double* im, size_t n);

}  // namespace orvane
