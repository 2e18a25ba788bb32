// The tail of a bitmap fill: once few values are missing, most draws repeat a
// value already held, and testing each against a 125 MB bitmap costs a trip
// to main memory. The filter keeps one bit per block of values, set while
// the block still misses one (2 MB for the whole range in blocks of 64, 488
// KB in blocks of 256, 30 KB in blocks of 4096), which stays in cache. Only
// a draw that lands in such a block looks at the bitmap.
//
// Cost: O(1) a draw, one cache-resident bit test (the scan kernel), and for
// a draw in an open block one bitmap word, fetched well ahead; O(bitmap) to
// build.
// Verified against a plain set of values on a small range in the tests, and
// by the whole-range outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kernels/kernel_table.h"

namespace generator {

class MissingFilter {
 public:
  // `words` holds one bit per value of 0 .. value_count - 1 (bits past the
  // end are zero); the filter sets bits in it from now on. Blocks hold
  // 2^block_shift values (at least 64); `scan` finds the draws of a span
  // that land in open blocks.
  MissingFilter(std::uint64_t* words, std::uint64_t value_count, int block_shift, ScanKernel scan);

  // Enters v; true when v was missing.
  bool add(std::uint32_t v) {
    const std::uint32_t block = v >> block_shift_;
    if (((open_[block >> 5] >> (block & 31)) & 1) == 0) return false;
    return add_to_open_block(v);
  }

  // Enters values in order until `missing` of them were missing, and
  // returns how many it entered; `missing` is lowered by those it found.
  // Long spans (thousands) let it fetch the bitmap well ahead.
  std::size_t add_until(std::span<const std::uint32_t> values, std::uint64_t& missing);

 private:
  bool add_to_open_block(std::uint32_t v);
  bool block_full(std::uint32_t block) const;

  std::uint64_t* words_;
  std::uint64_t value_count_;
  int block_shift_;
  std::uint32_t block_words_;
  std::vector<std::uint32_t> open_;   // bit b: block b still misses a value
  std::vector<std::uint32_t> found_;  // add_until's draws in open blocks
  ScanKernel scan_;
};

}  // namespace generator
