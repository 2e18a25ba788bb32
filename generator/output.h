// Buffered writing of decimal integers to a file descriptor.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace generator {

// A write to the output failed; `error` is the errno value.
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(int error);
  int error;
};

class Output {
 public:
  explicit Output(int fd, std::size_t capacity = std::size_t{1} << 20);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(char c) {
    if (used_ == capacity_) flush();
    buffer_[used_++] = c;
  }

  // A value and the character after it.
  void put(std::uint32_t value, char separator) {
    if (capacity_ - used_ < kSlack) flush();
    char* const end = write_decimal(buffer_.get() + used_, value);
    *end = separator;
    used_ = static_cast<std::size_t>(end + 1 - buffer_.get());
  }

  void put(std::int32_t value);

  // Hands everything buffered to the descriptor; throws WriteError.
  void flush();

  // Writes value's digits at out and returns their end. May write up to
  // kSlack bytes from out.
  static char* write_decimal(char* out, std::uint32_t value) {
    if (value >= 100'000'000) {
      const std::uint32_t high = value / 100'000'000;
      if (high >= 10) {
        std::memcpy(out, kPairs + 2 * std::size_t{high}, 2);
        out += 2;
      } else {
        *out++ = static_cast<char>('0' + high);
      }
      const std::uint64_t low = eight_digits(value - high * 100'000'000);
      std::memcpy(out, &low, 8);
      return out + 8;
    }
    // Fewer than nine digits: drop the leading zeros of the eight.
    const int length = decimal_length(value);
    const std::uint64_t digits = eight_digits(value) >> (8 * (8 - length));
    std::memcpy(out, &digits, 8);
    return out + length;
  }

 private:
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  static constexpr std::size_t kSlack = 16;

  // The eight decimal digits of v < 10^8 as ASCII, first digit in the lowest
  // byte: two 4-digit halves split into 2-digit and then 1-digit lanes of one
  // 64-bit word (multiply-shift division in every lane at once).
  static std::uint64_t eight_digits(std::uint32_t v) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
    std::uint64_t t = ((x * 10486) >> 20) & 0x0000007F0000007Full;
    x = t + ((x - t * 100) << 16);
    t = ((x * 103) >> 10) & 0x000F000F000F000Full;
    x = t + ((x - t * 10) << 8);
    return x + 0x3030303030303030ull;
  }

  static int decimal_length(std::uint32_t v) {
    static constexpr std::uint32_t kPowers[] = {0,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
    // Digits from the bit length, corrected by one comparison.
    const int guess = (std::bit_width(v) * 1233) >> 12;
    return guess + (v >= kPowers[guess] ? 1 : 0);
  }

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

}  // namespace generator
