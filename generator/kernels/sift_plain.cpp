// The plain form of the sift step (kernel_table.h): the draw step's block
// and the scan step's test in one pass, the reference for the vector forms.
#include "kernels/kernel_forms.h"
#include "kernels/twist.h"

namespace generator {

std::size_t sift_block_plain(std::uint32_t* state, int shift, const std::uint32_t* open, std::uint32_t* found,
                             std::size_t& kept) {
  twist::regenerate(state);
  std::size_t taken = 0;
  std::size_t written = 0;
  for (int i = 0; i < twist::kWords; ++i) {
    const std::uint32_t value = twist::temper(state[i]) / 4;
    // The rule keeps an output exactly when its value is at most 1000000000.
    const std::uint32_t keep = value <= kDrawLimit / 4 ? 1 : 0;
    const std::uint32_t block = value >> shift;
    found[written] = value;
    written += keep & (open[block >> 5] >> (block & 31));
    taken += keep;
  }
  kept = taken;
  return written;
}

}  // namespace generator
