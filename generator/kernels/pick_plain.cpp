// The plain form of the pick step (kernel_table.h): the rank parity of every
// bit of a word by a prefix XOR, and the chosen bits' positions four at a
// time.
#include <bit>

#include "kernels/kernel_forms.h"

namespace generator {

std::size_t pick_parity_plain(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                              std::uint32_t* out) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i, base += 64) {
    const std::uint64_t w = words[i];
    // Bit j of prefix is the parity of bits 0..j of w, so w & prefix keeps
    // the values of even rank within the word (counting from 0), and
    // w & ~prefix those of odd rank; an odd carry turns them round.
    std::uint64_t prefix = w;
    prefix ^= prefix << 1;
    prefix ^= prefix << 2;
    prefix ^= prefix << 4;
    prefix ^= prefix << 8;
    prefix ^= prefix << 16;
    prefix ^= prefix << 32;
    std::uint64_t pick = w & (prefix ^ (0 - (carry & 1)));
    carry += static_cast<std::uint64_t>(std::popcount(w));
    const int picked = std::popcount(pick);
    // Four at a time, unconditionally; slots past `picked` are overwritten.
    for (int k = 0; k < picked; k += 4) {
      for (int u = 0; u < 4; ++u) {
        out[written + static_cast<std::size_t>(k + u)] = base + static_cast<std::uint32_t>(std::countr_zero(pick));
        pick &= pick - 1;
      }
    }
    written += static_cast<std::size_t>(picked);
  }
  return written;
}

}  // namespace generator
