// A stable least-significant-digit radix sort of 64-bit records by a range
// of their bits, for the edge orders: one counting pass and one scatter per
// byte, in a scratch buffer that callers keep between calls.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace solver {

// Sorts [first, first + size) by bits [low_bit, high_bit), stably.
inline void radix_sort_bits(std::uint64_t* first, std::size_t size, std::vector<std::uint64_t>& scratch, int low_bit,
                            int high_bit) {
  scratch.resize(size);
  for (int shift = low_bit; shift < high_bit; shift += 8) {
    const std::uint64_t mask = high_bit - shift >= 8 ? 255u : (1u << (high_bit - shift)) - 1;
    std::array<std::uint32_t, 257> start{};
    for (std::size_t i = 0; i < size; ++i) ++start[((first[i] >> shift) & mask) + 1];
    if (start[1] == size) continue;  // one digit everywhere: nothing moves
    for (std::size_t d = 0; d < 256; ++d) start[d + 1] += start[d];
    for (std::size_t i = 0; i < size; ++i) scratch[start[(first[i] >> shift) & mask]++] = first[i];
    std::copy(scratch.begin(), scratch.end(), first);
  }
}

}  // namespace solver
