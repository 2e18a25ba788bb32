// The AVX-512 form of the enter step (kernel_table.h): the slice's bits are
// counted eight words to an instruction before and after the bin's bits
// are set, uncounted; the count before reads the slice into cache, and
// setting a bit without counting it is half the work. Compiled with
// -mavx512f and -mavx512vpopcntdq and called only where the processor has
// both; intrinsics and plain loops of its own only, so nothing built for
// AVX-512 is shared with the rest of the program.
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"

namespace generator {
namespace {

std::uint64_t count_bits(const std::uint64_t* words, std::size_t count) {
  __m512i sum = _mm512_setzero_si512();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_loadu_si512(words + i)));
  const __mmask8 rest = static_cast<__mmask8>((1u << (count - i)) - 1);
  sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_maskz_loadu_epi64(rest, words + i)));
  return static_cast<std::uint64_t>(_mm512_reduce_add_epi64(sum));
}

}  // namespace

std::uint64_t enter_bin_avx512(std::uint64_t* words, const std::uint32_t* values, std::size_t size, std::size_t first,
                               std::size_t end) {
  const std::uint64_t before = count_bits(words + first, end - first);
  for (std::size_t i = 0; i < size; ++i) words[values[i] >> 6] |= std::uint64_t{1} << (values[i] & 63u);
  return count_bits(words + first, end - first) - before;
}

}  // namespace generator
