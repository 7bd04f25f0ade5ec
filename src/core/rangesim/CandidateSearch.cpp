#include "core/rangesim/CandidateSearch.h"

#include "core/toolkit/Random.h"

#include <atomic>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

constexpr int kBlock = kSearchBlock;
static_assert(2 * kBlock < GeneratorJumps::kCount, "a block's jumps are all at hand");
constexpr const GeneratorJumps& kJumps = kGeneratorJumps;

// The states of attempt j of a block: its x draw and its y draw, after which the attempt ends.
inline std::uint32_t XState(std::uint32_t s, int j) {
  return kJumps.a[2 * j + 1] * s + kJumps.c[2 * j + 1];
}
inline std::uint32_t YState(std::uint32_t s, int j) {
  return kJumps.a[2 * j + 2] * s + kJumps.c[2 * j + 2];
}
inline std::uint32_t Below(std::uint32_t state, std::uint32_t n) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * n) >> 32);
}

// The two bits of a block's attempts one at a time: bit j of `free` and of `near`.
struct PortableBlock {
  const SearchArea& area;
  explicit PortableBlock(const SearchArea& a) : area(a) {}
  void operator()(std::uint32_t s, std::uint32_t& free, std::uint32_t& near) const {
    const std::uint32_t* const bits = area.bits;
    free = near = 0;
    for (int j = 0; j < kBlock; ++j) {
      const std::uint32_t x = Below(XState(s, j), area.cols);
      const std::uint32_t y = Below(YState(s, j), area.rows);
      const std::uint32_t p = x * area.stride + y + area.offset;
      const std::uint32_t v = bits[p >> 4] >> ((p & 15) * 2);
      free |= (v & 1) << j;
      near |= ((v >> 1) & 1) << j;
    }
  }
};

// The search loop, for either way of looking up a block.
template <typename Block>
[[gnu::always_inline]] inline void FindLoop(const Block& block, const SearchArea& area,
                                            TouchingSearch& search, std::int64_t blocks,
                                            int wanted) {
  // Everything in locals: the stores into the map could be the search's own fields for all
  // the compiler knows.
  std::uint32_t s = search.state;
  std::int64_t used = search.used, attempts = search.attempts;
  const std::int64_t lastBefore = search.limit - 1 - kBlock;
  TouchingSearch::Cell* const found = search.found;
  int count = search.foundCount;
  const std::size_t stride = area.stride;
  for (std::int64_t b = 0; b < blocks && used <= lastBefore; ++b) {
    std::uint32_t free = 0, near = 0;
    block(s, free, near);
    if (near == 0) [[likely]] {
      used += std::popcount(free);
      attempts += kBlock;
      s = kJumps.a[2 * kBlock] * s + kJumps.c[2 * kBlock];
      continue;
    }
    // The first attempt next to the range ends the serial search; the next one starts after
    // it, with the cell taken.
    const int j = std::countr_zero(near);
    used += std::popcount(free & ((std::uint32_t{2} << j) - 1));
    attempts += j + 1;
    const std::uint32_t x = Below(XState(s, j), area.cols);
    s = YState(s, j);
    const std::uint32_t y = Below(s, area.rows);
    TakeInSearchMap(area.bits, x * stride + y + area.offset, stride, area.queen);
    found[count++] = {static_cast<int>(x), static_cast<int>(y)};
    if (count == wanted)
      break;
  }
  search.state = s;
  search.used = used;
  search.attempts = attempts;
  search.foundCount = count;
}

void FindPortable(const SearchArea& area, TouchingSearch& search, std::int64_t blocks, int wanted) {
  FindLoop(PortableBlock(area), area, search, blocks, wanted);
}

#ifdef TESSALY_X86

// The jump constants by lane. Attempts 8g ... 8g + 7 of a block are worked out in two
// vectors of four attempts, each attempt a pair of lanes (its x state, its y state): the even
// attempts in one and the odd ones in the other, so that their indices interleave into
// attempt order.
struct LaneJumps {
  alignas(32) std::uint32_t a[2][2][8];
  alignas(32) std::uint32_t c[2][2][8];
};
constexpr LaneJumps MakeLaneJumps() {
  LaneJumps lanes{};
  for (int g = 0; g < 2; ++g)
    for (int odd = 0; odd < 2; ++odd)
      for (int i = 0; i < 4; ++i) {
        const int attempt = 8 * g + 2 * i + odd;
        lanes.a[g][odd][2 * i] = kJumps.a[2 * attempt + 1];
        lanes.c[g][odd][2 * i] = kJumps.c[2 * attempt + 1];
        lanes.a[g][odd][2 * i + 1] = kJumps.a[2 * attempt + 2];
        lanes.c[g][odd][2 * i + 1] = kJumps.c[2 * attempt + 2];
      }
  return lanes;
}
constexpr LaneJumps kLaneJumps = MakeLaneJumps();

