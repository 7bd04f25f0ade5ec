/*
 * Supplies a compensated dot product and a scaled subtraction on columns split into hi and lo
 * arrays, each once in scalar code and once in AVX2. Both dot products keep four running sums with
 * four error sums and finish in CombineLanes, so the scalar lanes mirror the vector lanes step by
 * step. A step changed in one form has to change in the other, or their results stop matching bit
 * for bit. The choice between the two tables is made on the first request and then kept.
 */
#include "core/stats/PreciseKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TESSALY_PRECISE_AVX2 1
#endif

namespace tessaly {

namespace {

// The four lanes' sums s + c, each made a double-double, added in a fixed order.
DD CombineLanes(const double* s, const double* c) {
  // Floating-point addition is not associative, so the grouping (0 + 1) + (2 + 3) is part of the
  // result.
  const DD lane0 = TwoSum(s[0], c[0]), lane1 = TwoSum(s[1], c[1]);
  const DD lane2 = TwoSum(s[2], c[2]), lane3 = TwoSum(s[3], c[3]);
  return (lane0 + lane1) + (lane2 + lane3);
}

// Each product exactly as prod + err (the lo parts' cross products folded into err), the
// products summed with error-free additions whose errors collect in c.
DD DotPortable(const double* aHi, const double* aLo, const double* bHi, const double* bLo,
               int rows) {
  double s[4] = {0.0, 0.0, 0.0, 0.0};
  double c[4] = {0.0, 0.0, 0.0, 0.0};
  // Lane l takes elements l, l + 4, l + 8 and so on. A count that is not a multiple of 4 would
  // read past the end: 5 rows would reach index 7.
  for (int i = 0; i < rows; i += 4)
    for (int l = 0; l < 4; ++l) {
      const double x = aHi[i + l], y = bHi[i + l];
      const double prod = x * y;
      // fma rounds once, so this is the rounding error of prod. The next two steps add the hi-lo
      // cross products; aLo * bLo is left out as too small to matter.
      double err = std::fma(x, y, -prod);
      err = std::fma(x, bLo[i + l], err);
      err = std::fma(aLo[i + l], y, err);
      // A two-sum that works whichever operand is larger. With s = 2^53 and prod = 1, t stays
      // 2^53, z is 0 and e recovers the lost 1. Algebraic simplification by fast-math options
      // would turn e into 0.
      const double t = s[l] + prod;
      const double z = t - s[l];
      const double e = (s[l] - (t - z)) + (prod - z);
      s[l] = t;
      c[l] = c[l] + (e + err);
    }
  return CombineLanes(s, c);
}

// a - g * v with the product exact but for g.lo * v.lo, then renormalised.
void SubtractScaledPortable(double* aHi, double* aLo, const double* vHi, const double* vLo, DD g,
                            int rows) {
  for (int i = 0; i < rows; ++i) {
    const double vh = vHi[i];
    const double p = g.hi * vh;
    double pe = std::fma(g.hi, vh, -p);
    pe = std::fma(g.hi, vLo[i], pe);
    pe = std::fma(g.lo, vh, pe);
    const double a = aHi[i];
    // The same two-sum, applied to a and -p, so e holds what rounding s dropped.
    const double s = a - p;
    const double bb = s - a;
    double e = (a - (s - bb)) + (-p - bb);
    e = e + (aLo[i] - pe);
    const double hi = s + e;
    // hi takes the rounded sum and lo the remainder: s = 1 and e = 2^-60 give hi = 1 and lo =
    // 2^-60.
    aLo[i] = e - (hi - s);
    aHi[i] = hi;
  }
}

#ifdef TESSALY_PRECISE_AVX2

// The target attribute enables these instructions for this function alone, so it must be reached
// only after the processor check in Avx2PreciseKernels.
__attribute__((target("avx2,fma"))) DD DotAvx2(const double* aHi, const double* aLo,
                                               const double* bHi, const double* bLo, int rows) {
  __m256d s = _mm256_setzero_pd();
  __m256d c = _mm256_setzero_pd();
  for (int i = 0; i < rows; i += 4) {
    const __m256d x = _mm256_loadu_pd(aHi + i);
    const __m256d y = _mm256_loadu_pd(bHi + i);
    const __m256d prod = _mm256_mul_pd(x, y);
    __m256d err = _mm256_fmsub_pd(x, y, prod);
    err = _mm256_fmadd_pd(x, _mm256_loadu_pd(bLo + i), err);
    err = _mm256_fmadd_pd(_mm256_loadu_pd(aLo + i), y, err);
    const __m256d t = _mm256_add_pd(s, prod);
    const __m256d z = _mm256_sub_pd(t, s);
    const __m256d e = _mm256_add_pd(_mm256_sub_pd(s, _mm256_sub_pd(t, z)), _mm256_sub_pd(prod, z));
    s = t;
    c = _mm256_add_pd(c, _mm256_add_pd(e, err));
  }
  // The aligned store faults on an address that is not a multiple of 32.
  alignas(32) double sl[4], cl[4];
  _mm256_store_pd(sl, s);
  _mm256_store_pd(cl, c);
  return CombineLanes(sl, cl);
}

__attribute__((target("avx2,fma"))) void
SubtractScaledAvx2(double* aHi, double* aLo, const double* vHi, const double* vLo, DD g, int rows) {
  const __m256d gh = _mm256_set1_pd(g.hi);
  const __m256d gl = _mm256_set1_pd(g.lo);
  // Xor with -0.0 flips only the sign bit, which equals the scalar -p even for zero; 0 - p would
  // give +0 where -p gives -0.
  const __m256d sign = _mm256_set1_pd(-0.0);
  for (int i = 0; i < rows; i += 4) {
    const __m256d vh = _mm256_loadu_pd(vHi + i);
    const __m256d p = _mm256_mul_pd(gh, vh);
    __m256d pe = _mm256_fmsub_pd(gh, vh, p);
    pe = _mm256_fmadd_pd(gh, _mm256_loadu_pd(vLo + i), pe);
    pe = _mm256_fmadd_pd(gl, vh, pe);
    const __m256d a = _mm256_loadu_pd(aHi + i);
    const __m256d s = _mm256_sub_pd(a, p);
    const __m256d bb = _mm256_sub_pd(s, a);
    __m256d e = _mm256_add_pd(_mm256_sub_pd(a, _mm256_sub_pd(s, bb)),
                              _mm256_sub_pd(_mm256_xor_pd(p, sign), bb));
    e = _mm256_add_pd(e, _mm256_sub_pd(_mm256_loadu_pd(aLo + i), pe));
    const __m256d hi = _mm256_add_pd(s, e);
    _mm256_storeu_pd(aLo + i, _mm256_sub_pd(e, _mm256_sub_pd(hi, s)));
    _mm256_storeu_pd(aHi + i, hi);
  }
}

#endif

} // namespace

const PreciseKernels& PortablePreciseKernels() {
  static const PreciseKernels kernels{DotPortable, SubtractScaledPortable};
  return kernels;
}

const PreciseKernels* Avx2PreciseKernels() {
#ifdef TESSALY_PRECISE_AVX2
  static const PreciseKernels kernels{DotAvx2, SubtractScaledAvx2};
  // Both features are tested because the kernels use both. The test runs once, and the returned
  // pointer refers to a static table.
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available ? &kernels : nullptr;
#else
  return nullptr;
#endif
}

const PreciseKernels& ActivePreciseKernels() {
  // Both arms are lvalues, so the reference binds to a static table and not to a temporary copy.
  static const PreciseKernels& kernels =
      Avx2PreciseKernels() ? *Avx2PreciseKernels() : PortablePreciseKernels();
  return kernels;
}

} // namespace tessaly
