// The tail summary's bits for eight blocks at once, on AVX2 vectors, for the
// AVX2 scan and sift: gathered from memory, or picked from a register where
// the summary fits one. Only files compiled with -mavx2 include it; always
// inlined, so no code built for AVX2 can leak into the rest of the program.
#pragma once

#include <cstdint>

#include "kernels/intrinsics.h"
#include "kernels/kernel_table.h"

namespace generator {

// Each lane's summary word (the one of its block b) shifted left by
// 31 - (b % 32), so that the block's bit is the lane's sign.
[[gnu::always_inline]] inline __m256i bit_as_sign(__m256i word, __m256i block) {
  return _mm256_sllv_epi32(word, _mm256_andnot_si256(block, _mm256_set1_epi32(31)));
}

// Bit b of `open` (bit b % 32 of word b / 32) for each lane's block b, as
// the lane's sign: one gather of the lanes' words.
[[gnu::always_inline]] inline __m256i open_signs8(const std::uint32_t* open, __m256i block) {
  return bit_as_sign(_mm256_i32gather_epi32(reinterpret_cast<const int*>(open), _mm256_srli_epi32(block, 5), 4), block);
}

// A summary of at most 256 blocks (blocks of 2^shift values, shift at
// least kRegisterSummaryShift) in one register, its words past the summary
// zero.
[[gnu::always_inline]] inline __m256i summary_in_register(const std::uint32_t* open, int shift) {
  const int words = register_summary_words(shift);
  const __m256i present = _mm256_cmpgt_epi32(_mm256_set1_epi32(words), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(open), present);
}

// open_signs8 for a summary in a register: its words picked by a lane
// permute, with no gather at all.
[[gnu::always_inline]] inline __m256i open_signs8(__m256i summary, __m256i block) {
  return bit_as_sign(_mm256_permutevar8x32_epi32(summary, _mm256_srli_epi32(block, 5)), block);
}

}  // namespace generator
