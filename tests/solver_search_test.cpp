// How much the list search does where the support bound and its witness
// decide: points of a circle with points inside it placed first, where a
// prefix of inside points holds far fewer of the circle than its
// candidates' count says, and the circle's points then follow one another
// into the answer; and where ranking a prefix's list at once does, on
// uniform points. Counted in the search's own units (candidate tests),
// which do not depend on the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/hull.h"
#include "search/policy.h"
#include "search/search.h"
#include "support/instances.h"

namespace {

using solver::Point;

// `first`, then the points of a circle of radius 10^6 about the origin in
// shuffled order.
std::vector<Point> circle_after(std::vector<Point> first, int on_circle, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<Point> circle;
  for (int i = 0; i < on_circle; ++i) {
    const double angle = 2 * M_PI * i / on_circle;
    circle.push_back({static_cast<std::int32_t>(std::lround(1e6 * std::cos(angle))),
                      static_cast<std::int32_t>(std::lround(1e6 * std::sin(angle)))});
  }
  std::shuffle(circle.begin(), circle.end(), rng);
  first.insert(first.end(), circle.begin(), circle.end());
  return first;
}

std::vector<Point> circle_with_inside_first(int inside, int on_circle, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<Point> points;
  while (static_cast<int>(points.size()) < inside) {
    const double x = unit(rng), y = unit(rng);
    if (x * x + y * y < 0.8) points.push_back({static_cast<std::int32_t>(1e6 * x), static_cast<std::int32_t>(1e6 * y)});
  }
  return circle_after(points, on_circle, seed);
}

TEST(SearchWork, CircleWithPointsInsideFirst) {
  // Without the support bound the middle cases take more than 10^9 units;
  // without the witness, each takes two to three times as many as here; and
  // with a witness trusted after the path has left it, the last takes more
  // than 5 10^7.
  const struct {
    int inside;
    int on_circle;
    std::uint64_t seed;
    int k;
    std::uint64_t most;
  } cases[] = {
      {10, 600, 5, 100, 30'000},
      {10, 600, 5, 200, 150'000},
      {10, 600, 5, 300, 120'000},
      {10, 2000, 5, 600, 400'000},
      {10, 2000, 5, 1000, 1'500'000},
      {10, 2000, 5, 1400, 2'500'000},
      {40, 600, 2, 250, 500'000},
      // Without the untried entries tested again once the bound's spare is
      // used up, 945257 units.
      {40, 600, 4, 250, 200'000},
  };
  for (const auto& c : cases) {
    const std::vector<Point> points = circle_with_inside_first(c.inside, c.on_circle, c.seed);
    solver::Policy policy;
    // The exact completion bound decides these too, but at a cost that
    // would hide the rest.
    policy.exact_max_list = 0;
    solver::SubsetSearch search(c.k, points, policy);
    ASSERT_EQ(search.run(c.most), solver::SubsetSearch::Result::kFound) << "k = " << c.k;
    EXPECT_EQ(solver::convex_hull(search.chosen(), points).size(), static_cast<std::size_t>(c.k));
  }
}

// k = n on a parabola with a point inside placed first: the list after the
// first point holds just the points still needed, which do not all join,
// so the search ends at once instead of going down through every point.
TEST(SearchWork, TightListEndsAtOnce) {
  std::vector<Point> points = {{0, 5}};
  for (int x = -1000; x < 1000; ++x) points.push_back({x, x * x});
  const auto n = static_cast<std::int32_t>(points.size());
  solver::SubsetSearch search(n, points, solver::Policy{});
  EXPECT_EQ(search.run(8 * points.size()), solver::SubsetSearch::Result::kNone);
}

// A small triangle about the centre placed first: a polygon with its three
// corners holds about a third of the circle, though its list holds more
// than half, some three times what is still needed. Where only lists of up
// to twice that passed the support bound, this took 112893 units.
TEST(SearchWork, TriangleInsideACircle) {
  const std::vector<Point> points = circle_after({{-100000, -50000}, {120000, -30000}, {0, 140000}}, 600, 3);
  solver::Policy policy;
  policy.exact_max_list = 0;
  solver::SubsetSearch search(130, points, policy);
  ASSERT_EQ(search.run(60'000), solver::SubsetSearch::Result::kFound);
  EXPECT_EQ(solver::convex_hull(search.chosen(), points).size(), 130u);
}

// Uniform points where prefixes complete through only a few of their
// following points: each of the others failed its own completion test, one
// by one, until a prefix's list is ranked in one sweep once two have failed.
// With tests and rankings scaled down, as at 10^4 points and more, prefixes
// too large for a test die by ranking, and must count as failed for their
// parent to be ranked in turn.
TEST(SearchWork, PrefixRankedOnceTwoFollowingPointsFail) {
  const struct {
    int n;
    std::uint64_t seed;
    int k;
    int test_edges_log2;  // tests of up to 2^this edges, rankings 8 times that
    std::uint64_t most;
  } cases[] = {
      // 7.9 10^6 units; testing every following point, more than 3 10^7.
      {4000, 1, 70, 21, 10'000'000},
      // 1.1 10^6; where prefixes that die by ranking do not count as failed
      // for their parent, more than 6 10^7.
      {2000, 2, 50, 15, 2'000'000},
  };
  for (const auto& c : cases) {
    const std::vector<Point> points = testing_support::uniform_square_points(c.n, c.seed);
    solver::Policy policy;
    policy.completion_most_edges = policy.one_corner_most_edges = std::uint64_t{1} << c.test_edges_log2;
    policy.narrow_most_edges = std::uint64_t{1} << (c.test_edges_log2 + 3);
    solver::SubsetSearch search(c.k, points, policy);
    ASSERT_EQ(search.run(c.most), solver::SubsetSearch::Result::kFound) << "n = " << c.n;
    EXPECT_EQ(solver::convex_hull(search.chosen(), points).size(), static_cast<std::size_t>(c.k));
  }
}

}  // namespace
