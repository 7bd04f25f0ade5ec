#pragma once
// The search of contiguous growth for its next cells, in blocks. Under the equiprobable
// colonization rule every attempt takes two draws (x = Random(Cols), then y = Random(Rows)),
// so the cells of the next attempts follow from the generator's jump-ahead constants alone,
// without waiting for one draw after another; a block of attempts is looked up at once in a
// map of two bits a cell, and the generator is left where the draws one by one would leave it
// after the attempt that found a cell.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessaly {

// The map as the search reads it. Per cell of the bordered map (column-major, a border of one
// cell on every side, as the neighbour counts are kept), 16 cells a word: bit 0 set while the
// cell is free and usable for colonization, bit 1 while it is also next to the range being
// grown (so bit 1 implies bit 0). Two words beyond the map, so that 64 bits from any of its
// words can be read.
struct SearchArea {
  std::uint32_t* bits = nullptr;
  std::uint32_t cols = 0, rows = 0;
  std::uint32_t stride = 0; // rows + 2
  std::uint32_t offset = 0; // rows + 3: the bordered index of cell (0, 0)
  bool queen = false;       // the neighbours of a cell: the queen's eight, or the rook's four
};

// Changes the 64 bits from the word of bordered cell q; `change(bits, at)` is given q's first
// bit among them, so that the three cells q, q + 1, q + 2 of a column lie within them.
template <typename Change>
inline void ChangeSearchWindow(std::uint32_t* bits, std::size_t q, Change change) {
  unsigned char* const at = reinterpret_cast<unsigned char*>(bits + (q >> 4));
  std::uint64_t window = 0;
  std::memcpy(&window, at, sizeof window);
  window = change(window, static_cast<unsigned>(q & 15) * 2);
  std::memcpy(at, &window, sizeof window);
}

// The bordered cell p was taken for the range: it is no longer free, and its free neighbours
// now touch the range. Three cells of a column at a time (y - 1, y, y + 1).
inline void TakeInSearchMap(std::uint32_t* bits, std::size_t p, std::size_t stride, bool queen) {
  const std::uint64_t sides = queen ? 0b010101 : 0b000100;
  auto touch = [sides](std::uint64_t window, unsigned at) {
    return window | (window & sides << at) << 1;
  };
  ChangeSearchWindow(bits, p - stride - 1, touch);
  ChangeSearchWindow(bits, p + stride - 1, touch);
  ChangeSearchWindow(bits, p - 1, [](std::uint64_t window, unsigned at) {
    return (window | (window & std::uint64_t{0b010001} << at) << 1) &
           ~(std::uint64_t{0b001100} << at);
  });
}

// How contiguous growth finds its candidates: the serial draws one attempt at a time, blocks
// in portable code, blocks with AVX2 instructions, or the best this processor runs.
enum class CandidateSearch { Serial, Blocks, Avx2, Best };

// Whether this processor runs the AVX2 search (asked once).
bool Avx2Available();
// Best resolved for this processor (Avx2 or Blocks); Avx2 where the processor lacks it also
// falls back to Blocks.
CandidateSearch ResolveCandidateSearch(CandidateSearch wanted);
// The search a range model starts with (Best unless set): the benchmarks and tests time and
// check each search through whole runs.
void SetPreferredCandidateSearch(CandidateSearch how);
CandidateSearch PreferredCandidateSearch();

// Attempts per block.
inline constexpr int kSearchBlock = 16;

// A search of the cells next to the range, one found after another as the serial search
// finds them: each found cell is entered in the map as taken (TakeInSearchMap) before the
// search goes on, so the next one is found as after marking it.
struct TouchingSearch {
  std::uint32_t state = 0;   // the generator, left after the last attempt consumed
  std::int64_t used = 0;     // candidates (attempts on a cell with bit 0) drawn so far
  std::int64_t limit = 0;    // no block is scanned that could reach the limit-th candidate
  std::int64_t attempts = 0; // attempts consumed (two draws each)
  struct Cell {
    int x, y;
  };
  Cell* found = nullptr; // the cells found, in order
  int foundCount = 0;
};

// Scans at most `blocks` blocks of kSearchBlock attempts (a block cut short by a found cell
// counts as one), until `wanted` cells are found or the next block could reach the limit.
// `how` is Blocks or Avx2 (as resolved).
void FindTouchingCells(CandidateSearch how, const SearchArea& area, TouchingSearch& search,
                       std::int64_t blocks, int wanted);

} // namespace tessaly
