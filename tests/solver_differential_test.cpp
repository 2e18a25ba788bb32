// The whole solve, from text to corners, against the plain enumerator of
// support/brute_force.h on thousands of random instances from several
// families, with k from 0 to 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "driver/solve.h"
#include "geometry/hull.h"
#include "search/find_subset.h"
#include "search/search.h"
#include "support/answers.h"
#include "support/brute_force.h"
#include "support/instances.h"
#include "support/policy_calls.h"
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
        const auto got = testing_support::checked_corners(solver::solve(reader), points);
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
      for (int k = 3; k <= 9; ++k) {
        const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 16)(rng));
        const std::vector<Point> points = make_points(family, n, rng);
        if (static_cast<std::size_t>(k) > n) continue;
        std::vector<std::int32_t> scanned;
        const bool found = *solver::scan_subsets(k, points, scanned, testing_support::kNoLimit);
        solver::SubsetSearch search(k, points, solver::Policy{});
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

// A search started at a position finds the first answer wherever no answer
// lies before it: at every position where the list search pauses, and at
// random ones (a part of the answer's path and then a point up to its
// next, or anything where there is no answer).
TEST(SolveDifferential, SearchStartedWhereAnotherStood) {
  std::mt19937_64 rng(2027);
  solver::Policy unbounded;
  unbounded.exact_max_list = 0;
  unbounded.pocket_max_list = 0;
  unbounded.support_most_ratio = 0;
  int deep_starts = 0;
  for (int round = 0; round < 25; ++round) {
    for (const Family family : testing_support::kFamilies) {
      for (int k = 3; k <= 8; ++k) {
        const auto n = static_cast<std::int32_t>(std::uniform_int_distribution<int>(k, 16)(rng));
        const std::vector<Point> points = make_points(family, static_cast<std::size_t>(n), rng);
        std::vector<std::int32_t> scanned;
        const bool found = *solver::scan_subsets(k, points, scanned, testing_support::kNoLimit);
        const std::string text = instance_text(points, k);
        std::vector<std::vector<std::int32_t>> starts;
        solver::SubsetSearch search(k, points, solver::Policy{});
        for (int pause = 0; pause < 20 && search.run(5) == solver::SubsetSearch::Result::kPaused; ++pause) {
          const std::vector<std::int32_t> at = search.position();
          ASSERT_TRUE(std::is_sorted(at.begin(), at.end()) && at.front() >= 0 && at.back() <= n) << text;
          if (found) {
            const auto differ = std::mismatch(at.begin(), at.end(), scanned.begin(), scanned.end());
            ASSERT_TRUE(differ.first == at.end() || *differ.second > *differ.first)
                << "the answer lies before the position\n"
                << text;
          }
          starts.push_back(at);
        }
        for (int random = 0; random < 12; ++random) {
          std::vector<std::int32_t> at;
          if (found && random % 3 != 2) {
            // A part of the answer's path, then a point up to its next one;
            // or one before it, whose subtree is then passed over entirely.
            const auto depth = std::uniform_int_distribution<std::size_t>(0, scanned.size() - 1)(rng);
            at.assign(scanned.begin(), scanned.begin() + static_cast<std::ptrdiff_t>(depth));
            const std::int32_t after = depth == 0 ? 0 : at.back() + 1;
            const bool dry = random % 3 == 1 && after < scanned[depth];
            at.push_back(std::uniform_int_distribution<std::int32_t>(after, scanned[depth] - (dry ? 1 : 0))(rng));
            if (dry) at.push_back(n);
          } else {
            // Anywhere the answer does not lie before.
            for (std::int32_t i = 0; i <= n && static_cast<std::int32_t>(at.size()) < k; ++i) {
              if (rng() % 3 == 0) at.push_back(i);
            }
            if (at.empty()) at.push_back(n);
            if (found) {
              const auto differ = std::mismatch(at.begin(), at.end(), scanned.begin(), scanned.end());
              if (differ.first != at.end() && *differ.second < *differ.first) continue;
            }
          }
          starts.push_back(at);
        }
        for (const std::vector<std::int32_t>& at : starts) {
          deep_starts += at.size() >= 3 ? 1 : 0;
          // With the bounds, and without those that would cut a prefix off
          // the answer's path before its subtree is entered.
          for (const solver::Policy& policy : {solver::Policy{}, unbounded}) {
            solver::SubsetSearch started(k, points, policy);
            started.start_at(at);
            solver::SubsetSearch::Result result;
            while ((result = started.run(5)) == solver::SubsetSearch::Result::kPaused) {
            }
            ASSERT_EQ(result == solver::SubsetSearch::Result::kFound, found) << name(family) << "\n" << text;
            if (found) {
              ASSERT_EQ(started.chosen(), scanned) << name(family) << "\n" << text;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(deep_starts, 300);
}

// Around the caps of k = 5 and 6 (9 and 17 points): instances of up to 18
// points, where the first answer among the capped points may differ from
// the first among all, and the rule decides which is printed.
TEST(SolveDifferential, CapsAtTheErdosSzekeresNumbers) {
  std::mt19937_64 rng(1717);
  int decided_by_the_cap = 0;
  for (int round = 0; round < 120; ++round) {
    for (const Family family : {Family::kLattice, Family::kRepeated, Family::kRepeatedPolygon, Family::kUniform,
                                Family::kTwoLines, Family::kLineAndFew}) {
      for (const int k : {5, 6}) {
        const std::size_t cap = k == 5 ? 9 : 17;
        const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(static_cast<int>(cap) - 2, 18)(rng));
        const std::vector<Point> points = make_points(family, n, rng);
        const std::string text = instance_text(points, k);
        testing_support::TextInput input(text);
        solver::TokenReader reader(input.fd());
        const auto want = brute::expected_answer(points, k);
        ASSERT_EQ(testing_support::checked_corners(solver::solve(reader), points), want) << name(family) << "\n"
                                                                                         << text;
        // Would a cap one lower have printed another answer?
        if (n >= cap) {
          auto lower = brute::first_convex(points, cap - 1, k);
          if (!lower) lower = brute::first_convex(points, n, k);
          decided_by_the_cap += lower != want ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(decided_by_the_cap, 10);
}

struct Stage {
  const char* name;
  solver::Policy policy;
  bool small_only = false;  // too slow but for a few points (no lists, or no completion bound)
};

// The decision's stages, each forced by shrinking the budgets before it:
// the scan alone, the list search (with and without the completion bound),
// and each bound with the search after it.
std::vector<Stage> stages() {
  constexpr std::uint64_t kNever = ~std::uint64_t{0};
  solver::Policy no_scan;
  no_scan.scan_per_point = 0;
  no_scan.scan_base = 0;
  solver::Policy bounds_at_once = no_scan;
  bounds_at_once.first_slice_divisor = kNever;
  bounds_at_once.last_bound_slice_divisor = kNever;
  bounds_at_once.exact_slice_divisor = kNever;
  bounds_at_once.slice_base = 0;
  bounds_at_once.through_slice_per_step = 0;
  solver::Policy path_bound_only = bounds_at_once;
  path_bound_only.exact_bound_max_points = 0;
  path_bound_only.late_table_max_points = 0;
  solver::Policy no_table = no_scan;
  no_table.exact_bound_max_points = 0;
  no_table.late_table_max_points = 0;
  solver::Policy exact_bound_only = bounds_at_once;
  exact_bound_only.direction_bound_max_points = 0;
  exact_bound_only.exact_bound_max_points = 100;
  solver::Policy without_completion = no_scan;
  without_completion.exact_max_list = 0;
  solver::Policy lists_reduced = no_scan;
  lists_reduced.reduce_min_list = 3;
  lists_reduced.reduce_most_off = 2;
  lists_reduced.line_scored_on = 5;
  solver::Policy no_lists = bounds_at_once;
  no_lists.list_memory_limit = 0;
  solver::Policy no_lists_no_bound = no_lists;
  no_lists_no_bound.direction_bound_max_points = 0;
  solver::Policy no_pocket = no_scan;
  no_pocket.pocket_max_list = 0;
  solver::Policy tests_skipped = no_scan;
  tests_skipped.completion_most_edges = 0;
  solver::Policy small_chunks = bounds_at_once;
  small_chunks.table_order_capacity = 1;
  small_chunks.path_order_capacity = 7;
  solver::Policy late_table = bounds_at_once;
  late_table.exact_bound_max_points = 0;
  late_table.late_table_max_points = 100;
  late_table.exact_slice_most = 0;
  solver::Policy through_at_once = no_scan;
  through_at_once.through_short_slice_from = 0;
  through_at_once.through_short_slice_divisor = kNever;
  through_at_once.slice_base = 0;
  // A few steps of the search before each bound and the pass, so that the
  // search on the points through the table starts where it stood, at
  // various depths.
  solver::Policy paused_before_pass = bounds_at_once;
  paused_before_pass.slice_base = 15;
  solver::Policy paused_longer = bounds_at_once;
  paused_longer.slice_base = 150;
  // Tests skipped by their steps (and no table, whose tests' limits would
  // replace theirs), rankings paid for by the work under their prefix
  // alone, each giving back its sort's memory before its sweep.
  solver::Policy rankings_by_work = no_table;
  rankings_by_work.completion_most_work = 1;
  rankings_by_work.narrow_steps_per_unit = std::uint64_t{1} << 20;
  rankings_by_work.narrow_keep_sort_edges = 0;
  // Rankings skipped for their steps at first, and made once the work under
  // their prefix pays for them: after part of its list was tried.
  solver::Policy rankings_retried = no_table;
  rankings_retried.completion_most_work = 1;
  rankings_retried.narrow_steps_per_unit = 1;
  // Rankings wait for the table where one comes: it comes first here.
  solver::Policy narrowed_at_once = bounds_at_once;
  narrowed_at_once.narrow_after_cuts = 0;
  // Each exact sweep makes its own edge list, as beyond the size where the
  // list is kept.
  solver::Policy own_edges = bounds_at_once;
  own_edges.shared_edges_most_bytes = 0;
  // Every order of more than a few edges made in slices (tests) or in
  // buckets (rankings, which walk the buckets before they finish them).
  solver::Policy tiny_slices = narrowed_at_once;
  tiny_slices.order_slice_edges = 2;
  tiny_slices.completion_slice_edges = 2;
  tiny_slices.order_bucket_from_edges = 2;
  solver::Policy no_through = no_scan;
  no_through.through_root_share = std::size_t{1} << 40;
  solver::Policy support_everywhere = no_scan;
  support_everywhere.pocket_max_list = 0;
  support_everywhere.support_min_list = 0;
  support_everywhere.support_most_ratio = std::size_t{1} << 40;
  solver::Policy support_alone = support_everywhere;
  support_alone.exact_max_list = 0;
  support_alone.support_cut_ranges = 1;
  // Every child's list in its parent's storage, its entries looked up by
  // angle from the first pass; and every list in storage of its own.
  solver::Policy lists_shared = no_scan;
  lists_shared.shared_list_sparseness = 0;
  lists_shared.sort_by_angle_after = 0;
  solver::Policy lists_own = no_scan;
  lists_own.shared_list_sparseness = std::size_t{1} << 40;
  // The depth reduction weighs only the first two points inside the hull.
  solver::Policy few_weighed = no_scan;
  few_weighed.depth_bound_max_inside = 2;
  solver::Policy few_lines = no_scan;
  few_lines.line_most_off = 1;
  few_lines.peel_sample = 2;
  few_lines.peel_most_lines = 1;
  return {{"defaults", {}},
          {"list search", no_scan},
          {"every list in its parent's storage, by angle at once", lists_shared},
          {"every list in storage of its own", lists_own},
          {"both bounds first", bounds_at_once},
          {"path bound first", path_bound_only},
          {"list search with no table to come", no_table},
          {"rankings skipped for their steps, made later", rankings_retried},
          {"exact bound after the list search", exact_bound_only},
          {"list search without the completion bound", without_completion},
          {"every list reduced where it lies mostly on a line", lists_reduced},
          {"the plain scan and the bound where lists do not fit", no_lists, true},
          {"the plain scan alone where lists do not fit", no_lists_no_bound, true},
          {"list search without the pocket bound", no_pocket},
          {"list search with every completion test skipped", tests_skipped, true},
          {"bounds from edge orders of tiny chunks", small_chunks},
          {"few lines reduced or peeled", few_lines},
          {"the depth reduction weighing two points inside", few_weighed},
          {"the table late, after the direction-path bound", late_table},
          {"both bounds first, each sweep with its own edge list", own_edges},
          {"the table without the points through it", no_through},
          {"the points through the table at once, then their search", through_at_once},
          {"a few steps before each bound, then on from there past the pass", paused_before_pass},
          {"more steps before each bound, then on from there past the pass", paused_longer},
          {"each prefix's list narrowed to the points on a completion at once", narrowed_at_once},
          {"the same, every order in slices or buckets of a few edges", tiny_slices},
          {"tests skipped, rankings paid for by the work under their prefix", rankings_by_work},
          {"the support bound and its witness on every list", support_everywhere},
          {"the support bound, one range, and no completion bound", support_alone}};
}

// Every stage of the decision against the plain enumerator (all points, no
// cap), on small instances of every family.
TEST(SolveDifferential, EveryStageMatchesPlainEnumeration) {
  std::mt19937_64 rng(4242);
  for (int round = 0; round < 30; ++round) {
    for (const Family family : testing_support::kFamilies) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(3, 12)(rng));
      const std::vector<Point> points = make_points(family, n, rng);
      for (int k = 3; k <= 9; ++k) {
        const auto want = brute::first_convex(points, points.size(), k);
        for (const Stage& stage : stages()) {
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

// Uniform points in a 10000 x 10000 square (coordinates mt19937_64() % 10001,
// x then y), at k = the largest convex subset and one above: answers found
// by an earlier, independent build of the search and by the plain scan's
// order, where plain enumeration would take years. Every stage must agree.
TEST(SolveDifferential, MidSizeAtTheLargestK) {
  const struct {
    int n;
    std::uint64_t seed;
    std::vector<std::int32_t> answer;  // at k = its size; k + 1 has none
  } cases[] = {
      {60, 1, {0, 1, 2, 7, 8, 9, 11, 12, 15, 18, 25, 26, 27, 28, 29, 38, 41}},
      {70, 2, {2, 7, 11, 13, 14, 15, 23, 24, 28, 29, 31, 34, 42, 52, 62, 67, 68}},
      {80, 3, {0, 3, 7, 8, 9, 12, 17, 20, 22, 27, 36, 40, 43, 45, 50, 54, 60, 67, 75}},
      {90, 4, {3, 7, 8, 12, 16, 18, 26, 27, 34, 39, 49, 51, 52, 56, 58, 61, 79, 83, 84, 87}},
      {100, 5, {0, 2, 5, 10, 13, 19, 28, 31, 33, 35, 41, 42, 46, 54, 67, 70, 74, 76, 78, 81, 89}},
      {100, 6, {0, 2, 7, 12, 13, 15, 19, 30, 33, 35, 38, 50, 52, 56, 59, 69, 85, 93, 95, 97}},
  };
  for (const auto& c : cases) {
    const std::vector<Point> points = testing_support::uniform_square_points(c.n, c.seed);
    const auto k = static_cast<std::int32_t>(c.answer.size());
    for (const Stage& stage : stages()) {
      if (stage.small_only) continue;
      const std::optional<std::vector<std::int32_t>> found = solver::find_convex_subset(k, points, stage.policy);
      ASSERT_TRUE(found.has_value()) << stage.name << ", n = " << c.n;
      EXPECT_EQ(*found, c.answer) << stage.name << ", n = " << c.n;
      EXPECT_FALSE(solver::find_convex_subset(k + 1, points, stage.policy).has_value()) << stage.name;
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
  ASSERT_TRUE(*solver::scan_subsets(4, points, scanned, testing_support::kNoLimit));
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
      {"uncapped k reads all n", "7 7 0 0 1 1 2 4 3 9 4 16 5 25 6 36 junk",
       std::vector<Point>{{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}, {5, 25}, {6, 36}}},
      {"k = 0 is the empty set", "2 0 5 5 6 6", std::vector<Point>{}},
  };
  for (const auto& c : cases) {
    testing_support::TextInput input(c.text);
    solver::TokenReader reader(input.fd());
    const std::optional<solver::Answer> answer = solver::solve(reader);
    EXPECT_EQ(answer ? std::optional(answer->corners) : std::nullopt, c.answer) << c.name;
  }
}

}  // namespace

// k close to n: the lists of all depths share their storage, so that 4000
// depths of lists of nearly all the points fit in three times n entries (a
// list of its own per depth would take n^2 / 2), in the points' order and
// shuffled, where a child's entries are looked up by angle.
TEST(SolveDifferential, KNearNInListsOfSharedStorage) {
  std::vector<Point> points;
  for (int x = -2000; x < 2000; ++x) points.push_back({x, x * x});
  const auto n = static_cast<std::int32_t>(points.size());
  std::vector<std::int32_t> want(static_cast<std::size_t>(n - 1));
  for (std::int32_t i = 0; i < n - 1; ++i) want[static_cast<std::size_t>(i)] = i;
  solver::Policy policy;
  policy.list_memory_limit = 3 * static_cast<std::uint64_t>(n);
  for (const bool shuffled : {false, true}) {
    if (shuffled) std::shuffle(points.begin(), points.end(), std::mt19937_64(3));
    solver::SubsetSearch search(n - 1, points, policy);
    ASSERT_EQ(search.run(std::uint64_t{1} << 40), solver::SubsetSearch::Result::kFound) << shuffled;
    EXPECT_EQ(search.chosen(), want);
  }
}
