// The exact completion bound against a plain count: for a prefix in strictly
// convex position and its candidates, the most candidates that join it
// together, found by trying every subset of the candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "bounds/completion_bound.h"
#include "bounds/support_bound.h"
#include "geometry/growing_polygon.h"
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

// A prefix (the first few points that keep it strictly convex, up to
// `want_corners`) and the later points that it accepts.
struct PrefixCase {
  solver::GrowingPolygon polygon;
  std::vector<Point> prefix;
  std::vector<std::int32_t> candidates;
  std::vector<Point> candidate_points;
};

PrefixCase prefix_case(const std::vector<Point>& points, std::size_t want_corners) {
  PrefixCase c;
  std::vector<std::int32_t> rest;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (c.prefix.size() < want_corners && c.polygon.accepts(points[i])) {
      c.polygon.add(points[i]);
      c.prefix.push_back(points[i]);
    } else {
      rest.push_back(static_cast<std::int32_t>(i));
    }
  }
  for (const std::int32_t i : rest) {
    if (c.polygon.accepts(points[static_cast<std::size_t>(i)])) {
      c.candidates.push_back(i);
      c.candidate_points.push_back(points[static_cast<std::size_t>(i)]);
    }
  }
  return c;
}

// Random prefixes of every family, each with the plain count of what can
// join it, passed to check(family, points, prefix case, count, text): up to
// 14 points, min_corners to 5 corners, at most 12 candidates (the plain
// count tries every subset of them). Returns how many were checked.
template <typename Check>
int for_random_prefixes(std::uint64_t seed, int min_points, int min_corners, Check check) {
  std::mt19937_64 rng(seed);
  int checked = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 400; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(min_points, 14)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const auto want_corners = static_cast<std::size_t>(std::uniform_int_distribution<int>(min_corners, 5)(rng));
      const PrefixCase c = prefix_case(points, want_corners);
      if (c.prefix.size() < static_cast<std::size_t>(min_corners) || c.candidates.size() > 12) continue;
      const int want = plain_completion(c.prefix, c.candidate_points);
      check(family, points, c, want, testing_support::instance_text(points, static_cast<int>(c.prefix.size())));
      if (::testing::Test::HasFatalFailure()) return checked;
      ++checked;
    }
  }
  return checked;
}

// Each bound also with its edge orders made in slices of a key range or
// two, which must give the same order.
TEST(CompletionBound, MatchesPlainCount) {
  solver::CompletionBound bound = testing_support::completion_bound();
  solver::CompletionBound with_table = testing_support::completion_bound();
  solver::CompletionBound sliced = testing_support::completion_bound(2);
  const int checked = for_random_prefixes(
      31, 2, 1,
      [&](testing_support::Family family, const std::vector<Point>& points, const PrefixCase& c, int want,
          const std::string& text) {
        ASSERT_EQ(bound(c.polygon, c.candidates, points, 1000), want) << testing_support::name(family) << "\n" << text;
        // Asked only whether `enough` join, it answers that, and never below
        // the truth; so it does with the table of largest polygons by lowest
        // corner, which lets it skip roots and whole tests.
        with_table.set_lowest_corners(points, testing_support::largest_by_lowest(points));
        ASSERT_EQ(with_table(c.polygon, c.candidates, points, 1000), want) << "with the table\n" << text;
        ASSERT_EQ(sliced(c.polygon, c.candidates, points, 1000), want) << "sliced\n" << text;
        for (solver::CompletionBound* tested : {&bound, &with_table, &sliced}) {
          const char* const how = tested == &bound ? "" : tested == &with_table ? " with the table" : " sliced";
          for (std::int64_t enough = 0; enough <= want + 2; ++enough) {
            const std::int64_t got = (*tested)(c.polygon, c.candidates, points, enough);
            if (want < enough) {
              ASSERT_GE(got, want) << "enough " << enough << how << "\n" << text;
              ASSERT_LT(got, enough) << "enough " << enough << how << "\n" << text;
            } else {
              ASSERT_GE(got, enough) << "enough " << enough << how << "\n" << text;
            }
          }
        }
      });
  EXPECT_GT(checked, 2000);
}

