// The block kernels behind DrawStream: each regenerates the 624 words of an
// MT19937 state in place, tempers them, and writes the values that the draw
// rule keeps (outputs up to kDrawLimit, divided by 4) to `out`, in stream
// order, returning how many it wrote. `out` must have room for
// kKernelOutput values: vector kernels store whole vectors past the last one.
//
// Declarations only, so that the files compiled for wider instruction sets
// share no inline code with the rest of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

// Outputs above this are thrown away, so that each value from 0 to
// 1000000000 takes exactly four of the outputs kept.
inline constexpr std::uint32_t kDrawLimit = 4'000'000'003u;

inline constexpr std::size_t kKernelOutput = 624 + 16;

std::size_t draw_block_plain(std::uint32_t* state, std::uint32_t* out);
#if defined(__x86_64__)
std::size_t draw_block_avx2(std::uint32_t* state, std::uint32_t* out);
std::size_t draw_block_avx512(std::uint32_t* state, std::uint32_t* out);
#endif

}  // namespace generator
