// The plain form of the draw step (kernel_table.h): the reference for the
// vector forms.
#include "kernels/kernel_forms.h"
#include "kernels/twist.h"

namespace generator {

std::size_t draw_block_plain(std::uint32_t* state, std::uint32_t* out) {
  twist::regenerate(state);
  std::size_t kept = 0;
  for (int i = 0; i < twist::kWords; ++i) {
    // Branch-free: about 7 % of outputs are thrown away, at random.
    const std::uint32_t r = twist::temper(state[i]);
    out[kept] = r / 4;
    kept += r <= kDrawLimit ? 1 : 0;
  }
  return kept;
}

}  // namespace generator
