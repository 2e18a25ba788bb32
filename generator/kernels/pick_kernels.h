// The parity walk behind BitmapSample: for `count` words of the bitmap
// starting at value `base`, writes the values whose rank has the parity
// `carry` says (its lowest bit, counting the values of the earlier words),
// ascending, to `out`, and returns how many it wrote; `carry` then counts
// these words too. `out` must have room for 32 values per word and 32 more.
//
// Declarations only, so that the file compiled for AVX-512 shares no inline
// code with the rest of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

std::size_t pick_parity_plain(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                              std::uint32_t* out);
#if defined(__x86_64__)
// Needs AVX-512 F, BW and VBMI2, and PCLMULQDQ.
std::size_t pick_parity_avx512(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                               std::uint32_t* out);
#endif

}  // namespace generator
