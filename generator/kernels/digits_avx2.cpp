// The AVX2 form of the digits step (kernel_table.h), for close runs of
// nine-digit values: eight values that share their thousands take the six
// digits of those, laid out once per thousand, and the last three digits
// and a space of each, computed in the lanes of one register; byte shuffles
// place the two in the eighty bytes of the eight values. The other values,
// and runs that are not close, go to the plain form. Compiled with -mavx2
// and called only where the processor has it; intrinsics and plain code of
// its own only, so nothing built for AVX2 is shared with the rest of the
// program.
#include <array>

#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "policy.h"

namespace generator {
namespace {

// Byte j of eight values' text, in five runs of sixteen: from the thousands'
// six digits (`lead`), from the endings of values 0-3 (`low`) or of values
// 4-7 (`high`), four bytes each; 0x80 where the byte comes from another.
struct Layout {
  std::array<std::array<std::uint8_t, 16>, 5> lead{}, low{}, high{};
  constexpr Layout() {
    for (std::size_t j = 0; j < 80; ++j) {
      const std::size_t value = j / 10, place = j % 10;
      const std::size_t run = j / 16, at = j % 16;
      lead[run][at] = place < 6 ? static_cast<std::uint8_t>(place) : 0x80;
      low[run][at] = place >= 6 && value < 4 ? static_cast<std::uint8_t>(4 * value + place - 6) : 0x80;
      high[run][at] = place >= 6 && value >= 4 ? static_cast<std::uint8_t>(4 * (value - 4) + place - 6) : 0x80;
    }
  }
};
constexpr Layout kLayout;

__m128i load(const std::array<std::uint8_t, 16>& bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// Writes values[0, count), each in [10^8, 10^9), with a space after each.
char* put_close_nine_digits(char* out, const std::uint32_t* values, std::size_t count) {
  std::uint32_t thousands = ~std::uint32_t{0};
  __m128i lead[5] = {};
  std::size_t i = 0;
  while (i + 8 <= count) {
    const std::uint32_t t = values[i] / 1000;
    if (values[i + 7] / 1000 != t) {
      // The eight cross a thousand: those before it one by one.
      std::size_t same = 1;
      while (values[i + same] / 1000 == t) ++same;
      out = put_ascending_plain(out, values + i, same);
      i += same;
      continue;
    }
    if (t != thousands) {
      thousands = t;
      alignas(16) std::array<char, 16> digits{};
      std::uint32_t rest = t;
      for (int d = 5; d >= 0; --d, rest /= 10) digits[static_cast<std::size_t>(d)] = static_cast<char>('0' + rest % 10);
      const __m128i six = _mm_load_si128(reinterpret_cast<const __m128i*>(digits.data()));
      for (std::size_t run = 0; run < 5; ++run) lead[run] = _mm_shuffle_epi8(six, load(kLayout.lead[run]));
    }
    // The last three digits of each and a space, one value to a lane:
    // hundreds by r * 41 >> 12 and tens by r * 103 >> 10, exact below 1000
    // and 100.
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i));
    const __m256i r = _mm256_sub_epi32(v, _mm256_set1_epi32(static_cast<int>(t * 1000)));
    const __m256i hundreds = _mm256_srli_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(41)), 12);
    const __m256i below = _mm256_sub_epi32(r, _mm256_mullo_epi32(hundreds, _mm256_set1_epi32(100)));
    const __m256i tens = _mm256_srli_epi32(_mm256_mullo_epi32(below, _mm256_set1_epi32(103)), 10);
    const __m256i units = _mm256_sub_epi32(below, _mm256_mullo_epi32(tens, _mm256_set1_epi32(10)));
    const __m256i ending = _mm256_add_epi32(
        _mm256_or_si256(_mm256_or_si256(hundreds, _mm256_slli_epi32(tens, 8)), _mm256_slli_epi32(units, 16)),
        _mm256_set1_epi32(' ' << 24 | '0' << 16 | '0' << 8 | '0'));
    const __m128i low = _mm256_castsi256_si128(ending);
    const __m128i high = _mm256_extracti128_si256(ending, 1);
    for (std::size_t run = 0; run < 5; ++run) {
      __m128i bytes = lead[run];
      if (run <= 2) bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(low, load(kLayout.low[run])));
      if (run >= 2) bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(high, load(kLayout.high[run])));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * run), bytes);
    }
    out += 80;
    i += 8;
  }
  return put_ascending_plain(out, values + i, count - i);
}

}  // namespace

char* put_ascending_avx2(char* out, const std::uint32_t* values, std::size_t count) {
  constexpr Policy kPolicy;
  const std::size_t nine = first_not_below(values, count, 100'000'000u);
  const std::size_t ten = nine + first_not_below(values + nine, count - nine, 1'000'000'000u);
  // Only close runs differ from the plain form: there most eight in a row
  // share their thousands.
  const std::size_t run = ten - nine;
  if (run < 8 || values[ten - 1] - values[nine] >= kPolicy.dense_below_step * run) {
    return put_ascending_plain(out, values, count);
  }
  out = put_ascending_plain(out, values, nine);
  out = put_close_nine_digits(out, values + nine, run);
  return put_ascending_plain(out, values + ten, count - ten);
}

}  // namespace generator