// The candidates on some completion of `enough`, from one sweep, are those
// that the plain count puts on one: with and without the table, and with
// the orders in buckets, walked before they are finished.
TEST(CompletionBound, JoinersAreThePointsOnACompletion) {
  solver::CompletionBound bound = testing_support::completion_bound();
  solver::CompletionBound with_table = testing_support::completion_bound();
  solver::CompletionBound sliced = testing_support::completion_bound(2);
  int some_but_not_all = 0;
  const int checked =
      for_random_prefixes(41, 3, 2,
                          [&](testing_support::Family family, const std::vector<Point>& points, const PrefixCase& c,
                              int want, const std::string& text) {
                            // The most that join the prefix with each candidate among them.
                            std::vector<int> through;
                            for (std::size_t j = 0; j < c.candidates.size(); ++j) {
                              std::vector<Point> prefix = c.prefix, rest;
                              prefix.push_back(c.candidate_points[j]);
                              for (std::size_t i = 0; i < c.candidates.size(); ++i) {
                                if (i != j) rest.push_back(c.candidate_points[i]);
                              }
                              through.push_back(1 + plain_completion(prefix, rest));
                            }
                            with_table.set_lowest_corners(points, testing_support::largest_by_lowest(points));
                            for (solver::CompletionBound* tested : {&bound, &with_table, &sliced}) {
                              for (std::int64_t enough = 1; enough <= want + 1; ++enough) {
                                std::vector<std::int32_t> expected, joined;
                                for (std::size_t j = 0; j < c.candidates.size(); ++j) {
                                  if (through[j] >= enough) expected.push_back(c.candidates[j]);
                                }
                                ASSERT_TRUE(tested->joiners(c.polygon, c.candidates, points, enough, joined));
                                ASSERT_EQ(joined, expected) << testing_support::name(family)
                                                            << (tested == &bound        ? ""
                                                                : tested == &with_table ? ", with the table"
                                                                                        : ", in buckets")
                                                            << ", enough " << enough << "\n"
                                                            << text;
                                some_but_not_all += !expected.empty() && expected.size() < c.candidates.size() ? 1 : 0;
                              }
                            }
                          });
  EXPECT_GT(checked, 1000);
  EXPECT_GT(some_but_not_all, 500);
}

