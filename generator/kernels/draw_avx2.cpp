// The AVX2 block kernel: eight words at a time. Compiled with -mavx2 and
// called only where the processor has it; it uses intrinsics alone, so no
// code built for AVX2 can leak into the rest of the program.
#include "kernels/compress_table.h"
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/twist.h"

namespace generator {
namespace {

using twist::kShift;
using twist::kSplit;
using twist::kWords;

inline __m256i twist_lanes(__m256i upper, __m256i lower, __m256i far) {
  const __m256i y = _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi32(static_cast<int>(0x80000000u))),
                                    _mm256_and_si256(lower, _mm256_set1_epi32(0x7fffffff)));
  const __m256i odd = _mm256_sub_epi32(_mm256_setzero_si256(), _mm256_and_si256(y, _mm256_set1_epi32(1)));
  const __m256i matrix = _mm256_and_si256(odd, _mm256_set1_epi32(static_cast<int>(0x9908b0dfu)));
  return _mm256_xor_si256(_mm256_xor_si256(far, _mm256_srli_epi32(y, 1)), matrix);
}

inline __m256i load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

}  // namespace

std::size_t draw_block_avx2(std::uint32_t* s, std::uint32_t* out) {
  // Words below kSplit read only old words; the later ones read words
  // regenerated at least kSplit = 227 places before, so eight at a time is
  // safe everywhere but at the two seams, done one by one.
  int i = 0;
  for (; i + 8 <= kSplit; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + i),
                        twist_lanes(load(s + i), load(s + i + 1), load(s + i + kShift)));
  }
  for (; i < kSplit; ++i) s[i] = twist::step(s[i], s[i + 1], s[i + kShift]);
  for (; i + 8 <= kWords - 1; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + i),
                        twist_lanes(load(s + i), load(s + i + 1), load(s + i - kSplit)));
  }
  for (; i < kWords - 1; ++i) s[i] = twist::step(s[i], s[i + 1], s[i - kSplit]);
  s[kWords - 1] = twist::step(s[kWords - 1], s[0], s[kShift - 1]);

  const __m256i limit = _mm256_set1_epi32(static_cast<int>(kDrawLimit));
  std::size_t kept = 0;
  for (int j = 0; j < kWords; j += 8) {
    __m256i y = load(s + j);
    y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 11));
    y = _mm256_xor_si256(y,
                         _mm256_and_si256(_mm256_slli_epi32(y, 7), _mm256_set1_epi32(static_cast<int>(0x9d2c5680u))));
    y = _mm256_xor_si256(y,
                         _mm256_and_si256(_mm256_slli_epi32(y, 15), _mm256_set1_epi32(static_cast<int>(0xefc60000u))));
    y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 18));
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
