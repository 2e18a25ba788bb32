// MT19937, the 32-bit Mersenne Twister, with its standard seeding.
//
// The state is regenerated 624 words at a time (kernels/twist.h), which the
// draw kernels of kernels/kernel_table.h do in place through words(). The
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
    return twist::temper(state_[next_++]);
  }

  // The words of the state, for the kernels that regenerate it in place.
  // Valid for a fresh block only: operator() must not be mixed with them.
  std::uint32_t* words() { return state_.data(); }

 private:
  void regenerate() { twist::regenerate(state_.data()); }

  alignas(64) std::array<std::uint32_t, kWords> state_{};
  std::size_t next_ = kWords;
};

}  // namespace generator
