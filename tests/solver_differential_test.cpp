// The whole solve, from text to corners, against the plain enumerator of
// support/brute_force.h on thousands of random instances from several
// families, with k from 0 to 9.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "solve.h"
#include "support/brute_force.h"
#include "support/text_input.h"

namespace {

using solver::Point;

enum class Family { kUniform, kLattice, kRepeated, kFullRange, kNearLimits, kLineAndFew };

const char* name(Family f) {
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

std::vector<Point> make_points(Family family, std::size_t n, std::mt19937_64& rng) {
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

std::string instance_text(const std::vector<Point>& points, int k) {
  std::string text = std::to_string(points.size()) + " " + std::to_string(k) + "\n";
  for (const Point p : points) text += std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  return text;
}

TEST(SolveDifferential, MatchesPlainEnumeration) {
  std::mt19937_64 rng(20261220);
  const Family families[] = {Family::kUniform,   Family::kLattice,    Family::kRepeated,
                             Family::kFullRange, Family::kNearLimits, Family::kLineAndFew};
  int instances = 0;
  int positive = 0;
  for (int round = 0; round < 80; ++round) {
    for (const Family family : families) {
      for (int k = 0; k <= 9; ++k) {
        const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 14)(rng));
        const std::vector<Point> points = make_points(family, n, rng);
        const std::string text = instance_text(points, k);
        testing_support::TextInput input(text);
        solver::TokenReader reader(input.fd());
        const auto got = solver::solve(reader);
        const auto want = brute::expected_answer(points, k);
        ASSERT_EQ(got, want) << name(family) << "\n" << text;
        ++instances;
        positive += want ? 1 : 0;
      }
    }
  }
  // Both outcomes must be well represented for the comparison to mean much.
  EXPECT_GT(positive, instances / 4);
  EXPECT_LT(positive, instances * 3 / 4);
}

// Input after the points the answer needs is never read, so it may be
// anything; a later search reads exactly the points announced.
TEST(SolveDifferential, ReadsOnlyWhatTheAnswerNeeds) {
  const struct {
    const char* name;
    std::string text;
    std::optional<std::vector<Point>> answer;
  } cases[] = {
      {"capped k=3 answer ignores the rest", "7 3\n0 0 1 0 0 1 junk", std::vector<Point>{{0, 0}, {1, 0}, {0, 1}}},
      {"collinear cap, answer after it", "7 3  0 0 1 1 2 2  3 3 5 0 0 9 4 4 trailing",
       std::vector<Point>{{0, 0}, {5, 0}, {1, 1}}},
      {"uncapped k reads all n", "3 7 1 1 2 2 3 3 junk", std::nullopt},
      {"k = 0 is the empty set", "2 0 5 5 6 6", std::vector<Point>{}},
  };
  for (const auto& c : cases) {
    testing_support::TextInput input(c.text);
    solver::TokenReader reader(input.fd());
    EXPECT_EQ(solver::solve(reader), c.answer) << c.name;
  }
}

}  // namespace
