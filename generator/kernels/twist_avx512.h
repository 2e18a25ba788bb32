// The MT19937 regeneration and tempering on AVX-512 vectors, sixteen words
// at a time, for the AVX-512 kernels that draw a block (the draw and sift
// steps). Only files compiled with -mavx512f include it; always inlined, so
// no code built for AVX-512 can leak into the rest of the program.
#pragma once

#include <cstdint>

#include "kernels/intrinsics.h"
#include "kernels/twist.h"

namespace generator::twist {

[[gnu::always_inline]] inline __m512i load16(const std::uint32_t* p) { return _mm512_loadu_si512(p); }

[[gnu::always_inline]] inline __m512i step16(__m512i upper, __m512i lower, __m512i far) {
  // y = the top bit of one word and the lower 31 bits of the next: ternary
  // logic 0xD8 takes b where c is set and a elsewhere.
  const __m512i y = _mm512_ternarylogic_epi32(upper, lower, _mm512_set1_epi32(0x7fffffff), 0xD8);
  const __mmask16 odd = _mm512_test_epi32_mask(y, _mm512_set1_epi32(1));
  const __m512i shifted = _mm512_xor_si512(far, _mm512_srli_epi32(y, 1));
  return _mm512_mask_xor_epi32(shifted, odd, shifted, _mm512_set1_epi32(static_cast<int>(0x9908b0dfu)));
}

// The next 624 words of the state, in place: as regenerate8 (twist_avx2.h),
// sixteen at a time but at the two seams.
[[gnu::always_inline]] inline void regenerate16(std::uint32_t* s) {
  int i = 0;
  for (; i + 16 <= kSplit; i += 16)
    _mm512_storeu_si512(s + i, step16(load16(s + i), load16(s + i + 1), load16(s + i + kShift)));
  for (; i < kSplit; ++i) s[i] = step(s[i], s[i + 1], s[i + kShift]);
  for (; i + 16 <= kWords - 1; i += 16) {
    _mm512_storeu_si512(s + i, step16(load16(s + i), load16(s + i + 1), load16(s + i - kSplit)));
  }
  for (; i < kWords - 1; ++i) s[i] = step(s[i], s[i + 1], s[i - kSplit]);
  s[kWords - 1] = step(s[kWords - 1], s[0], s[kShift - 1]);
}

[[gnu::always_inline]] inline __m512i temper16(__m512i y) {
  y = _mm512_xor_si512(y, _mm512_srli_epi32(y, 11));
  y = _mm512_xor_si512(y, _mm512_and_si512(_mm512_slli_epi32(y, 7), _mm512_set1_epi32(static_cast<int>(0x9d2c5680u))));
  y = _mm512_xor_si512(y, _mm512_and_si512(_mm512_slli_epi32(y, 15), _mm512_set1_epi32(static_cast<int>(0xefc60000u))));
  return _mm512_xor_si512(y, _mm512_srli_epi32(y, 18));
}

static_assert(kWords % 16 == 0, "the tempering runs sixteen words at a time to the end");

}  // namespace generator::twist
