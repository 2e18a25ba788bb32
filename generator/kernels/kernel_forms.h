// Every form of every step of kernel_table.h, for the table to list and the
// kernel files to define; nothing else includes this. Declarations only, so
// that the files compiled for wider instruction sets share no inline code
// with the rest of the program.
#pragma once

#include "kernels/kernel_table.h"

namespace generator {

std::size_t draw_block_plain(std::uint32_t* state, std::uint32_t* out);
// The plain scan of values[from, count), its indices appended to found
// from `written` on; returns the new count.
std::size_t scan_open_blocks_from(const std::uint32_t* values, std::size_t from, std::size_t count, int shift,
                                  const std::uint32_t* open, std::uint32_t* found, std::size_t written);
std::size_t in_open_blocks_plain(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                 std::uint32_t* found);
std::size_t sift_block_plain(std::uint32_t* state, int shift, const std::uint32_t* open, std::uint32_t* found,
                             std::size_t& kept);
std::uint64_t enter_bin_plain(std::uint64_t* words, const std::uint32_t* values, std::size_t size, std::size_t first,
                              std::size_t end);
std::size_t pick_parity_plain(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                              std::uint32_t* out);
char* put_ascending_plain(char* out, const std::uint32_t* values, std::size_t count);
// The first of the ascending values[0, count) that is not below v: where
// the digits' vector forms find their runs of nine-digit values.
std::size_t first_not_below(const std::uint32_t* values, std::size_t count, std::uint32_t v);

#if defined(__x86_64__)
std::size_t draw_block_avx2(std::uint32_t* state, std::uint32_t* out);
std::size_t draw_block_avx512(std::uint32_t* state, std::uint32_t* out);
std::size_t in_open_blocks_avx2(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                std::uint32_t* found);
std::size_t in_open_blocks_avx512(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                  std::uint32_t* found);
std::size_t sift_block_avx2(std::uint32_t* state, int shift, const std::uint32_t* open, std::uint32_t* found,
                            std::size_t& kept);
std::size_t sift_block_avx512(std::uint32_t* state, int shift, const std::uint32_t* open, std::uint32_t* found,
                              std::size_t& kept);
std::uint64_t enter_bin_avx512(std::uint64_t* words, const std::uint32_t* values, std::size_t size, std::size_t first,
                               std::size_t end);
std::size_t pick_parity_avx2(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                             std::uint32_t* out);
std::size_t pick_parity_avx512(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                               std::uint32_t* out);
char* put_ascending_avx2(char* out, const std::uint32_t* values, std::size_t count);
char* put_ascending_avx512(char* out, const std::uint32_t* values, std::size_t count);
#endif

}  // namespace generator
