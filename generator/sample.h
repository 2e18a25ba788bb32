// The first `count` distinct values of the bounded draw, held sorted.
//
// The output depends only on which values come first, not on their order, so
// values are drawn in rounds of exactly as many as are still missing: a round
// can add no more new values than it draws, so the run stops precisely at the
// count-th distinct value, as rejecting repeats one by one would.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "huge_pages.h"
#include "mt19937.h"

namespace generator {

// Values run from 0 to kMaxValue.
constexpr std::uint32_t kMaxValue = 1'000'000'000;
constexpr std::uint64_t kValueCount = std::uint64_t{kMaxValue} + 1;

// Outputs above this are thrown away, so that each value takes exactly four
// of the outputs kept.
constexpr std::uint32_t kDrawLimit = 4'000'000'003u;

// One value from 0 to kMaxValue, every value equally likely.
inline std::uint32_t draw_value(Mt19937& generator) {
  for (;;) {
    const std::uint32_t r = generator();
    if (r <= kDrawLimit) return r / 4;
  }
}

// Fills out[0 .. count) with the next `count` values of draw_value().
void draw_values(Mt19937& generator, std::uint32_t* out, std::size_t count);

// Small counts: an ascending list, radix-sorted. Memory: 8 bytes a value.
class SortedSample {
 public:
  using Values = std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>>;

  SortedSample(Mt19937& generator, std::size_t count);

  // Calls f(value) for the values at ranks parity, parity + 2, ...
  template <class F>
  void for_each_of_parity(int parity, F&& f) const {
    for (std::size_t i = static_cast<std::size_t>(parity); i < values_.size(); i += 2) f(values_[i]);
  }

 private:
  Values values_;
};

// Large counts: one bit for each value of the range (125 MB), filled in
// batches grouped by their high bits so that each group's bits stay in cache.
// Reading it in order is the sort.
class BitmapSample {
 public:
  BitmapSample(Mt19937& generator, std::uint64_t count);

  template <class F>
  void for_each_of_parity(int parity, F&& f) const;

 private:
  struct Unmap {
    void operator()(std::uint64_t* p) const;
  };
  std::unique_ptr<std::uint64_t[], Unmap> words_;
};

// Counts up to this use SortedSample (at most 120 MB); above it BitmapSample
// is smaller.
constexpr std::uint64_t kSortedSampleLimit = 15'000'000;

constexpr std::size_t kBitmapWords = (kValueCount + 63) / 64;

template <class F>
void BitmapSample::for_each_of_parity(int parity, F&& f) const {
  // Values are gathered a few hundred at a time, so that handing them on is a
  // loop without unpredictable branches.
  constexpr std::size_t kGather = 512;
  std::uint32_t gathered[kGather + 64];
  std::size_t held = 0;
  // carry: parity of the number of values in the words before this one.
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < kBitmapWords; ++i) {
    const std::uint64_t w = words_[i];
    // Bit j of prefix is the parity of bits 0..j of w, so w & prefix keeps
    // the values of even rank within the word.
    std::uint64_t prefix = w;
    prefix ^= prefix << 1;
    prefix ^= prefix << 2;
    prefix ^= prefix << 4;
    prefix ^= prefix << 8;
    prefix ^= prefix << 16;
    prefix ^= prefix << 32;
    std::uint64_t pick = (carry ^ static_cast<std::uint64_t>(parity)) == 0 ? (w & prefix) : (w & ~prefix);
    carry ^= static_cast<std::uint64_t>(std::popcount(w)) & 1u;
    const auto base = static_cast<std::uint32_t>(i * 64);
    const int picked = std::popcount(pick);
    // Four at a time, unconditionally; slots past `picked` are overwritten.
    for (int k = 0; k < picked; k += 4) {
      for (int u = 0; u < 4; ++u) {
        gathered[held + static_cast<std::size_t>(k + u)] = base + static_cast<std::uint32_t>(std::countr_zero(pick));
        pick &= pick - 1;
      }
    }
    held += static_cast<std::size_t>(picked);
    if (held >= kGather) {
      for (std::size_t k = 0; k < held; ++k) f(gathered[k]);
      held = 0;
    }
  }
  for (std::size_t k = 0; k < held; ++k) f(gathered[k]);
}

}  // namespace generator