// Prefixes of larger sets, with dozens of roots: the candidates that join
// are those with which one exact test per candidate completes the prefix,
// however the dead roots before the first live one are passed over. Where
// the ranking is too dear for the steps allowed, it is made anyway, as far
// as its check, when that check is not: it shows exactly the dead prefixes,
// and ranks the others where what the check leaves is not too dear (else
// asks for those steps); where the check is too dear too, it asks for the
// check's steps; and where the order holds too many edges, nothing is made.
TEST(CompletionBound, JoinersOfManyRootsMatchOneTestPerCandidate) {
  std::mt19937_64 rng(43);
  solver::CompletionBound bound = testing_support::completion_bound();
  solver::CompletionBound per_candidate = testing_support::completion_bound();
  solver::CompletionBound steps_bound = testing_support::completion_bound();
  steps_bound.set_test_limits(0, testing_support::kNoLimit);
  solver::CompletionBound::Limits one_edge = solver::completion_limits(solver::Policy{});
  one_edge.most_joiner_edges = 1;
  solver::CompletionBound edges_bound(one_edge);
  int checked = 0, dead = 0, ranked = 0, live = 0, too_large = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 6; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(80, 160)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const PrefixCase c = prefix_case(points, static_cast<std::size_t>(2 + round % 3));
      if (c.prefix.size() < 2 || c.candidates.size() < 40) continue;
      // With the table, the roots are the candidates below the lowest
      // corner, those that may hold a polygon large enough.
      bound.set_lowest_corners(points, testing_support::largest_by_lowest(points));
      const std::int64_t most = bound(c.polygon, c.candidates, points, 1'000'000);
      for (std::int64_t enough = std::max<std::int64_t>(1, most - 3); enough <= most + 1; ++enough) {
        std::vector<std::int32_t> expected;
        for (const std::int32_t j : c.candidates) {
          solver::GrowingPolygon with_j = c.polygon;
          with_j.add(points[static_cast<std::size_t>(j)]);
          std::vector<std::int32_t> rest;
          for (const std::int32_t i : c.candidates) {
            if (i != j && with_j.accepts(points[static_cast<std::size_t>(i)])) rest.push_back(i);
          }
          if (1 + per_candidate(with_j, rest, points, enough - 1) >= enough) expected.push_back(j);
        }
        const std::string what = std::string(testing_support::name(family)) + ", enough " + std::to_string(enough) +
                                 "\n" + testing_support::instance_text(points, static_cast<int>(c.prefix.size()));
        std::vector<std::int32_t> joined;
        ASSERT_TRUE(bound.joiners(c.polygon, c.candidates, points, enough, joined)) << what;
        ASSERT_EQ(joined, expected) << what;
        ++checked;
        // An order of more edges than allowed is not made, for its check
        // either, whatever the steps (with the table, whose frame comes
        // before the edges are weighed, and which may decide alone).
        edges_bound.set_lowest_corners(points, testing_support::largest_by_lowest(points));
        if (edges_bound.joiners(c.polygon, c.candidates, points, enough, joined, std::uint64_t{1} << 60)) {
          ASSERT_TRUE(joined.empty() && expected.empty()) << what;
          ASSERT_EQ(edges_bound.work(), c.candidates.size()) << what;  // no edge made
        } else {
          ASSERT_EQ(edges_bound.steps_wanted(), 0u) << what;
          ++too_large;
        }
        // The steps of the order alone, then of its check, which shows
        // exactly the dead prefixes, and ranks the others where the roots
        // and edges it leaves are few enough; else it asks for their steps,
        // and ranks with them.
        ASSERT_FALSE(steps_bound.joiners(c.polygon, c.candidates, points, enough, joined, 0)) << what;
        const std::uint64_t order_steps = steps_bound.steps_wanted();
        ASSERT_FALSE(steps_bound.joiners(c.polygon, c.candidates, points, enough, joined, order_steps)) << what;
        const std::uint64_t check_steps = steps_bound.steps_wanted();
        ASSERT_GT(check_steps, order_steps) << what;
        if (steps_bound.joiners(c.polygon, c.candidates, points, enough, joined, check_steps)) {
          ASSERT_EQ(joined, expected) << what;
          ++(expected.empty() ? dead : ranked);
        } else {
          ASSERT_FALSE(expected.empty()) << what;
          const std::uint64_t ranking_steps = steps_bound.steps_wanted();
          ASSERT_GT(ranking_steps, check_steps) << what;
          ASSERT_FALSE(steps_bound.joiners(c.polygon, c.candidates, points, enough, joined, ranking_steps - 1)) << what;
          ASSERT_TRUE(steps_bound.joiners(c.polygon, c.candidates, points, enough, joined, ranking_steps)) << what;
          ASSERT_EQ(joined, expected) << what;
          ++live;
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(dead, 10);
  // Here the check keeps every root and edge (one batch of roots, all
  // live), so the ranking always asks for its steps: the next test ranks
  // where the check cuts.
  EXPECT_GE(ranked, 0);
  EXPECT_GT(live, 10);
  EXPECT_GT(too_large, 50);
}

// A ranking holds exactly the edges of a strictly convex polygon through
// the prefix's corners: within one pocket, from its first corner to its
// candidates and its second, from each candidate to the second, and between
// two candidates where both corners lie strictly left of the edge, counted
// here pair by pair. Given room for just that many edges it ranks; for one
// fewer it is skipped, and asks for no steps.
TEST(CompletionBound, RankingsHoldTheEdgesWithBothPocketCornersLeft) {
  std::mt19937_64 rng(48);
  int checked = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 4; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(40, 160)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const PrefixCase c = prefix_case(points, 2 + static_cast<std::size_t>(round));
      if (c.prefix.size() < 2 || c.candidates.empty()) continue;
      const std::vector<Point>& corners = c.polygon.corners();
      const std::size_t m = corners.size();
      std::uint64_t edges = 0;
      for (std::size_t j = 0; j < m; ++j) {
        const Point a = corners[j], b = corners[(j + 1) % m];
        std::vector<Point> pocket;
        for (const Point q : c.candidate_points) {
          if (c.polygon.pocket_of(q) == j) pocket.push_back(q);
        }
        edges += 1 + 2 * pocket.size();
        for (const Point x : pocket) {
          for (const Point y : pocket) {
            if (solver::cross(x - a, y - a) > 0 && solver::cross(x - b, y - b) > 0) ++edges;
          }
        }
      }
      const std::string what = std::string(testing_support::name(family)) + ", " + std::to_string(edges) + " edges\n" +
                               testing_support::instance_text(points, static_cast<int>(c.prefix.size()));
      for (const std::uint64_t room : {edges, edges - 1}) {
        solver::CompletionBound::Limits limits = solver::completion_limits(solver::Policy{});
        limits.most_joiner_edges = room;
        solver::CompletionBound bound(limits);
        std::vector<std::int32_t> joined;
        const bool ranked = bound.joiners(c.polygon, c.candidates, points, 1, joined, std::uint64_t{1} << 60);
        ASSERT_EQ(ranked, room == edges) << what;
        if (!ranked) {
          ASSERT_EQ(bound.steps_wanted(), 0u) << what;
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

// Prefixes of hundreds of candidates, more roots than the check takes in a
// pass: given ever the steps it asks for, a ranking ends with the candidates
// of the ranking made without a limit, and often with fewer steps than
// that one took, where the check has cut roots or edges first.
TEST(CompletionBound, JoinersWithTheStepsAskedForMatchTheWholeRanking) {
  std::mt19937_64 rng(47);
  int checked = 0, cut_first = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 3; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(400, 600)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const PrefixCase c = prefix_case(points, static_cast<std::size_t>(2 + round % 2));
      if (c.prefix.size() < 2 || c.candidates.size() < 200) continue;
      solver::CompletionBound whole = testing_support::completion_bound();
      const std::int64_t most = whole(c.polygon, c.candidates, points, 1'000'000);
      for (std::int64_t enough = std::max<std::int64_t>(1, most - 2); enough <= most + 1; ++enough) {
        const std::string what = std::string(testing_support::name(family)) + ", enough " + std::to_string(enough) +
                                 "\n" + testing_support::instance_text(points, static_cast<int>(c.prefix.size()));
        std::vector<std::int32_t> expected, joined;
        ASSERT_TRUE(whole.joiners(c.polygon, c.candidates, points, enough, expected)) << what;
        const std::uint64_t whole_steps = whole.work();
        solver::CompletionBound steps_bound = testing_support::completion_bound();
        steps_bound.set_test_limits(0, testing_support::kNoLimit);
        std::uint64_t steps = 0;
        while (!steps_bound.joiners(c.polygon, c.candidates, points, enough, joined, steps)) {
          ASSERT_GT(steps_bound.steps_wanted(), steps) << what;
          steps = steps_bound.steps_wanted();
        }
        ASSERT_EQ(joined, expected) << what;
        ++checked;
        cut_first += !expected.empty() && steps < whole_steps ? 1 : 0;
      }
    }
  }
  EXPECT_GT(checked, 40);
  EXPECT_GT(cut_first, 5);
}

// Two arcs of y = x^2 far from the vertex, one turned a half turn: each
// arc's edges lie within a hair of one direction, in one bucket of a
// bucketed order, the one arc's in the upper half turn and the other's in
// the lower. All the points are in convex position, so the walk through
// the buckets must follow each arc along its bucket (as listed, and
// reversed) for the ranking to keep them all.
TEST(CompletionBound, BucketsHoldWholeArcs) {
  constexpr int kArc = 40;
  std::vector<Point> points = {{10'000, 100'000'000}, {-10'000, -100'000'000}};
  for (int x = 10'001; x < 10'000 + kArc; ++x) {
    points.push_back({x, x * x});
    points.push_back({-x, -x * x});
  }
  const PrefixCase c = prefix_case(points, 2);
  ASSERT_EQ(c.candidates.size(), points.size() - 2);
  for (const std::uint64_t slice : {std::uint64_t{0}, std::uint64_t{2}}) {
    solver::CompletionBound bound = testing_support::completion_bound(slice);
    const auto all = static_cast<std::int64_t>(c.candidates.size());
    EXPECT_EQ(bound(c.polygon, c.candidates, points, all + 1), all) << "slices of " << slice;
    std::vector<std::int32_t> joined;
    ASSERT_TRUE(bound.joiners(c.polygon, c.candidates, points, all, joined));
    EXPECT_EQ(joined, c.candidates) << "slices of " << slice;
  }
}

// Many roots: with the table, the frame is the x axis from the prefix's
// lowest corner, and a prefix of the two highest points of a circle has
// every point below it for a root whose entry leaves room. Every point is on
// the circle's own polygon, so every candidate joins the prefix, and a test
// finds at least what it is asked for; with 100 points the walks fit 8-bit
// lanes, with 300 they do not, and the sweeps must not take them (asked for
// 40, the polygons sought would fit them).
TEST(CompletionBound, ManyRootsOnACircle) {
  for (const int n : {100, 300}) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
      const double angle = 2 * 3.14159265358979 * (i + 0.5) / n;
      points.push_back({static_cast<std::int32_t>(std::lround(1e6 * std::cos(angle))),
                        static_cast<std::int32_t>(std::lround(1e6 * std::sin(angle)))});
    }
    // The two highest first, as the prefix.
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.y > b.y || (a.y == b.y && a.x < b.x); });
    const PrefixCase c = prefix_case(points, 2);
    ASSERT_EQ(c.prefix.size(), 2u);
    ASSERT_EQ(c.candidates.size(), static_cast<std::size_t>(n - 2));
    solver::CompletionBound bound = testing_support::completion_bound();
    bound.set_lowest_corners(points, testing_support::largest_by_lowest(points));
    const auto all = static_cast<std::int64_t>(c.candidates.size());
    // With the two corners, 125 and 126 make 127 and 128 in all: the most
    // and one more than a dead prefix's check takes in 8-bit lanes.
    std::vector<std::int64_t> asked = {all / 2, all / 3, 40};
    if (all >= 126) asked.insert(asked.end(), {125, 126});
    for (const std::int64_t enough : asked) {
      const std::int64_t got = bound(c.polygon, c.candidates, points, enough);
      EXPECT_GE(got, enough) << n << " points, " << enough << " asked";
      EXPECT_LE(got, all) << n << " points, " << enough << " asked";
      std::vector<std::int32_t> joined;
      ASSERT_TRUE(bound.joiners(c.polygon, c.candidates, points, enough, joined));
      EXPECT_EQ(joined, c.candidates) << n << " points, " << enough << " asked";
    }
  }
}

