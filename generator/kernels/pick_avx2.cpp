// The AVX2 parity walk: the rank parity of every bit of a word by one carry-
// less multiply, and the chosen bits' positions a byte at a time: a table
// gives the positions of a byte's set bits, eight to a word, and they are
// widened, offset and stored as eight values at once, so no step depends on
// a branch. Compiled with -mavx2, -mpopcnt and -mpclmul and called only
// where the processor has them; intrinsics and a table of its own only, so
// nothing built for AVX2 is shared with the rest of the program.
#include <array>

#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"

namespace generator {
namespace {

// For each byte, the positions of its set bits, ascending, one to a byte of
// the entry (the rest zero).
constexpr std::array<std::uint64_t, 256> kPositions = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    int filled = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if ((byte >> bit) & 1) table[byte] |= std::uint64_t{bit} << (8 * filled++);
    }
  }
  return table;
}();

}  // namespace

std::size_t pick_parity_avx2(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                             std::uint32_t* out) {
  const __m128i ones = _mm_set1_epi64x(-1);
  std::uint64_t odd = carry;
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i, base += 64) {
    const std::uint64_t w = words[i];
    // Bit j of the product with all ones is the parity of bits 0..j of w.
    const auto prefix = static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(w)), ones, 0)));
    const std::uint64_t pick = w & (prefix ^ (0 - (odd & 1)));
    odd += static_cast<std::uint64_t>(_mm_popcnt_u64(w));
    // Eight values stored for every byte, unconditionally; those past the
    // byte's set bits are overwritten by the next byte's.
    for (int b = 0; b < 64; b += 8) {
      const unsigned byte = static_cast<unsigned>(pick >> b) & 0xFFu;
      const __m256i at = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(kPositions[byte])));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + written),
                          _mm256_add_epi32(at, _mm256_set1_epi32(static_cast<int>(base + static_cast<unsigned>(b)))));
      written += static_cast<std::size_t>(_mm_popcnt_u32(byte));
    }
  }
  carry = odd;
  return written;
}

}  // namespace generator
