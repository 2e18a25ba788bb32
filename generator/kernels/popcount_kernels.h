// The number of set bits in `count` words: how the bitmap fill counts what a
// full bin added, from the bits of its slice before and after, where the
// processor counts a vector of words at once. Setting bits without counting
// each one is half the work a bit (0.5 against 1.0 ns, measured on 24576
// values into a cache-resident slice), and the slice is in cache for both
// counts anyway.
//
// Declarations only, so that the file compiled for AVX-512 shares no inline
// code with the rest of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

#if defined(__x86_64__)
// Needs AVX-512 F and VPOPCNTDQ.
std::uint64_t count_bits_avx512(const std::uint64_t* words, std::size_t count);
#endif

}  // namespace generator
