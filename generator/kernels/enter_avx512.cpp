// Counts eight words to an instruction. Compiled with -mavx512f and
// -mavx512vpopcntdq and called only where the processor has both.
#include <immintrin.h>

#include "kernels/popcount_kernels.h"

namespace generator {

std::uint64_t count_bits_avx512(const std::uint64_t* words, std::size_t count) {
  __m512i sum = _mm512_setzero_si512();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_loadu_si512(words + i)));
  const __mmask8 rest = static_cast<__mmask8>((1u << (count - i)) - 1);
  sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_maskz_loadu_epi64(rest, words + i)));
  return static_cast<std::uint64_t>(_mm512_reduce_add_epi64(sum));
}

}  // namespace generator
