// The pocket_row kernel (kernel_table.h): the candidates of a pocket's row
// that lie after its first end about the pocket's second corner, packed
// together. The plain and AVX2 forms are one loop that writes every
// candidate and counts only those kept (no branch on a test the processor
// cannot predict: about a third are kept); the AVX-512 form packs sixteen
// at a time with compresses into registers and plain stores, as
// edge_records does.
#include <bit>

#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"

namespace solver {
namespace {

[[gnu::always_inline]] inline std::size_t pocket_row(const std::int32_t* places, const Point* to,
                                                     const std::int32_t* numbers, std::size_t count, std::int32_t place,
                                                     Point* to_out, std::int32_t* numbers_out, std::size_t done = 0,
                                                     std::size_t kept = 0) {
  for (std::size_t j = done; j < count; ++j) {
    to_out[kept] = to[j];
    numbers_out[kept] = numbers[j];
    kept += places[j] > place ? 1 : 0;
  }
  return kept;
}

}  // namespace

std::size_t pocket_row_plain(const std::int32_t* places, const Point* to, const std::int32_t* numbers,
                             std::size_t count, std::int32_t place, Point* to_out, std::int32_t* numbers_out) {
  return pocket_row(places, to, numbers, count, place, to_out, numbers_out);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] std::size_t pocket_row_avx2(const std::int32_t* places, const Point* to,
                                                    const std::int32_t* numbers, std::size_t count, std::int32_t place,
                                                    Point* to_out, std::int32_t* numbers_out) {
  return pocket_row(places, to, numbers, count, place, to_out, numbers_out);
}

[[gnu::target("avx512f")]] std::size_t pocket_row_avx512(const std::int32_t* places, const Point* to,
                                                         const std::int32_t* numbers, std::size_t count,
                                                         std::int32_t place, Point* to_out, std::int32_t* numbers_out) {
  static_assert(sizeof(Point) == 8);
  const __m512i mine = _mm512_set1_epi32(place);
  std::size_t kept = 0;
  std::size_t j = 0;
  // Sixteen at a time while the sixteen stored past the last kept lie
  // within the row's room (kept <= j).
  for (; j + 16 <= count; j += 16) {
    const __mmask16 later = _mm512_cmpgt_epi32_mask(_mm512_loadu_si512(places + j), mine);
    const auto low = static_cast<__mmask8>(later), high = static_cast<__mmask8>(later >> 8);
    _mm512_storeu_si512(numbers_out + kept, _mm512_maskz_compress_epi32(later, _mm512_loadu_si512(numbers + j)));
    _mm512_storeu_si512(to_out + kept, _mm512_maskz_compress_epi64(low, _mm512_loadu_si512(to + j)));
    const std::size_t low_kept = kept + static_cast<std::size_t>(std::popcount(static_cast<unsigned>(low)));
    _mm512_storeu_si512(to_out + low_kept, _mm512_maskz_compress_epi64(high, _mm512_loadu_si512(to + j + 8)));
    kept = low_kept + static_cast<std::size_t>(std::popcount(static_cast<unsigned>(high)));
  }
  return pocket_row(places, to, numbers, count, place, to_out, numbers_out, j, kept);
}
#endif

}  // namespace solver
