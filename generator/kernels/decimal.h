// Decimal digits without a division per digit: eight digits at once in the
// lanes of one 64-bit word (SWAR), and a table of every three-digit ending.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace generator::decimal {

// The eight decimal digits of v < 10^8 as ASCII, first digit in the lowest
// byte: two 4-digit halves split into 2-digit and then 1-digit lanes of one
// 64-bit word (multiply-shift division in every lane at once).
inline std::uint64_t eight_digits(std::uint32_t v) {
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  std::uint64_t t = ((x * 10486) >> 20) & 0x0000007F0000007Full;
  x = t + ((x - t * 100) << 16);
  t = ((x * 103) >> 10) & 0x000F000F000F000Full;
  x = t + ((x - t * 10) << 8);
  return x + 0x3030303030303030ull;
}

// kPowers[i] is the least number of i + 1 digits (kPowers[0] = 0 counts 0 as
// a number of no digits); kPowers[10] lies beyond every 32-bit number, so a
// loop that lengthens a number's digits as it grows stops there.
inline constexpr std::uint64_t kPowers[] = {0,       10,       100,       1000,       10000,      100000,
                                            1000000, 10000000, 100000000, 1000000000, 10000000000};

// The number of digits of v.
inline int length(std::uint32_t v) {
  // Digits from the bit length, corrected by one comparison.
  const int guess = (std::bit_width(v) * 1233) >> 12;
  return guess + (v >= kPowers[guess] ? 1 : 0);
}

// Writes the one or two digits of v < 100 at out and returns their end: the
// digits above the last eight of a 32-bit number.
inline char* write_leading(char* out, std::uint32_t v) {
  if (v >= 10) *out++ = static_cast<char>('0' + v / 10);
  *out++ = static_cast<char>('0' + v % 10);
  return out;
}

// Writes v's digits at out and returns their end; may write up to 16 bytes.
inline char* write(char* out, std::uint32_t v) {
  if (v >= 100'000'000) {
    const std::uint32_t high = v / 100'000'000;
    out = write_leading(out, high);
    const std::uint64_t low = eight_digits(v - high * 100'000'000);
    std::memcpy(out, &low, 8);
    return out + 8;
  }
  // Fewer than nine digits: drop the leading zeros of the eight.
  const int digits = length(v);
  const std::uint64_t word = eight_digits(v) >> (8 * (8 - digits));
  std::memcpy(out, &word, 8);
  return out + digits;
}

// "000 " to "999 ": the last three digits of a number and a space.
struct Triples {
  std::array<char, 4000> text{};
  constexpr Triples() {
    for (std::size_t i = 0; i < 1000; ++i) {
      text[4 * i] = static_cast<char>('0' + i / 100);
      text[4 * i + 1] = static_cast<char>('0' + i / 10 % 10);
      text[4 * i + 2] = static_cast<char>('0' + i % 10);
      text[4 * i + 3] = ' ';
    }
  }
};
inline constexpr Triples kTriples;

}  // namespace generator::decimal
