// The AVX-512 form of the sift step (kernel_table.h): sixteen words at a
// time, tempered, their blocks' bits fetched by one gather from the summary
// (or picked by a lane permute where the summary fits one register), and
// the values that the rule keeps and whose block is open compressed into a
// register and stored whole (`found` has room past the last). Compiled with
// -mavx512f and called only where the processor has it; intrinsics alone,
// so no code built for AVX-512 can leak into the rest of the program.
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/twist_avx512.h"

namespace generator {
namespace {

// The sift of one block, the summary's words for sixteen blocks read by
// `words_of` (the blocks' word indices to the words).
template <class WordsOf>
[[gnu::always_inline]] inline std::size_t sift(std::uint32_t* s, int shift, WordsOf words_of, std::uint32_t* found,
                                               std::size_t& kept) {
  twist::regenerate16(s);
  const __m512i last = _mm512_set1_epi32(static_cast<int>(kDrawLimit / 4));
  const __m512i low5 = _mm512_set1_epi32(31);
  const __m512i one = _mm512_set1_epi32(1);
  const __m128i by = _mm_cvtsi32_si128(shift);
  std::size_t written = 0;
  std::size_t taken = 0;
  for (int j = 0; j < twist::kWords; j += 16) {
    const __m512i values = _mm512_srli_epi32(twist::temper16(twist::load16(s + j)), 2);
    // The rule keeps an output exactly when its value is at most 1000000000.
    const __mmask16 keep = _mm512_cmple_epu32_mask(values, last);
    const __m512i block = _mm512_srl_epi32(values, by);
    const __m512i word = words_of(_mm512_srli_epi32(block, 5));
    const __mmask16 hit =
        _mm512_mask_test_epi32_mask(keep, word, _mm512_sllv_epi32(one, _mm512_and_si512(block, low5)));
    // A compress into a register and a plain store: on some processors a
    // compress straight to memory is many times slower.
    _mm512_storeu_si512(found + written, _mm512_maskz_compress_epi32(hit, values));
    written += static_cast<std::size_t>(_mm_popcnt_u32(hit));
    taken += static_cast<std::size_t>(_mm_popcnt_u32(keep));
  }
  kept = taken;
  return written;
}

}  // namespace

std::size_t sift_block_avx512(std::uint32_t* s, int shift, const std::uint32_t* open, std::uint32_t* found,
                              std::size_t& kept) {
  if (shift < kRegisterSummaryShift) {
    return sift(
        s, shift, [open](__m512i index) { return _mm512_i32gather_epi32(index, open, 4); }, found, kept);
  }
  // At most 256 blocks: their summary is at most eight words, the rest of
  // the register zero.
  const int words = register_summary_words(shift);
  const __m512i summary = _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << words) - 1), open);
  return sift(
      s, shift, [summary](__m512i index) { return _mm512_permutexvar_epi32(index, summary); }, found, kept);
}

}  // namespace generator
