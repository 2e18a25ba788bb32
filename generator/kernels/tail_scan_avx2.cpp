// The AVX2 form of the scan step (kernel_table.h): eight draws at a time,
// their blocks' bits fetched by one gather from the cache-resident summary,
// each lane's bit shifted to its sign for one mask, and the hits' indices
// moved to the front by a row of the compress table and stored whole
// (`found` has room past the last). Compiled with -mavx2 and called only
// where the processor has it; intrinsics alone, so no code built for AVX2
// can leak into the rest of the program.
#include "kernels/compress_table.h"
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/summary_avx2.h"

namespace generator {

std::size_t in_open_blocks_avx2(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                std::uint32_t* found) {
  const __m128i by = _mm_cvtsi32_si128(shift);
  std::size_t written = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i block = _mm256_srl_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)), by);
    const int hit = _mm256_movemask_ps(_mm256_castsi256_ps(open_signs8(open, block)));
    const __m256i lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.lanes[hit]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(found + written),
                        _mm256_add_epi32(lanes, _mm256_set1_epi32(static_cast<int>(i))));
    written += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(hit)));
  }
  return scan_open_blocks_from(values, i, count, shift, open, found, written);
}

}  // namespace generator
