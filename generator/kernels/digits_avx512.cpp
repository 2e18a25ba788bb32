// The AVX-512 form of the digits step (kernel_table.h): the values of nine
// digits (nine in ten of the range), eight to a register, one to each 64-bit
// lane: the leading digit by a multiply-shift, the other eight split as
// decimal.h's eight_digits does, in 32- and 16-bit lanes; one byte permute
// lays out the ten bytes of each. The other values go to the plain form.
// Compiled with -mavx512f, -mavx512bw and -mavx512vbmi and called only where
// the processor has them; intrinsics and plain code of its own only, so
// nothing built for AVX-512 is shared with the rest of the program. Checked
// once against decimal::write on every value from 10^8 to 10^9 - 1; the
// tests check the values where digits roll over.
#include <array>

#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"

namespace generator {
namespace {

// Byte j of eight values' text: digit or space of value j / 10, taken from
// the digits (0-63) or from the leading digit and the space (64 and up).
struct Layout {
  std::array<std::uint8_t, 128> index{};
  constexpr Layout() {
    for (std::size_t j = 0; j < 80; ++j) {
      const std::size_t value = j / 10, place = j % 10;
      index[j] = static_cast<std::uint8_t>(place == 0   ? 64 + value * 8
                                           : place == 9 ? 64 + value * 8 + 1
                                                        : value * 8 + place - 1);
    }
  }
};
constexpr Layout kLayout;

// Writes the first count / 8 * 8 of `values`, each in [10^8, 10^9), with a
// space after each, ten bytes a value.
char* put_nine_digits(char* out, const std::uint32_t* values, std::size_t count) {
  const __m512i first_bytes = _mm512_loadu_si512(kLayout.index.data());
  const __m512i last_bytes = _mm512_loadu_si512(kLayout.index.data() + 64);
  for (std::size_t i = 0; i + 8 <= count; i += 8) {
    const __m512i v = _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)));
    // v / 10^8 and v / 10^4 by multiplies that are exact below 2^30 and 10^8.
    const __m512i lead = _mm512_srli_epi64(_mm512_mul_epu32(v, _mm512_set1_epi64(720575941)), 56);
    const __m512i low = _mm512_sub_epi64(v, _mm512_mul_epu32(lead, _mm512_set1_epi64(100000000)));
    const __m512i high4 = _mm512_srli_epi64(_mm512_mul_epu32(low, _mm512_set1_epi64(3518437209)), 45);
    const __m512i low4 = _mm512_sub_epi64(low, _mm512_mul_epu32(high4, _mm512_set1_epi64(10000)));
    __m512i x = _mm512_or_si512(high4, _mm512_slli_epi64(low4, 32));
    __m512i t = _mm512_srli_epi32(_mm512_mullo_epi32(x, _mm512_set1_epi32(10486)), 20);
    x = _mm512_or_si512(t, _mm512_slli_epi32(_mm512_sub_epi32(x, _mm512_mullo_epi32(t, _mm512_set1_epi32(100))), 16));
    t = _mm512_srli_epi16(_mm512_mullo_epi16(x, _mm512_set1_epi16(103)), 10);
    x = _mm512_or_si512(t, _mm512_slli_epi16(_mm512_sub_epi16(x, _mm512_mullo_epi16(t, _mm512_set1_epi16(10))), 8));
    const __m512i digits = _mm512_add_epi8(x, _mm512_set1_epi8('0'));
    const __m512i lead_and_space = _mm512_add_epi64(lead, _mm512_set1_epi64(' ' << 8 | '0'));
    _mm512_storeu_si512(out, _mm512_permutex2var_epi8(digits, first_bytes, lead_and_space));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 64),
                     _mm512_castsi512_si128(_mm512_permutex2var_epi8(digits, last_bytes, lead_and_space)));
    out += 80;
  }
  return out;
}

}  // namespace

char* put_ascending_avx512(char* out, const std::uint32_t* values, std::size_t count) {
  const std::size_t nine = first_not_below(values, count, 100'000'000u);
  const std::size_t ten = nine + first_not_below(values + nine, count - nine, 1'000'000'000u);
  const std::size_t eights = (ten - nine) / 8 * 8;
  if (eights == 0) return put_ascending_plain(out, values, count);
  out = put_ascending_plain(out, values, nine);
  out = put_nine_digits(out, values + nine, eights);
  return put_ascending_plain(out, values + nine + eights, count - nine - eights);
}

}  // namespace generator
