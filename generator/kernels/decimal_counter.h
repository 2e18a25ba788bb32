// A number's decimal digits kept up to date as it grows by small steps: the
// step's digits are added to the last eight digits in the lanes of one 64-bit
// word, with the carries running from lane to lane in the add itself. Every
// lane is biased by 246 first, so that a lane's sum passes 255 exactly when
// it reaches ten; the lanes that did not carry then lose the bias again.
// About a dozen instructions a number, against three dozen for formatting it
// afresh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/decimal.h"

namespace generator::decimal {

// Steps below this go through the lanes.
inline constexpr std::uint32_t kLongestStep = 2048;

// The lanes of every short step, each biased by 246.
struct StepLanes {
  std::array<std::uint64_t, kLongestStep> lanes{};
  constexpr StepLanes() {
    for (std::uint32_t s = 0; s < kLongestStep; ++s) {
      lanes[s] = 0xF6F6F6F6F6F6F6F6ull + (s % 10) + (std::uint64_t{s / 10 % 10} << 8) +
                 (std::uint64_t{s / 100 % 10} << 16) + (std::uint64_t{s / 1000} << 24);
    }
  }
};
inline constexpr StepLanes kStepLanes;

class Counter {
 public:
  // v > 0.
  explicit Counter(std::uint32_t v) { set(v); }

  // Moves to v >= the current value, writes its digits and a space at out,
  // and returns their end; may write up to 16 bytes.
  char* step_to(std::uint32_t v, char* out) {
    const std::uint32_t step = v - value_;
    if (step >= kLongestStep) {
      set(v);
    } else {
      std::uint64_t sum;
      const bool carried = __builtin_add_overflow(low_, kStepLanes.lanes[step], &sum);
      const std::uint64_t kept = (sum >> 7) & 0x0101010101010101ull;
      low_ = sum - kept * 0xF6;
      value_ = v;
      if (carried) ++high_;
      while (v >= kPowers[length_]) ++length_;
    }
    return write(out);
  }

 private:
  // Lane i holds the digit of 10^i.
  static std::uint64_t lanes(std::uint32_t v) { return __builtin_bswap64(eight_digits(v)) - 0x3030303030303030ull; }

  void set(std::uint32_t v) {
    value_ = v;
    high_ = v / 100'000'000;
    low_ = lanes(v - high_ * 100'000'000);
    length_ = static_cast<std::uint32_t>(length(v));
  }

  char* write(char* out) const {
    const std::uint64_t text = __builtin_bswap64(low_) + 0x3030303030303030ull;
    if (length_ <= 8) {
      const std::uint64_t word = text >> (8 * (8 - length_));
      std::memcpy(out, &word, 8);
      out[length_] = ' ';
      return out + length_ + 1;
    }
    out = write_leading(out, high_);  // two digits: 1000000000, the largest value drawn, and above
    std::memcpy(out, &text, 8);
    out[8] = ' ';
    return out + 9;
  }

  std::uint32_t value_ = 0;
  std::uint32_t high_ = 0;    // value_ / 10^8
  std::uint64_t low_ = 0;     // the lanes of value_ % 10^8
  std::uint32_t length_ = 0;  // at least 1, as value_ > 0
};

}  // namespace generator::decimal
