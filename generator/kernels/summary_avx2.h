// The tail summary's bits for eight blocks at once, on AVX2 vectors, for the
// AVX2 scan and sift. Only files compiled with -mavx2 include it; always
// inlined, so no code built for AVX2 can leak into the rest of the program.
#pragma once

#include <cstdint>

#include "kernels/intrinsics.h"

namespace generator {

// Bit b of `open` (bit b % 32 of word b / 32) for each lane's block b, as
// the lane's sign: one gather of the lanes' words, each shifted left by
// 31 - (b % 32).
[[gnu::always_inline]] inline __m256i open_signs8(const std::uint32_t* open, __m256i block) {
  const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(open), _mm256_srli_epi32(block, 5), 4);
  return _mm256_sllv_epi32(word, _mm256_andnot_si256(block, _mm256_set1_epi32(31)));
}

}  // namespace generator