// The support bound never falls below the truth, whatever the ranges its
// cycle is cut into, and more ranges never loosen it. Refined towards a
// target, one range halved as far as needed cuts exactly where one gap at
// a time does.
TEST(SupportBound, NeverBelowThePlainCount) {
  solver::SupportBound loose(1), ranged(3), exact_cut(1000), refined(1, 1000);
  int cut = 0, tight = 0, loose_tight = 0, refined_tighter = 0;
  const int checked = for_random_prefixes(
      37, 3, 2,
      [&](testing_support::Family family, const std::vector<Point>& points, const PrefixCase& c, int want,
          const std::string& text) {
        const std::int64_t one = loose(c.polygon, c.candidates, points);
        const std::int64_t three = ranged(c.polygon, c.candidates, points);
        const std::int64_t every = exact_cut(c.polygon, c.candidates, points);
        ASSERT_GE(every, want) << testing_support::name(family) << "\n" << text;
        ASSERT_LE(every, three) << text;
        ASSERT_LE(three, one) << text;
        ASSERT_LE(one, static_cast<std::int64_t>(c.candidates.size())) << text;
        const std::int64_t target = want + 1;
        const std::int64_t halved = refined(c.polygon, c.candidates, points, target);
        ASSERT_GE(halved, want) << text;
        ASSERT_LE(halved, one) << text;
        ASSERT_EQ(halved < target, every < target) << text;
        refined_tighter += halved < one ? 1 : 0;
        cut += every < static_cast<std::int64_t>(c.candidates.size()) ? 1 : 0;
        // The polygon behind it, where there is one, is strictly convex and
        // holds the prefix and that many candidates; with the cycle cut into
        // wide ranges too, whose ends may disagree.
        for (solver::SupportBound* tested : {&exact_cut, &loose}) {
          (*tested)(c.polygon, c.candidates, points);
          std::vector<std::int32_t> joined;
          const std::int64_t shown = tested->witness(c.candidates, joined);
          ASSERT_EQ(shown, static_cast<std::int64_t>(joined.size()));
          std::vector<Point> polygon_points = c.prefix;
          for (const std::int32_t i : joined) {
            ASSERT_NE(std::find(c.candidates.begin(), c.candidates.end(), i), c.candidates.end()) << text;
            polygon_points.push_back(points[static_cast<std::size_t>(i)]);
          }
          ASSERT_TRUE(brute::in_convex_position(polygon_points)) << text;
          ASSERT_LE(shown, want) << text;
          if (tested == &exact_cut) tight += shown == want ? 1 : 0;
          if (tested == &loose) loose_tight += shown == want ? 1 : 0;
        }
      });
  EXPECT_GT(checked, 2000);
  // It decides something: fewer than all the candidates, often; and its
  // polygon is most often as large as any.
  EXPECT_GT(cut, checked / 10);
  EXPECT_GT(tight, checked / 2);
  // With the cycle cut into one range, whose ends the witness must make
  // one, nearly as often (both 96 in a hundred here).
  EXPECT_GT(loose_tight, checked * 93 / 100);
  EXPECT_GT(refined_tighter, checked / 20);
}

