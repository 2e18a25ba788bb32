// The tail of a bitmap fill: once few values are missing, most draws repeat a
// value already held, and testing each against a 125 MB bitmap costs a trip
// to main memory. The filter keeps one bit per block of values, set while
// the block still misses one (4 MB for the whole range in blocks of 32, 256
// KB in blocks of 512, 16 KB in blocks of 8192), which stays in cache, and
// one bit per bitmap word likewise (2 MB). A draw that lands in an open
// block wider than a word is tested against its word's bit, and only one
// that passes both looks at the bitmap. Blocks of 2^22 values or more (a summary that fits
// one register) have a middle summary between the two.
//
// Cost: O(1) a draw, one cache-resident bit test (the scan kernel, or the
// sift kernel as the draws are made); for a draw in an open block one bit
// from the last-level cache, and for one in an open word that bitmap word,
// both fetched well ahead; O(bitmap) to build.
// Verified against a plain set of values on a small range in the tests, and
// by the whole-range outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "draw/draw.h"
#include "kernels/kernel_table.h"

namespace generator {

class MissingFilter {
 public:
  // `words` holds one bit per value of 0 .. value_count - 1 (bits past the
  // end are zero); the filter sets bits in it from now on. Blocks hold
  // 2^block_shift values (block_shift from 1 on), within a word below 64;
  // `scan` finds the draws of a span that land in open blocks, and `sift`
  // those of a block as it is drawn.
  MissingFilter(std::uint64_t* words, std::uint64_t value_count, int block_shift, ScanKernel scan, SiftKernel sift);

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

  // The same for the stream's next values: the rest of its current block,
  // or else up to `blocks` whole blocks, sifted as they are drawn and never
  // stored. The stream is left just past the last value entered. Only for a
  // filter of the whole range of draws (value_count kValueCount).
  void add_drawn(DrawStream& stream, std::size_t blocks, std::uint64_t& missing);

 private:
  // Middle blocks of 8192 values: their summary (16 KB) sits in the
  // first-level cache.
  static constexpr int kMiddleShift = 13;
  static constexpr std::uint32_t kMiddleWords = (1u << kMiddleShift) / 64;

  bool add_to_open_block(std::uint32_t v);
  // Whether open_words_ has no bit set for the `count` bitmap words from
  // `first` (a power of two, and `first` a multiple of it).
  bool words_full(std::uint64_t first, std::uint32_t count) const;
  bool block_full(std::uint32_t block) const { return words_full(std::uint64_t{block} * block_words_, block_words_); }
  // Bitmap word w with every value of the range in it.
  std::uint64_t full_word(std::uint64_t w) const;
  // Enters value_of(0 .. hits - 1) until `missing` of them were missing;
  // returns how many it entered.
  template <class ValueOf>
  std::size_t enter_ahead(std::size_t hits, ValueOf value_of, std::uint64_t& missing);

  std::uint64_t* words_;
  std::uint64_t value_count_;
  int block_shift_;
  std::uint32_t block_words_;              // the bitmap words a block spans: one for blocks within a word
  std::vector<std::uint32_t> open_;        // bit b: block b still misses a value
  std::vector<std::uint32_t> open_words_;  // bit w: bitmap word w still does
  // Where a summary of blocks fits one register (kRegisterSummaryShift),
  // most draws that pass it land in a middle block of 2^kMiddleShift values
  // (bit m) that misses nothing: a summary of those turns them away before
  // open_words_. Empty for smaller blocks.
  std::vector<std::uint32_t> open_middle_;
  std::vector<std::uint32_t> gated_;      // the draws that pass open_words_
  std::vector<std::uint32_t> found_;      // add_until's draws in open blocks
  std::vector<std::uint32_t> sifted_;     // add_drawn's values in open blocks
  std::vector<std::size_t> sifted_ends_;  // and where each block's values end
  std::vector<std::size_t> blocks_kept_;  // how many values each block has
  ScanKernel scan_;
  SiftKernel sift_;
};

}  // namespace generator
