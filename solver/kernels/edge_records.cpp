// The edge_records kernel (kernel_table.h): one row of an edge order's
// records, those of a key range packed together. The plain and AVX2 forms
// are one loop that writes every record and counts only those in range (no
// branch on a test the processor cannot predict); the AVX-512 form packs
// eight records at a time with a compress into a register and a plain store
// (on some processors a compress straight to memory is many times slower).
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/sweep_edge.h"

namespace solver {
namespace {

[[gnu::always_inline]] inline std::size_t edge_records(const std::uint32_t* keys, const std::int32_t* to,
                                                       std::size_t count, std::uint32_t from, KeyRange range,
                                                       std::uint64_t* out, std::size_t done = 0, std::size_t kept = 0) {
  const std::uint64_t width = range.end - range.first;
  for (std::size_t j = done; j < count; ++j) {
    out[kept] = std::uint64_t{keys[j]} << 32 | sweep_edge(from, static_cast<std::uint32_t>(to[j]), false);
    kept += std::uint64_t{keys[j]} - range.first < width ? 1 : 0;
  }
  return kept;
}

}  // namespace

std::size_t edge_records_plain(const std::uint32_t* keys, const std::int32_t* to, std::size_t count, std::uint32_t from,
                               KeyRange range, std::uint64_t* out) {
  return edge_records(keys, to, count, from, range, out);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] std::size_t edge_records_avx2(const std::uint32_t* keys, const std::int32_t* to,
                                                      std::size_t count, std::uint32_t from, KeyRange range,
                                                      std::uint64_t* out) {
  return edge_records(keys, to, count, from, range, out);
}

[[gnu::target("avx512f")]] std::size_t edge_records_avx512(const std::uint32_t* keys, const std::int32_t* to,
                                                           std::size_t count, std::uint32_t from, KeyRange range,
                                                           std::uint64_t* out) {
  const __m512i first = _mm512_set1_epi64(static_cast<long long>(range.first));
  const __m512i width = _mm512_set1_epi64(static_cast<long long>(range.end - range.first));
  const __m512i from_bits = _mm512_set1_epi64(from);
  std::size_t kept = 0;
  std::size_t j = 0;
  // Eight at a time while the eight stored past the last kept lie within
  // the row's room (kept <= j).
  for (; j + 8 <= count; j += 8) {
    const __m512i key = _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + j)));
    const __m512i end = _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + j)));
    const __mmask8 in = _mm512_cmplt_epu64_mask(_mm512_sub_epi64(key, first), width);
    const __m512i record =
        _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi64(key, 32), _mm512_slli_epi64(end, kSweepEndBits)), from_bits);
    _mm512_storeu_si512(out + kept, _mm512_maskz_compress_epi64(in, record));
    kept += static_cast<std::size_t>(__builtin_popcount(in));
  }
  return edge_records(keys, to, count, from, range, out, j, kept);
}
#endif

}  // namespace solver
