// Random solver instances from several families, for the differential tests
// and the soak run: uniform, small lattices (many collinear triples), heavy
// repetition, full 32-bit coordinates, coordinates at the 32-bit limits, and a
// line with a few points off it.
#pragma once

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hull.h"

namespace testing_support {

using solver::Point;

enum class Family { kUniform, kLattice, kRepeated, kFullRange, kNearLimits, kLineAndFew };

inline const char* name(Family f) {
  switch (f) {
    case Family::kUniform: return "uniform";
    case Family::kLattice: return "small lattice";
    case Family::kRepeated: return "heavy repetition";
    case Family::kFullRange: return "full 32-bit";
    case Family::kNearLimits: return "near the 32-bit limits";
    case Family::kLineAndFew: return "a line and a few off it";
  }
  return "?";
}

inline std::vector<Point> make_points(Family family, std::size_t n, std::mt19937_64& rng) {
  const auto in = [&](std::int64_t lo, std::int64_t hi) {
    return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng));
  };
  std::vector<Point> points;
  std::vector<Point> pool;
  for (int i = 0; i < 4; ++i) pool.push_back({in(-5, 5), in(-5, 5)});
  for (std::size_t i = 0; i < n; ++i) {
    switch (family) {
      case Family::kUniform: points.push_back({in(-30, 30), in(-30, 30)}); break;
      case Family::kLattice: points.push_back({in(0, 3), in(0, 3)}); break;
      case Family::kRepeated: points.push_back(pool[static_cast<std::size_t>(in(0, 3))]); break;
      case Family::kFullRange: points.push_back({in(INT32_MIN, INT32_MAX), in(INT32_MIN, INT32_MAX)}); break;
      case Family::kNearLimits: {
        const auto edge = [&] { return in(0, 1) ? in(INT32_MAX - 2, INT32_MAX) : in(INT32_MIN, INT32_MIN + 2); };
        points.push_back({edge(), edge()});
        break;
      }
      case Family::kLineAndFew: {
        const std::int32_t t = in(-1000, 1000);
        points.push_back(in(0, 4) == 0 ? Point{in(-9, 9), in(-9, 9)} : Point{3 * t, 2 * t + 1});
        break;
      }
    }
  }
  return points;
}

inline std::string instance_text(const std::vector<Point>& points, int k) {
  std::string text = std::to_string(points.size()) + " " + std::to_string(k) + "\n";
  for (const Point p : points) text += std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  return text;
}

inline constexpr Family kFamilies[] = {Family::kUniform,   Family::kLattice,    Family::kRepeated,
                                       Family::kFullRange, Family::kNearLimits, Family::kLineAndFew};

}  // namespace testing_support