struct Avx2Block {
  const std::uint32_t* bits;
  __m256i cols, rows, stride, offset;

  [[gnu::target("avx2")]] explicit Avx2Block(const SearchArea& area)
      : bits(area.bits), cols(_mm256_set1_epi64x(area.cols)), rows(_mm256_set1_epi64x(area.rows)),
        stride(_mm256_set1_epi64x(area.stride)), offset(_mm256_set1_epi64x(area.offset)) {}

  // The bordered indices of four attempts whose (x state, y state) pairs fill `v`, one in
  // the low half of each 64-bit lane.
  [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Indices(__m256i v) const {
    const __m256i x = _mm256_srli_epi64(_mm256_mul_epu32(v, cols), 32);
    const __m256i y = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), rows), 32);
    return _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epu32(x, stride), y), offset);
  }

  // The two bits of attempts 8g ... 8g + 7 as bits 0 ... 7 of `free` and `near`.
  [[gnu::target("avx2"), gnu::always_inline]] inline void
  Eight(__m256i s, int g, std::uint32_t& free, std::uint32_t& near) const {
    const __m256i* a = reinterpret_cast<const __m256i*>(kLaneJumps.a[g]);
    const __m256i* c = reinterpret_cast<const __m256i*>(kLaneJumps.c[g]);
    const __m256i even =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_load_si256(a), s), _mm256_load_si256(c));
    const __m256i odd =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_load_si256(a + 1), s), _mm256_load_si256(c + 1));
    const __m256i p = _mm256_blend_epi32(Indices(even), _mm256_slli_epi64(Indices(odd), 32), 0xAA);
    const __m256i word = _mm256_srli_epi32(p, 4);
    const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(15)), 1);
    const __m256i v = _mm256_srlv_epi32(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(bits), word, 4), shift);
    free = static_cast<std::uint32_t>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(v, 31))));
    near = static_cast<std::uint32_t>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(v, 30))));
  }

  [[gnu::target("avx2")]] inline void operator()(std::uint32_t s, std::uint32_t& free,
                                                 std::uint32_t& near) const {
    const __m256i sv = _mm256_set1_epi32(static_cast<int>(s));
    std::uint32_t free0 = 0, near0 = 0, free1 = 0, near1 = 0;
    Eight(sv, 0, free0, near0);
    Eight(sv, 1, free1, near1);
    free = free0 | (free1 << 8);
    near = near0 | (near1 << 8);
  }
};

[[gnu::target("avx2,popcnt,bmi")]] void FindAvx2(const SearchArea& area, TouchingSearch& search,
                                                 std::int64_t blocks, int wanted) {
  FindLoop(Avx2Block(area), area, search, blocks, wanted);
}

#endif

std::atomic<CandidateSearch> preferredSearch{CandidateSearch::Best};

} // namespace

void SetPreferredCandidateSearch(CandidateSearch how) { preferredSearch = how; }
CandidateSearch PreferredCandidateSearch() { return preferredSearch; }

bool Avx2Available() {
#ifdef TESSALY_X86
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

CandidateSearch ResolveCandidateSearch(CandidateSearch wanted) {
  if (wanted == CandidateSearch::Best || wanted == CandidateSearch::Avx2)
    return Avx2Available() ? CandidateSearch::Avx2 : CandidateSearch::Blocks;
  return wanted;
}

void FindTouchingCells(CandidateSearch how, const SearchArea& area, TouchingSearch& search,
                       std::int64_t blocks, int wanted) {
#ifdef TESSALY_X86
  if (how == CandidateSearch::Avx2) {
    FindAvx2(area, search, blocks, wanted);
    return;
  }
#endif
  (void)how;
  FindPortable(area, search, blocks, wanted);
}

} // namespace tessaly
