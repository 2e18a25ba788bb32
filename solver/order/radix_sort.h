// A stable least-significant-digit radix sort of 64-bit records by a range
// of their bits, for the edge orders: one counting pass for every digit, then
// one scatter per digit that is not the same everywhere, back and forth
// between the records and a scratch buffer that callers keep between calls.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace solver {

// Sorts [first, first + size) by bits [low_bit, high_bit), stably; at most
// 32 bits (four digits of 8).
inline void radix_sort_bits(std::uint64_t* first, std::size_t size, std::vector<std::uint64_t>& scratch, int low_bit,
                            int high_bit) {
  if (size == 0) return;
  constexpr int kMostDigits = 4;
  const int digits = std::min(kMostDigits, (high_bit - low_bit + 7) / 8);
  std::array<std::array<std::uint32_t, 256>, kMostDigits> start{};
  std::array<std::uint64_t, kMostDigits> mask{};
  for (int d = 0; d < digits; ++d) {
    const int bits = std::min(8, high_bit - low_bit - 8 * d);
    mask[static_cast<std::size_t>(d)] = (std::uint64_t{1} << bits) - 1;
  }
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t r = first[i] >> low_bit;
    for (int d = 0; d < digits; ++d)
      ++start[static_cast<std::size_t>(d)][(r >> (8 * d)) & mask[static_cast<std::size_t>(d)]];
  }
  scratch.resize(size);
  std::uint64_t* from = first;
  std::uint64_t* to = scratch.data();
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
  if (from != first) std::copy(from, from + size, first);
}

}  // namespace solver
