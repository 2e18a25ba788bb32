// The plain form of the scan step (kernel_table.h): one bit test a value,
// each index written and kept without a branch. The vector forms finish
// their spans with it.
#include "kernels/kernel_forms.h"

namespace generator {

std::size_t scan_open_blocks_from(const std::uint32_t* values, std::size_t from, std::size_t count, int shift,
                                  const std::uint32_t* open, std::uint32_t* found, std::size_t written) {
  for (std::size_t i = from; i < count; ++i) {
    const std::uint32_t block = values[i] >> shift;
    found[written] = static_cast<std::uint32_t>(i);
    written += (open[block >> 5] >> (block & 31)) & 1;
  }
  return written;
}

std::size_t in_open_blocks_plain(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                 std::uint32_t* found) {
  return scan_open_blocks_from(values, 0, count, shift, open, found, 0);
}

}  // namespace generator
