// The first `count` distinct values of the bounded draw, for large counts:
// one bit for each value of the range (125 MB), whose scan in order is the
// sort.
//
// Values are drawn in rounds of exactly as many as are still missing (a round
// can never overshoot), dealt into bins by their high bits and entered a full
// bin at a time into that bin's slice of the bitmap, which then sits in
// cache. Once few values of the range are absent, or the rounds grow too
// small to fill bins, rounds give way to one draw at a time through a
// MissingFilter, which stops at the exact draw that completes the count. The
// output walks the bitmap once per rank parity.
//
// Cost: a few nanoseconds a draw, each staged, binned and set in cache; the
// number of draws grows steeply as the count nears the whole range (about
// 4.6 * 10^9 draws at N = 9.9 * 10^8). Memory: the bitmap and 38 MiB of bins.
// Verified by the whole-range outputs and the tests, which compare every
// path (rounds only, the filter only, both) with the sorted sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "draw/draw.h"
#include "kernels/kernel_table.h"
#include "policy.h"
#include "sample/pages.h"

namespace generator {

inline constexpr std::size_t kBitmapWords = (kValueCount + 63) / 64;

class BitmapSample {
 public:
  // The kernels' enter, scan and pick steps serve the fill and the walk;
  // the policy's tail and slice thresholds decide when each path runs.
  BitmapSample(DrawStream& stream, std::uint64_t count, const Kernels& kernels, const Policy& policy);

  // Calls f with ascending runs of the values at ranks parity, parity + 2, ...
  template <class F>
  void for_each_of_parity(int parity, F&& f) const;

  // Seconds the fill spent in binned rounds and in the tail (for the
  // benchmarks).
  double rounds_seconds() const { return rounds_seconds_; }
  double tail_seconds() const { return tail_seconds_; }
  // The fill the rounds' line stage kept ("count" or "pointer"), or
  // nullptr where no round ran.
  const char* round_stage() const { return round_stage_; }

 private:
  void fill_in_rounds(DrawStream& stream, std::uint64_t count, const Policy& policy);
  // The rounds with one fill of the line stage; each fill is a function of
  // its own, so that neither's loop is compiled around the other's
  // registers.
  template <class Stage>
  [[gnu::noinline]] void fill_in_rounds_with(DrawStream& stream, std::uint64_t count, const Policy& policy);
  void fill_tail(DrawStream& stream, std::uint64_t count, const Policy& policy);

  PageArray<std::uint64_t> words_;
  const Kernels& kernels_;
  std::uint64_t distinct_ = 0;
  double rounds_seconds_ = 0;
  double tail_seconds_ = 0;
  const char* round_stage_ = nullptr;
};

template <class F>
void BitmapSample::for_each_of_parity(int parity, F&& f) const {
  constexpr std::size_t kBatchWords = 128;
  std::uint32_t batch[kBatchWords * 32 + 32];
  std::uint64_t carry = static_cast<std::uint64_t>(parity);
  for (std::size_t i = 0; i < kBitmapWords; i += kBatchWords) {
    const std::size_t words = kBitmapWords - i < kBatchWords ? kBitmapWords - i : kBatchWords;
    const std::size_t n = kernels_.pick(words_.data() + i, words, static_cast<std::uint32_t>(i * 64), carry, batch);
    if (n > 0) f(std::span<const std::uint32_t>(batch, n));
  }
}

}  // namespace generator
