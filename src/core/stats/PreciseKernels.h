#pragma once
// The inner loops of the precise fit: dot products and scaled subtractions of double-double
// columns held as separate hi and lo arrays. An AVX2 version runs where the processor has
// AVX2 and FMA; it performs the same operations in the same order as the portable one, so
// both give the same bits.
#include "core/stats/DoubleDouble.h"

namespace tessaly {

struct PreciseKernels {
  // The sum of a[i] * b[i] over `rows` elements (a multiple of 4), accumulated in four
  // interleaved lanes with compensation.
  DD (*dot)(const double* aHi, const double* aLo, const double* bHi, const double* bLo, int rows);
  // a[i] -= g * v[i] over `rows` elements (a multiple of 4).
  void (*subtractScaled)(double* aHi, double* aLo, const double* vHi, const double* vLo, DD g,
                         int rows);
};

// The kernels the precise fit uses: the fastest this processor runs.
const PreciseKernels& ActivePreciseKernels();
// The portable kernels, and the AVX2 ones (nullptr where the processor lacks AVX2 or FMA).
const PreciseKernels& PortablePreciseKernels();
const PreciseKernels* Avx2PreciseKernels();

} // namespace tessaly
