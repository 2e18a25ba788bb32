// The whole solve, from text to corners, against the plain enumerator of
// support/brute_force.h on thousands of random instances from several
// families, with k from 0 to 9.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "find_subset.h"
#include "search.h"
#include "solve.h"
#include "support/brute_force.h"
#include "support/instances.h"
#include "support/text_input.h"

namespace {

using solver::Point;
using testing_support::Family;
using testing_support::instance_text;
using testing_support::make_points;
using testing_support::name;

TEST(SolveDifferential, MatchesPlainEnumeration) {
  std::mt19937_64 rng(20261220);
  int instances = 0;
  int positive = 0;
  for (int round = 0; round < 80; ++round) {
    for (const Family family : testing_support::kFamilies) {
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

// The plain scan, the list search run in tiny slices (paused and resumed
// over and over), and the bounded decision all pick the same index list.
TEST(SolveDifferential, SearchStrategiesAgree) {
  std::mt19937_64 rng(99);
  for (int round = 0; round < 40; ++round) {
    for (const Family family : testing_support::kFamilies) {
      for (int k = 0; k <= 9; ++k) {
        const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 16)(rng));
        const std::vector<Point> points = make_points(family, n, rng);
        std::vector<std::int32_t> scanned;
        const bool found = solver::scan_subsets(k, points, scanned);
        solver::SubsetSearch search(k, points);
        solver::SubsetSearch::Result result;
        while ((result = search.run(7)) == solver::SubsetSearch::Result::kPaused) {
        }
        const std::string text = instance_text(points, k);
        ASSERT_EQ(result == solver::SubsetSearch::Result::kFound, found) << name(family) << "\n" << text;
        if (found) {
          ASSERT_EQ(search.chosen(), scanned) << name(family) << "\n" << text;
        }
        const std::optional<std::vector<std::int32_t>> decided = solver::find_convex_subset(k, points);
        ASSERT_EQ(decided.has_value(), found) << name(family) << "\n" << text;
        if (found) {
          ASSERT_EQ(*decided, scanned) << name(family) << "\n" << text;
        }
      }
    }
  }
}

// Every stage of the decision, each forced on small instances by shrinking
// its budget, against the plain enumerator (all points, no cap): the scan
// alone, the list search, and each bound with the search after it.
TEST(SolveDifferential, EveryStageMatchesPlainEnumeration) {
  constexpr std::uint64_t kNever = ~std::uint64_t{0};
  solver::Policy no_scan;
  no_scan.scan_per_point = 0;
  no_scan.scan_base = 0;
  solver::Policy bounds_at_once = no_scan;
  bounds_at_once.first_slice_per_pair = 0;
  bounds_at_once.exact_slice_divisor = kNever;
  bounds_at_once.slice_base = 0;
  solver::Policy path_bound_only = bounds_at_once;
  path_bound_only.exact_bound_max_points = 0;
  solver::Policy exact_bound_only = bounds_at_once;
  exact_bound_only.direction_bound_max_points = 0;
  exact_bound_only.exact_bound_max_points = 100;
  solver::Policy without_completion = no_scan;
  without_completion.exact_max_list = 0;
  const struct {
    const char* name;
    solver::Policy policy;
  } stages[] = {{"defaults", {}},
                {"list search", no_scan},
                {"both bounds first", bounds_at_once},
                {"path bound first", path_bound_only},
                {"exact bound after the list search", exact_bound_only},
                {"list search without the completion bound", without_completion}};
  std::mt19937_64 rng(4242);
  for (int round = 0; round < 30; ++round) {
    for (const Family family : testing_support::kFamilies) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(3, 12)(rng));
      const std::vector<Point> points = make_points(family, n, rng);
      for (int k = 3; k <= 9; ++k) {
        const auto want = brute::first_convex(points, points.size(), k);
        for (const auto& stage : stages) {
          const std::optional<std::vector<std::int32_t>> chosen = solver::find_convex_subset(k, points, stage.policy);
          const std::string text = instance_text(points, k);
          ASSERT_EQ(chosen.has_value(), want.has_value()) << stage.name << ", " << name(family) << "\n" << text;
          if (chosen) {
            ASSERT_EQ(solver::convex_hull(*chosen, points), *want) << stage.name << "\n" << text;
          }
        }
      }
    }
  }
}

// A line with points on both sides of it, where the plain scan runs out of
// work first and the reductions and bounds decide.
TEST(SolveDifferential, LineWithPointsOnBothSides) {
  std::vector<Point> points;
  for (int i = 0; i < 2000; ++i) points.push_back({i, 0});
  points.insert(points.end(), {{-5, 10}, {3, -20}, {50, 12}});
  EXPECT_FALSE(solver::find_convex_subset(5, points).has_value());
  const std::optional<std::vector<std::int32_t>> four = solver::find_convex_subset(4, points);
  ASSERT_TRUE(four.has_value());
  std::vector<std::int32_t> scanned;
  ASSERT_TRUE(solver::scan_subsets(4, points, scanned));
  EXPECT_EQ(*four, scanned);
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
