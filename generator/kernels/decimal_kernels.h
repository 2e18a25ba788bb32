// Decimal formatting of many values at once, for the values of nine digits
// (nine in ten of the range): each followed by a space, ten bytes a value.
// Writes the first count / 8 * 8 of `values` at `out` and returns the end.
//
// Declarations only, so that the file compiled for AVX-512 shares no inline
// code with the rest of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator::decimal {

#if defined(__x86_64__)
// Needs AVX-512 F, BW and VBMI. Every value must lie in [10^8, 10^9).
char* put_nine_digits_avx512(char* out, const std::uint32_t* values, std::size_t count);
#endif

}  // namespace generator::decimal
