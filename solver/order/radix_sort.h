// A stable radix sort of 64-bit records by a range of their bits, for the
// edge orders, with a scratch buffer that callers keep between calls.
//
// Least significant digit first, one counting pass for every digit, then one
// scatter per digit that is not the same everywhere, back and forth between
// the records and the scratch buffer. Records that do not fit in the second-
// level cache are first spread by their top digit (one scatter through main
// memory), and each spread bucket is then sorted so while it is in cache:
// each further pass over all the records would be a trip through memory.
//
// Cost: O(size) for every digit. Verified against std::stable_sort in the
// tests, on both sides of the size at which it spreads first.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "kernels/default_init_allocator.h"

namespace solver {

// The sort's scratch buffer: grown without being cleared, as every record
// it takes is written before it is read.
using RadixScratch = std::vector<std::uint64_t, DefaultInitAllocator<std::uint64_t>>;

// Records of more than this many are spread by their top digit first; 256
// KiB of them, a quarter of the second-level cache.
inline constexpr std::size_t kRadixInCache = std::size_t{1} << 15;

namespace radix_detail {

// Sorts data[0, size) by bits [low_bit, high_bit) (at most 32 of them),
// stably, with buffer[0, size) as scratch; the sorted records are left in
// whichever of the two the last pass wrote, which it returns.
inline std::uint64_t* lsd_sort(std::uint64_t* data, std::uint64_t* buffer, std::size_t size, int low_bit,
                               int high_bit) {
  if (size == 0) return data;
  constexpr int kMostDigits = 4;
  const int digits = std::min(kMostDigits, (high_bit - low_bit + 7) / 8);
  std::array<std::array<std::uint32_t, 256>, kMostDigits> start{};
  std::array<std::uint64_t, kMostDigits> mask{};
  for (int d = 0; d < digits; ++d) {
    const int bits = std::min(8, high_bit - low_bit - 8 * d);
    mask[static_cast<std::size_t>(d)] = (std::uint64_t{1} << bits) - 1;
  }
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t r = data[i] >> low_bit;
    for (int d = 0; d < digits; ++d)
      ++start[static_cast<std::size_t>(d)][(r >> (8 * d)) & mask[static_cast<std::size_t>(d)]];
  }
  std::uint64_t* from = data;
  std::uint64_t* to = buffer;
  for (int d = 0; d < digits; ++d) {
    auto& count = start[static_cast<std::size_t>(d)];
    const int shift = low_bit + 8 * d;
    const std::uint64_t digit_mask = mask[static_cast<std::size_t>(d)];
    // One digit everywhere: nothing moves.
    if (count[static_cast<std::size_t>((from[0] >> shift) & digit_mask)] == size) continue;
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count) sum += std::exchange(c, sum);
    for (std::size_t i = 0; i < size; ++i) to[count[(from[i] >> shift) & digit_mask]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

}  // namespace radix_detail

// Sorts [first, first + size) by bits [low_bit, high_bit), stably; at most
// 32 bits.
inline void radix_sort_bits(std::uint64_t* first, std::size_t size, RadixScratch& scratch, int low_bit, int high_bit) {
  if (size == 0) return;
  // Doubled where it grows: a sort a little larger than the last moves
  // nothing and takes no fresh memory.
  if (size > scratch.capacity()) scratch.reserve(std::max(size, 2 * scratch.capacity()));
  scratch.resize(size);
  constexpr int kTopBits = 11;
  if (size <= kRadixInCache || high_bit - low_bit <= kTopBits) {
    const std::uint64_t* const sorted = radix_detail::lsd_sort(first, scratch.data(), size, low_bit, high_bit);
    if (sorted != first) std::copy(sorted, sorted + size, first);
    return;
  }
  const int top_shift = high_bit - kTopBits;
  constexpr std::uint64_t kTopMask = (std::uint64_t{1} << kTopBits) - 1;
  std::array<std::uint32_t, (std::size_t{1} << kTopBits) + 1> start{};
  for (std::size_t i = 0; i < size; ++i) ++start[((first[i] >> top_shift) & kTopMask) + 1];
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  std::array<std::uint32_t, std::size_t{1} << kTopBits> next{};
  std::copy(start.begin(), start.end() - 1, next.begin());
  std::uint64_t* const spread = scratch.data();
  for (std::size_t i = 0; i < size; ++i) spread[next[(first[i] >> top_shift) & kTopMask]++] = first[i];
  // Each bucket sorted where it was spread, with its own place in the
  // records as scratch, then moved back while it is in cache (where the
  // last pass did not leave it there).
  for (std::size_t b = 0; b + 1 < start.size(); ++b) {
    const std::size_t begin = start[b], bucket = start[b + 1] - begin;
    const std::uint64_t* const sorted =
        radix_detail::lsd_sort(spread + begin, first + begin, bucket, low_bit, top_shift);
    if (sorted != first + begin) std::copy(sorted, sorted + bucket, first + begin);
  }
}

}  // namespace solver
