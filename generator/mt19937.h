// MT19937, the 32-bit Mersenne Twister, with its standard seeding.
//
// It regenerates and tempers all 624 words in one pass, in loops the compiler
// can vectorise, and then hands them out one by one. The stream is exactly that
// of std::mt19937 (checked word for word in the tests, and against the
// published 10000th output for seed 5489).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace generator {

class Mt19937 {
 public:
  static constexpr std::size_t kWords = 624;

  explicit Mt19937(std::uint32_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kWords; ++i) {
      const std::uint32_t prev = state_[i - 1];
      state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
  }

  std::uint32_t operator()() {
    if (next_ == kWords) refill();
    return out_[next_++];
  }

  // The outputs not yet handed out of the current block (never empty); call
  // consume() with how many of them were used.
  const std::uint32_t* block(std::size_t& available) {
    if (next_ == kWords) refill();
    available = kWords - next_;
    return out_.data() + next_;
  }
  void consume(std::size_t used) { next_ += used; }

  // How many outputs have been handed out so far.
  std::uint64_t outputs_used() const { return blocks_ * kWords - (kWords - next_); }

 private:
  static std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
    const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
  }

  void refill() {
    constexpr std::size_t kShift = 397;
    constexpr std::size_t kSplit = kWords - kShift;
    for (std::size_t i = 0; i < kSplit; ++i) {
      state_[i] = twist(state_[i], state_[i + 1], state_[i + kShift]);
    }
    for (std::size_t i = kSplit; i < kWords - 1; ++i) {
      state_[i] = twist(state_[i], state_[i + 1], state_[i - kSplit]);
    }
    state_[kWords - 1] = twist(state_[kWords - 1], state_[0], state_[kShift - 1]);
    for (std::size_t i = 0; i < kWords; ++i) {
      std::uint32_t y = state_[i];
      y ^= y >> 11;
      y ^= (y << 7) & 0x9d2c5680u;
      y ^= (y << 15) & 0xefc60000u;
      y ^= y >> 18;
      out_[i] = y;
    }
    next_ = 0;
    ++blocks_;
  }

  std::array<std::uint32_t, kWords> state_{};
  std::array<std::uint32_t, kWords> out_{};
  std::size_t next_ = kWords;
  std::uint64_t blocks_ = 0;
};

}  // namespace generator
