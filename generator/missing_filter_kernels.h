// The scan behind MissingFilter::add_until: the index of the first of `count`
// values whose block of 256 has its bit set in `open` (bit b of word b / 32),
// or `count` if none has.
//
// Declarations only, so that the file compiled for AVX-512 shares no inline
// code with the rest of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

std::size_t first_in_open_block_plain(const std::uint32_t* values, std::size_t count, const std::uint32_t* open);
#if defined(__x86_64__)
std::size_t first_in_open_block_avx512(const std::uint32_t* values, std::size_t count, const std::uint32_t* open);
#endif

}  // namespace generator
