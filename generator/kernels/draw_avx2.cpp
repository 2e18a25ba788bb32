// The AVX2 block kernel: eight words at a time. Compiled with -mavx2 and
// called only where the processor has it; it uses intrinsics alone, so no
// code built for AVX2 can leak into the rest of the program.
#include "kernels/compress_table.h"
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/twist_avx2.h"

namespace generator {

std::size_t draw_block_avx2(std::uint32_t* s, std::uint32_t* out) {
  twist::regenerate8(s);
  const __m256i limit = _mm256_set1_epi32(static_cast<int>(kDrawLimit));
  std::size_t kept = 0;
  for (int j = 0; j < twist::kWords; j += 8) {
    const __m256i y = twist::temper8(twist::load8(s + j));
    // Unsigned y <= limit, as max(y, limit) == limit.
    const __m256i keep = _mm256_cmpeq_epi32(_mm256_max_epu32(y, limit), limit);
    const auto mask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(keep)));
    const __m256i values = _mm256_srli_epi32(y, 2);
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.lanes[mask]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + kept), _mm256_permutevar8x32_epi32(values, order));
    kept += static_cast<std::size_t>(_mm_popcnt_u32(mask));
  }
  return kept;
}

}  // namespace generator
