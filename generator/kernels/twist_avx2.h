// The MT19937 regeneration and tempering on AVX2 vectors, eight words at a
// time, for the AVX2 kernels that draw a block (the draw and sift steps).
// Only files compiled with -mavx2 include it; always inlined, so no code
// built for AVX2 can leak into the rest of the program.
#pragma once

#include <cstdint>

#include "kernels/intrinsics.h"
#include "kernels/twist.h"

namespace generator::twist {

[[gnu::always_inline]] inline __m256i load8(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

[[gnu::always_inline]] inline __m256i step8(__m256i upper, __m256i lower, __m256i far) {
  const __m256i y = _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi32(static_cast<int>(0x80000000u))),
                                    _mm256_and_si256(lower, _mm256_set1_epi32(0x7fffffff)));
  const __m256i odd = _mm256_sub_epi32(_mm256_setzero_si256(), _mm256_and_si256(y, _mm256_set1_epi32(1)));
  const __m256i matrix = _mm256_and_si256(odd, _mm256_set1_epi32(static_cast<int>(0x9908b0dfu)));
  return _mm256_xor_si256(_mm256_xor_si256(far, _mm256_srli_epi32(y, 1)), matrix);
}

// The next 624 words of the state, in place. Words below kSplit read only
// old words; the later ones read words regenerated at least kSplit = 227
// places before, so eight at a time is safe everywhere but at the two
// seams, done one by one.
[[gnu::always_inline]] inline void regenerate8(std::uint32_t* s) {
  int i = 0;
  for (; i + 8 <= kSplit; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + i),
                        step8(load8(s + i), load8(s + i + 1), load8(s + i + kShift)));
  }
  for (; i < kSplit; ++i) s[i] = step(s[i], s[i + 1], s[i + kShift]);
  for (; i + 8 <= kWords - 1; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + i),
                        step8(load8(s + i), load8(s + i + 1), load8(s + i - kSplit)));
  }
  for (; i < kWords - 1; ++i) s[i] = step(s[i], s[i + 1], s[i - kSplit]);
  s[kWords - 1] = step(s[kWords - 1], s[0], s[kShift - 1]);
}

[[gnu::always_inline]] inline __m256i temper8(__m256i y) {
  y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 11));
  y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 7), _mm256_set1_epi32(static_cast<int>(0x9d2c5680u))));
  y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 15), _mm256_set1_epi32(static_cast<int>(0xefc60000u))));
  return _mm256_xor_si256(y, _mm256_srli_epi32(y, 18));
}

static_assert(kWords % 8 == 0, "the tempering runs eight words at a time to the end");

}  // namespace generator::twist
