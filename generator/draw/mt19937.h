// MT19937, the 32-bit Mersenne Twister, with its standard seeding.
//
// The state is regenerated 624 words at a time; regenerate() and temper()
// are the plain forms, which the vector kernels of draw.h reproduce. The
// stream is exactly that of std::mt19937 (checked word for word in the tests,
// and against the published 10000th output for seed 5489).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernels/twist.h"

namespace generator {

class Mt19937 {
 public:
  static constexpr std::size_t kWords = twist::kWords;
  static constexpr std::size_t kShift = twist::kShift;

  explicit Mt19937(std::uint32_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kWords; ++i) {
      const std::uint32_t prev = state_[i - 1];
      state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
  }

  // The next output, one at a time.
  std::uint32_t operator()() {
    if (next_ == kWords) {
      regenerate();
      next_ = 0;
    }
    return temper(state_[next_++]);
  }

  // The words of the state, for the kernels that regenerate it in place.
  // Valid for a fresh block only: operator() must not be mixed with them.
  std::uint32_t* words() { return state_.data(); }

  static std::uint32_t temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
  }

  // The next 624 words of the state, in place.
  static void regenerate(std::uint32_t* s) {
    constexpr std::size_t kSplit = twist::kSplit;
    for (std::size_t i = 0; i < kSplit; ++i) s[i] = twist::step(s[i], s[i + 1], s[i + kShift]);
    for (std::size_t i = kSplit; i < kWords - 1; ++i) s[i] = twist::step(s[i], s[i + 1], s[i - kSplit]);
    s[kWords - 1] = twist::step(s[kWords - 1], s[0], s[kShift - 1]);
  }

 private:
  void regenerate() { regenerate(state_.data()); }

  alignas(64) std::array<std::uint32_t, kWords> state_{};
  std::size_t next_ = kWords;
};

}  // namespace generator
