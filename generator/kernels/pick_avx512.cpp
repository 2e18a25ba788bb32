// The AVX-512 parity walk: the rank parity of every bit of a word by one
// carry-less multiply, and the chosen bits' positions packed by one byte
// compress. Compiled for AVX-512 (F, BW, VBMI2) and PCLMULQDQ and called only
// where the processor has them; it uses intrinsics alone, so no code built
// for them can leak into the rest of the program.
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"

namespace generator {

std::size_t pick_parity_avx512(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                               std::uint32_t* out) {
  const __m512i positions =
      _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
                      39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                      15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i ones = _mm_set1_epi64x(-1);
  __m512i start = _mm512_set1_epi32(static_cast<int>(base));
  const __m512i step = _mm512_set1_epi32(64);
  std::uint64_t odd = carry;
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t w = words[i];
    // Bit j of the product with all ones is the parity of bits 0..j of w.
    const auto prefix = static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(w)), ones, 0)));
    const std::uint64_t pick = w & (prefix ^ (0 - (odd & 1)));
    odd += static_cast<std::uint64_t>(_mm_popcnt_u64(w));
    // At most 32 bits of one parity in a word: two stores of sixteen, always.
    const __m512i packed = _mm512_maskz_compress_epi8(pick, positions);
    _mm512_storeu_si512(out + written, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(packed)), start));
    _mm512_storeu_si512(out + written + 16,
                        _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 1)), start));
    written += static_cast<std::size_t>(_mm_popcnt_u64(pick));
    start = _mm512_add_epi32(start, step);
  }
  carry = odd;
  return written;
}

}  // namespace generator
