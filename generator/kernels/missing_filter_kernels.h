// The scan behind MissingFilter::add_until: writes to `found` the indices,
// in order, of those of `count` values whose block (value >> shift) has its
// bit set in `open` (bit b of word b / 32), and returns how many it wrote.
// `found` has room for `count` indices and 16 more.
//
// Declarations only, so that the file compiled for AVX-512 shares no inline
// code with the rest of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

std::size_t in_open_blocks_plain(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                 std::uint32_t* found);
#if defined(__x86_64__)
std::size_t in_open_blocks_avx512(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                  std::uint32_t* found);
#endif

}  // namespace generator
