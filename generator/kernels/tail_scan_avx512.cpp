// The AVX-512 form of the scan step (kernel_table.h): sixteen draws at a
// time, their blocks' bits fetched by one gather from the cache-resident
// summary, and the indices of the hits compressed into a register and
// stored whole (`found` has room past the last: a compress straight to
// memory is many times slower on some processors). Compiled with -mavx512f
// and called only where the processor has it; intrinsics alone, so no code
// built for AVX-512 can leak into the rest of the program.
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"

namespace generator {

std::size_t in_open_blocks_avx512(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                  std::uint32_t* found) {
  const __m128i by = _mm_cvtsi32_si128(shift);
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i low5 = _mm512_set1_epi32(31);
  const __m512i sixteen = _mm512_set1_epi32(16);
  __m512i index = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  std::size_t written = 0;
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512i block = _mm512_srl_epi32(_mm512_loadu_si512(values + i), by);
    const __m512i word = _mm512_i32gather_epi32(_mm512_srli_epi32(block, 5), open, 4);
    const __mmask16 hit = _mm512_test_epi32_mask(word, _mm512_sllv_epi32(one, _mm512_and_si512(block, low5)));
    _mm512_storeu_si512(found + written, _mm512_maskz_compress_epi32(hit, index));
    written += static_cast<std::size_t>(__builtin_popcount(hit));
    index = _mm512_add_epi32(index, sixteen);
  }
  return scan_open_blocks_from(values, i, count, shift, open, found, written);
}

}  // namespace generator
