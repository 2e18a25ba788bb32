// The MT19937 recurrence: one step, a whole regeneration of the 624 words,
// and the tempering of a word, shared by the engine (draw/mt19937.h), the
// plain draw kernel and the vector kernels' seams. Always inlined, so that a
// kernel built for wider vectors emits no copy of them that the rest of the
// program could link to.
#pragma once

#include <cstdint>

namespace generator::twist {

inline constexpr int kWords = 624;
inline constexpr int kShift = 397;
// Words below kSplit read words not yet regenerated; later ones read words
// regenerated kSplit places before.
inline constexpr int kSplit = kWords - kShift;

[[gnu::always_inline]] inline std::uint32_t step(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
}

// The next 624 words of the state, in place.
[[gnu::always_inline]] inline void regenerate(std::uint32_t* s) {
  for (int i = 0; i < kSplit; ++i) s[i] = step(s[i], s[i + 1], s[i + kShift]);
  for (int i = kSplit; i < kWords - 1; ++i) s[i] = step(s[i], s[i + 1], s[i - kSplit]);
  s[kWords - 1] = step(s[kWords - 1], s[0], s[kShift - 1]);
}

[[gnu::always_inline]] inline std::uint32_t temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace generator::twist
