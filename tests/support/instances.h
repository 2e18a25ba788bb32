// Random solver instances from several families, for the differential tests
// and the soak run: uniform, small lattices (many collinear triples), heavy
// repetition, full 32-bit coordinates, coordinates at the 32-bit limits, a
// line with a few points off it, points nearly in convex position, two lines,
// and a repeated pentagon.
#pragma once

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "geometry/point.h"

namespace testing_support {

using solver::Point;

enum class Family {
  kUniform,
  kLattice,
  kRepeated,
  kFullRange,
  kNearLimits,
  kLineAndFew,
  kNearlyConvex,
  kTwoLines,
  kRepeatedPolygon
};

inline const char* name(Family f) {
  switch (f) {
    case Family::kUniform:
      return "uniform";
    case Family::kLattice:
      return "small lattice";
    case Family::kRepeated:
      return "heavy repetition";
    case Family::kFullRange:
      return "full 32-bit";
    case Family::kNearLimits:
      return "near the 32-bit limits";
    case Family::kLineAndFew:
      return "a line and a few off it";
    case Family::kNearlyConvex:
      return "nearly convex";
    case Family::kTwoLines:
      return "two lines";
    case Family::kRepeatedPolygon:
      return "a repeated pentagon";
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
      case Family::kUniform:
        points.push_back({in(-30, 30), in(-30, 30)});
        break;
      case Family::kLattice:
        points.push_back({in(0, 3), in(0, 3)});
        break;
      case Family::kRepeated:
        points.push_back(pool[static_cast<std::size_t>(in(0, 3))]);
        break;
      case Family::kFullRange:
        points.push_back({in(INT32_MIN, INT32_MAX), in(INT32_MIN, INT32_MAX)});
        break;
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
      case Family::kNearlyConvex: {
        // On a parabola, with now and then a point inside: largest subsets
        // close to n, where the search's bounds cut most.
        const std::int32_t t = in(-20, 20);
        points.push_back(in(0, 5) == 0 ? Point{in(-10, 10), in(50, 300)} : Point{t, t * t});
        break;
      }
      case Family::kTwoLines: {
        const std::int32_t t = in(-50, 50);
        points.push_back(in(0, 1) ? Point{t, 0} : Point{t, 2 * t + 7});
        break;
      }
      case Family::kRepeatedPolygon: {
        constexpr Point kPentagon[] = {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}};
        points.push_back(in(0, 9) == 0 ? Point{in(0, 4), in(0, 4)} : kPentagon[in(0, 4)]);
        break;
      }
    }
  }
  return points;
}

// n points uniform in a 10000 x 10000 square: coordinates
// mt19937_64(seed)() % 10001, x then y (the fixed answers of the tests that
// use them depend on exactly this stream).
inline std::vector<Point> uniform_square_points(int n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<Point> points;
  for (int i = 0; i < n; ++i) {
    const auto x = static_cast<std::int32_t>(rng() % 10001);
    points.push_back({x, static_cast<std::int32_t>(rng() % 10001)});
  }
  return points;
}

inline std::string instance_text(const std::vector<Point>& points, int k) {
  std::string text = std::to_string(points.size()) + " " + std::to_string(k) + "\n";
  for (const Point p : points) text += std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  return text;
}

inline constexpr Family kFamilies[] = {Family::kUniform,      Family::kLattice,    Family::kRepeated,
                                       Family::kFullRange,    Family::kNearLimits, Family::kLineAndFew,
                                       Family::kNearlyConvex, Family::kTwoLines,   Family::kRepeatedPolygon};

}  // namespace testing_support
