// The exact completion bound against a plain count: for a prefix in strictly
// convex position and its candidates, the most candidates that join it
// together, found by trying every subset of the candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "bounds/completion_bound.h"
#include "geometry/growing_polygon.h"
#include "search/policy.h"
#include "support/brute_force.h"
#include "support/instances.h"
#include "support/policy_calls.h"

namespace {

using solver::Point;

// Most of `candidates` that join `prefix` in strictly convex position.
int plain_completion(const std::vector<Point>& prefix, const std::vector<Point>& candidates) {
  int best = 0;
  const std::size_t c = candidates.size();
  for (std::uint32_t mask = 0; mask < (1u << c); ++mask) {
    const int size = std::popcount(mask);
    if (size <= best) continue;
    std::vector<Point> set = prefix;
    for (std::size_t i = 0; i < c; ++i) {
      if ((mask >> i & 1u) != 0) set.push_back(candidates[i]);
    }
    if (brute::in_convex_position(set)) best = size;
  }
  return best;
}

TEST(CompletionBound, MatchesPlainCount) {
  std::mt19937_64 rng(31);
  const solver::Policy policy;
  solver::CompletionBound bound(policy.completion_most_edges, policy.completion_most_work);
  solver::CompletionBound with_table(policy.completion_most_edges, policy.completion_most_work);
  int checked = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 400; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(2, 14)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      // A prefix: the first few points that keep it strictly convex.
      const auto want_corners = static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 5)(rng));
      solver::GrowingPolygon polygon;
      std::vector<Point> prefix;
      std::vector<std::int32_t> rest;
      for (std::size_t i = 0; i < n; ++i) {
        if (prefix.size() < want_corners && polygon.accepts(points[i])) {
          polygon.add(points[i]);
          prefix.push_back(points[i]);
        } else {
          rest.push_back(static_cast<std::int32_t>(i));
        }
      }
      std::vector<std::int32_t> candidates;
      std::vector<Point> candidate_points;
      for (const std::int32_t i : rest) {
        if (polygon.accepts(points[static_cast<std::size_t>(i)])) {
          candidates.push_back(i);
          candidate_points.push_back(points[static_cast<std::size_t>(i)]);
        }
      }
      if (candidates.size() > 12) continue;
      const int want = plain_completion(prefix, candidate_points);
      const std::string text = testing_support::instance_text(points, static_cast<int>(prefix.size()));
      ASSERT_EQ(bound(polygon, candidates, points, 1000), want) << testing_support::name(family) << "\n" << text;
      // Asked only whether `enough` join, it answers that, and never below
      // the truth; so it does with the table of largest polygons by lowest
      // corner, which lets it skip roots and whole tests.
      with_table.set_lowest_corners(points, testing_support::largest_by_lowest(points));
      ASSERT_EQ(with_table(polygon, candidates, points, 1000), want) << "with the table\n" << text;
      for (solver::CompletionBound* tested : {&bound, &with_table}) {
        const char* const how = tested == &bound ? "" : " with the table";
        for (std::int64_t enough = 0; enough <= want + 2; ++enough) {
          const std::int64_t got = (*tested)(polygon, candidates, points, enough);
          if (want < enough) {
            ASSERT_GE(got, want) << "enough " << enough << how << "\n" << text;
            ASSERT_LT(got, enough) << "enough " << enough << how << "\n" << text;
          } else {
            ASSERT_GE(got, enough) << "enough " << enough << how << "\n" << text;
          }
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 2000);
}

}  // namespace
