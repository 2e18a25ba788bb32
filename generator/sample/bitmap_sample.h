// The first `count` distinct values of the bounded draw, for large counts:
// one bit for each value of the range (125 MB), whose scan in order is the
// sort.
//
// Values are drawn in rounds of exactly as many as are still missing (a round
// can never overshoot the count-th distinct value), dealt into bins by their
// high bits and entered a full bin at a time into that bin's slice of the
// bitmap, which then sits in cache. Once few values of the range are absent,
// or the rounds grow too small to fill bins, rounds give way to one draw at a
// time through a MissingFilter, which stops at the exact draw that completes
// the count.
//
// Cost: about 4.6 * 10^9 draws at N = 9.9 * 10^8, each staged, binned and set
// in cache (17 s here); the whole-range outputs and the tests compare every
// path (rounds only, the filter only, both) with the sorted sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "draw/draw.h"
#include "kernels/pick_kernels.h"
#include "sample/pages.h"

namespace generator {

inline constexpr std::size_t kBitmapWords = (kValueCount + 63) / 64;

// When the tail begins and how its filter is laid out.
struct TailTuning {
  // Values of the range still absent at which the draws go through the
  // MissingFilter: from then on few enough blocks are open that most draws
  // need no bitmap access. The filter is no help while most blocks are open
  // (at N = 9.9 * 10^8 some 10^7 values stay absent, and nearly every
  // block), so it is the range's absent values that decide, not the count's
  // missing ones. At 2^21 absent, 40 % of the blocks of 256 are open; the
  // tail at N = 999999998 measured fastest from there (2^19 to 2^23 tried).
  std::uint64_t filter_from = std::uint64_t{1} << 21;
  // Missing values at which the tail begins however many are absent: a
  // smaller round leaves its bins so short that entering them meets the
  // slice line by line at random, and the filter, even with most blocks
  // open, costs less a draw (it fetches the bitmap ahead). About half of
  // all bins' room; of 2^20 to 2^22, the fastest at N = 9.97 * 10^8 and
  // 999999998.
  std::uint64_t missing_below = std::uint64_t{1} << 22;
  // Absent values at which the blocks grow from 256 values to 4096: the
  // summary then fits the first-level cache (30 KB), and still few blocks
  // are open. Two thirds of the tail's draws come after this point.
  std::uint64_t coarse_from = std::uint64_t{1} << 14;
  // Absent values above which the blocks hold 64 values rather than 256.
  // Where the tail begins by missing values, millions of the range are
  // still absent and most blocks of 256 are open (at 7 * 10^6 absent, 83 %),
  // so nearly every draw would go to the bitmap; of blocks of 64, in a 2 MB
  // summary, 36 % are. The tail at N = 9.97 * 10^8 went from 4.2-4.9 s to
  // 2.5-2.8 s, at 9.9 * 10^8 from 2.1-2.5 s to 1.5-1.6 s, and at 999999998
  // from 16.0-16.5 s to 13.8-15.3 s with 2^20 here rather than 2^21.
  std::uint64_t narrow_above = std::uint64_t{1} << 20;
};

class BitmapSample {
 public:
  using PickKernel = std::size_t (*)(const std::uint64_t*, std::size_t, std::uint32_t, std::uint64_t&, std::uint32_t*);
  using CountKernel = std::uint64_t (*)(const std::uint64_t*, std::size_t);

  BitmapSample(DrawStream& stream, std::uint64_t count, const TailTuning& tail = {});

  // Calls f with ascending runs of the values at ranks parity, parity + 2, ...
  template <class F>
  void for_each_of_parity(int parity, F&& f) const;

 private:
  void fill_in_rounds(DrawStream& stream, std::uint64_t count, const TailTuning& tail);
  void fill_tail(DrawStream& stream, std::uint64_t count, const TailTuning& tail);

  PageArray<std::uint64_t> words_;
  PickKernel pick_;
  CountKernel count_;  // or nullptr: full bins are then counted bit by bit
  std::uint64_t distinct_ = 0;
  std::uint64_t touched_ = 0;  // keeps the reads that bring a slice into cache
};

template <class F>
void BitmapSample::for_each_of_parity(int parity, F&& f) const {
  constexpr std::size_t kBatchWords = 128;
  std::uint32_t batch[kBatchWords * 32 + 32];
  std::uint64_t carry = static_cast<std::uint64_t>(parity);
  for (std::size_t i = 0; i < kBitmapWords; i += kBatchWords) {
    const std::size_t words = kBitmapWords - i < kBatchWords ? kBitmapWords - i : kBatchWords;
    const std::size_t n = pick_(words_.data() + i, words, static_cast<std::uint32_t>(i * 64), carry, batch);
    if (n > 0) f(std::span<const std::uint32_t>(batch, n));
  }
}

}  // namespace generator
