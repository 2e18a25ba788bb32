// One step of the MT19937 recurrence and the shape of a regeneration, shared
// by the plain engine and the vector kernels' seams. Always inlined, so that
// a kernel built for wider vectors emits no copy of it that the rest of the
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

}  // namespace generator::twist
