// The AVX-512 block kernel: sixteen words at a time, the kept values packed
// by a compress. Compiled with -mavx512f and called only where the processor
// has it; it uses intrinsics alone, so no code built for AVX-512 can leak into
// the rest of the program.
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/twist_avx512.h"

namespace generator {

std::size_t draw_block_avx512(std::uint32_t* s, std::uint32_t* out) {
  twist::regenerate16(s);
  const __m512i limit = _mm512_set1_epi32(static_cast<int>(kDrawLimit));
  std::size_t kept = 0;
  for (int j = 0; j < twist::kWords; j += 16) {
    const __m512i y = twist::temper16(twist::load16(s + j));
    const __mmask16 keep = _mm512_cmple_epu32_mask(y, limit);
    // A compress into a register and a plain store: on some processors a
    // compress straight to memory is many times slower.
    _mm512_storeu_si512(out + kept, _mm512_maskz_compress_epi32(keep, _mm512_srli_epi32(y, 2)));
    kept += static_cast<std::size_t>(_mm_popcnt_u32(keep));
  }
  return kept;
}

}  // namespace generator
