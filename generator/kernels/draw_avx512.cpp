// The AVX-512 block kernel: sixteen words at a time, the kept values packed
// by a compress. Compiled with -mavx512f and called only where the processor
// has it; it uses intrinsics alone, so no code built for AVX-512 can leak into
// the rest of the program.
#include "kernels/intrinsics.h"
#include "kernels/kernel_forms.h"
#include "kernels/twist.h"

namespace generator {
namespace {

using twist::kShift;
using twist::kSplit;
using twist::kWords;

inline __m512i twist_lanes(__m512i upper, __m512i lower, __m512i far) {
  // y = the top bit of one word and the lower 31 bits of the next: ternary
  // logic 0xD8 takes b where c is set and a elsewhere.
  const __m512i y = _mm512_ternarylogic_epi32(upper, lower, _mm512_set1_epi32(0x7fffffff), 0xD8);
  const __mmask16 odd = _mm512_test_epi32_mask(y, _mm512_set1_epi32(1));
  const __m512i shifted = _mm512_xor_si512(far, _mm512_srli_epi32(y, 1));
  return _mm512_mask_xor_epi32(shifted, odd, shifted, _mm512_set1_epi32(static_cast<int>(0x9908b0dfu)));
}

inline __m512i load(const std::uint32_t* p) { return _mm512_loadu_si512(p); }

}  // namespace

std::size_t draw_block_avx512(std::uint32_t* s, std::uint32_t* out) {
  // As in the AVX2 kernel: sixteen at a time but at the two seams.
  int i = 0;
  for (; i + 16 <= kSplit; i += 16)
    _mm512_storeu_si512(s + i, twist_lanes(load(s + i), load(s + i + 1), load(s + i + kShift)));
  for (; i < kSplit; ++i) s[i] = twist::step(s[i], s[i + 1], s[i + kShift]);
  for (; i + 16 <= kWords - 1; i += 16) {
    _mm512_storeu_si512(s + i, twist_lanes(load(s + i), load(s + i + 1), load(s + i - kSplit)));
  }
  for (; i < kWords - 1; ++i) s[i] = twist::step(s[i], s[i + 1], s[i - kSplit]);
  s[kWords - 1] = twist::step(s[kWords - 1], s[0], s[kShift - 1]);

  const __m512i limit = _mm512_set1_epi32(static_cast<int>(kDrawLimit));
  std::size_t kept = 0;
  for (int j = 0; j < kWords; j += 16) {
    __m512i y = load(s + j);
    y = _mm512_xor_si512(y, _mm512_srli_epi32(y, 11));
    y = _mm512_xor_si512(y,
                         _mm512_and_si512(_mm512_slli_epi32(y, 7), _mm512_set1_epi32(static_cast<int>(0x9d2c5680u))));
    y = _mm512_xor_si512(y,
                         _mm512_and_si512(_mm512_slli_epi32(y, 15), _mm512_set1_epi32(static_cast<int>(0xefc60000u))));
    y = _mm512_xor_si512(y, _mm512_srli_epi32(y, 18));
    const __mmask16 keep = _mm512_cmple_epu32_mask(y, limit);
    // A compress into a register and a plain store: on some processors a
    // compress straight to memory is many times slower.
    _mm512_storeu_si512(out + kept, _mm512_maskz_compress_epi32(keep, _mm512_srli_epi32(y, 2)));
    kept += static_cast<std::size_t>(_mm_popcnt_u32(keep));
  }
  return kept;
}

}  // namespace generator
