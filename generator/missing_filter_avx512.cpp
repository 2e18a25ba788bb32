// The AVX-512 scan of MissingFilter: sixteen draws at a time, their blocks'
// bits fetched by one gather from the cache-resident summary. Compiled with
// -mavx512f and called only where the processor has it; intrinsics alone, so
// no code built for AVX-512 can leak into the rest of the program.
#include <immintrin.h>

#include "missing_filter_kernels.h"

namespace generator {

std::size_t first_in_open_block_avx512(const std::uint32_t* values, std::size_t count, const std::uint32_t* open) {
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i low5 = _mm512_set1_epi32(31);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512i block = _mm512_srli_epi32(_mm512_loadu_si512(values + i), 8);
    const __m512i word = _mm512_i32gather_epi32(_mm512_srli_epi32(block, 5), open, 4);
    const __mmask16 hit = _mm512_test_epi32_mask(word, _mm512_sllv_epi32(one, _mm512_and_si512(block, low5)));
    if (hit != 0) return i + static_cast<std::size_t>(__builtin_ctz(hit));
  }
  for (; i < count; ++i) {
    const std::uint32_t block = values[i] >> 8;
    if ((open[block >> 5] >> (block & 31)) & 1) return i;
  }
  return count;
}

}  // namespace generator
