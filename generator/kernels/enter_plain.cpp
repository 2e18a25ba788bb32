// The plain form of the enter step (kernel_table.h): the slice is read in
// order first, at the memory's full speed, so that the bits are then set,
// and counted as they are set, in cache rather than line by line at random.
#include "kernels/kernel_forms.h"

namespace generator {

std::uint64_t enter_bin_plain(std::uint64_t* words, const std::uint32_t* values, std::size_t size, std::size_t first,
                              std::size_t end) {
  // One word of each cache line, kept from being optimised away.
  std::uint64_t any = 0;
  for (std::size_t i = first; i < end; i += 8) any |= words[i];
  __asm__ volatile("" : : "r"(any));
  std::uint64_t added = 0;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint64_t& word = words[values[i] >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (values[i] & 63u);
    added += (word & bit) == 0 ? 1 : 0;
    word |= bit;
  }
  return added;
}

}  // namespace generator