// Corners deep inside a circle of candidates: each pocket alone takes a
// wide arc, but a polygon with all the corners takes much less in all. The
// support bound and its witness see that (exactly, here), and a line of
// candidates through a corner; the candidates' count does not.
TEST(SupportBound, CornersInsideACircle) {
  const struct {
    std::vector<Point> corners;
    int on_circle;
    std::vector<Point> more;  // candidates besides the circle's
    int over = 0;             // the bound above the truth
  } cases[] = {
      {{{-10, 0}, {10, 0}}, 40, {}},
      {{{-100, -50}, {120, -30}, {0, 140}}, 60, {}},
      {{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}, 64, {}},
      {{{-600, 0}, {-500, -200}, {0, -300}, {400, 100}}, 50, {}},
      // Two candidates on one line through a corner, one on each side: at
      // most one of them joins.
      {{{0, 0}, {10, 0}}, 0, {{-5, -5}, {5, 5}}},
      // Three on a line in one pocket: at most two of them join.
      {{{0, 0}, {10, 0}}, 0, {{2, -3}, {5, -3}, {8, -3}}},
      // Four in a pocket, the middle two on a ray from its first corner.
      {{{0, 0}, {10, 0}}, 0, {{1, -4}, {3, -3}, {6, -6}, {9, -2}}},
      // Two on a ray from the first corner, in either order, with a third
      // that turns left after them: one of the two is lost.
      {{{0, 0}, {10, 0}}, 0, {{2, -2}, {4, -4}, {5, -2}}},
      {{{0, 0}, {10, 0}}, 0, {{4, -4}, {2, -2}, {5, -2}}},
      // The same after a third that comes first.
      {{{0, 0}, {3, 0}}, 0, {{1, -3}, {2, -2}, {4, -4}}},
      {{{0, 0}, {3, 0}}, 0, {{1, -3}, {4, -4}, {2, -2}}},
  };
  solver::CompletionBound exact = testing_support::completion_bound();
  solver::SupportBound support(1000);
  for (const auto& c : cases) {
    std::vector<Point> points = c.corners;
    points.insert(points.end(), c.more.begin(), c.more.end());
    for (int i = 0; i < c.on_circle; ++i) {
      const double angle = 2 * M_PI * (i + 0.5) / c.on_circle;
      points.push_back({static_cast<std::int32_t>(std::lround(1000 * std::cos(angle))),
                        static_cast<std::int32_t>(std::lround(1000 * std::sin(angle)))});
    }
    const auto [polygon, prefix, candidates, candidate_points] = prefix_case(points, c.corners.size());
    ASSERT_EQ(prefix.size(), c.corners.size());
    const std::int64_t truth = exact(polygon, candidates, points, 1000);
    EXPECT_LT(truth, static_cast<std::int64_t>(candidates.size()));
    EXPECT_EQ(support(polygon, candidates, points), truth + c.over) << c.corners.size() << " corners";
    std::vector<std::int32_t> joined;
    EXPECT_EQ(support.witness(candidates, joined), truth) << c.corners.size() << " corners";
  }
}

}  // namespace
