// The key by which the edge orders sort directions: 31 bits that never
// decrease with the direction's angle in [0, 2 pi), the quadrant in the top
// two and the first 29 bits of a correctly rounded "diamond angle" (|dy| /
// (|dx| + |dy|), or |dx| / ..., by quadrant) below. Rounding is monotone, so
// the key is exact where it must be: a smaller key means a smaller
// direction, and equal directions have equal keys. Directions with equal
// keys lie in one quadrant, where a cross product orders them exactly.
#pragma once

#include <cstdint>

namespace solver {

inline constexpr std::uint32_t kKeyBits = 31;
inline constexpr std::uint32_t kKeyMask = (std::uint32_t{1} << kKeyBits) - 1;
inline constexpr std::uint32_t kKeyQuadrantShift = 29;
// The key of the reverse direction: the quadrant two further on, the same
// angle within it.
inline constexpr std::uint32_t kKeyReverse = std::uint32_t{1} << 30;

// The key of the direction (dx, dy), not both zero. Differences of 32-bit
// coordinates are exact as doubles (below 2^33), and so are the numerator
// and denominator; their quotient is correctly rounded and below 1.
// Branch-free, so that a loop over many directions vectorises.
[[gnu::always_inline]] inline std::uint32_t key_of_difference(double dx, double dy) {
  constexpr double kFractionScale = static_cast<double>(std::uint32_t{1} << kKeyQuadrantShift);
  // Turned by a half turn into the upper half plane, then the quadrant there.
  const bool upper = dy > 0 || (dy == 0 && dx > 0);
  const double x = upper ? dx : -dx, y = upper ? dy : -dy;
  const bool second = x <= 0;
  const double num = second ? -x : y, den = second ? y - x : x + y;
  const auto fraction = static_cast<std::uint32_t>(static_cast<std::int32_t>(num / den * kFractionScale));
  return (upper ? 0 : kKeyReverse) | (second ? std::uint32_t{1} << kKeyQuadrantShift : 0) | fraction;
}

// The key of a difference of two distinct 32-bit points.
inline std::uint32_t direction_key(std::int64_t dx, std::int64_t dy) {
  return key_of_difference(static_cast<double>(dx), static_cast<double>(dy));
}

}  // namespace solver
