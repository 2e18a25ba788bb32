// The AVX2 form of the sift step (kernel_table.h): eight words at a time,
// tempered, their blocks' bits fetched by one gather from the summary, and
// the values that the rule keeps and whose block is open moved to the front
// by a row of the compress table and stored whole (`found` has room past the
// last). A summary small enough to sit in one register is read from there
// rather than gathered. Compiled with -mavx2 and called only where the
// processor has it; intrinsics alone, so no code built for AVX2 can leak
// into the rest of the program.
#include "kernels/compress_table.h"
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/summary_avx2.h"
#include "kernels/twist_avx2.h"

namespace generator {
namespace {

// The sift of one block, the summary's words read by `open_signs` (the
// blocks of eight lanes to the signs of their bits).
template <class OpenSigns>
[[gnu::always_inline]] inline std::size_t sift(std::uint32_t* s, int shift, OpenSigns open_signs, std::uint32_t* found,
                                               std::size_t& kept) {
  twist::regenerate8(s);
  const __m256i last = _mm256_set1_epi32(static_cast<int>(kDrawLimit / 4));
  const __m128i by = _mm_cvtsi32_si128(shift);
  __m256i dropped = _mm256_setzero_si256();  // -1 a lane for each output thrown away
  std::size_t written = 0;
  for (int j = 0; j < twist::kWords; j += 8) {
    const __m256i values = _mm256_srli_epi32(twist::temper8(twist::load8(s + j)), 2);
    // The rule keeps an output exactly when its value is at most 1000000000
    // (values are below 2^30, so a signed compare serves).
    const __m256i past = _mm256_cmpgt_epi32(values, last);
    dropped = _mm256_add_epi32(dropped, past);
    const __m256i block = _mm256_srl_epi32(values, by);
    const __m256i sign = _mm256_andnot_si256(past, open_signs(block));
    const int hit = _mm256_movemask_ps(_mm256_castsi256_ps(sign));
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.lanes[hit]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(found + written), _mm256_permutevar8x32_epi32(values, order));
    written += static_cast<std::size_t>(_mm_popcnt_u32(static_cast<unsigned>(hit)));
  }
  __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(dropped), _mm256_extracti128_si256(dropped, 1));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xb1));
  // The sum is minus the outputs thrown away, at most 624 of them.
  const int thrown = -_mm_cvtsi128_si32(sum);
  kept = static_cast<std::size_t>(twist::kWords - thrown);
  return written;
}

}  // namespace

std::size_t sift_block_avx2(std::uint32_t* s, int shift, const std::uint32_t* open, std::uint32_t* found,
                            std::size_t& kept) {
  if (shift < kRegisterSummaryShift) {
    return sift(
        s, shift, [open](__m256i block) { return open_signs8(open, block); }, found, kept);
  }
  const __m256i summary = summary_in_register(open, shift);
  return sift(
      s, shift, [summary](__m256i block) { return open_signs8(summary, block); }, found, kept);
}

}  // namespace generator
