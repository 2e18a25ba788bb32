// The bounds on the largest subset in strictly convex position, against the
// plain enumerator: the exact one must match it, the cheap one never be below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bounds/direction_bound.h"
#include "bounds/direction_sweep.h"
#include "bounds/largest_convex.h"
#include "bounds/sweep_edges.h"
#include "geometry/hull.h"
#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"
#include "reduce/depth_reduction.h"
#include "reduce/line_reduction.h"
#include "support/brute_force.h"
#include "support/instances.h"
#include "support/policy_calls.h"

namespace {

using solver::Point;

// The sweep's edges of distinct points, as the exact bound builds them.
std::vector<std::uint32_t> sweep_edges_of(const std::vector<Point>& points) {
  return solver::sweep_edges_of(points, 1u << 20).edges;
}

// n points of the parabola y = x^2 in convex position, x from -n / 2 on,
// in shuffled order.
std::vector<Point> shuffled_parabola(int n, std::mt19937_64& rng) {
  std::vector<int> xs(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<int>(i) - n / 2;
  std::shuffle(xs.begin(), xs.end(), rng);
  std::vector<Point> parabola;
  for (const int x : xs) parabola.push_back({x * 1000, x * x});
  return parabola;
}

// The line reduction of all of `points`, with no prefix.
std::optional<std::vector<std::int32_t>> reduce_all(const std::vector<Point>& points, std::size_t most_off,
                                                    std::size_t scored_on) {
  std::vector<std::int32_t> all(points.size());
  std::iota(all.begin(), all.end(), 0);
  return solver::reduce_one_line(points, all, {}, most_off, scored_on);
}

// The largest k >= 3 for which plain enumeration finds a subset, or 0.
int plain_largest(const std::vector<Point>& points) {
  for (int k = static_cast<int>(points.size()); k >= 3; --k) {
    if (brute::first_convex(points, points.size(), k)) return k;
  }
  return 0;
}

TEST(LargestConvexSubset, MatchesPlainEnumeration) {
  std::mt19937_64 rng(77);
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 150; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 11)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const int want = plain_largest(points);
      const std::int32_t exact = testing_support::largest_convex(points);
      const std::int64_t cheap = testing_support::peel_bound(points);
      const std::int64_t path = testing_support::path_bound(points);
      const std::string text = testing_support::instance_text(points, 0);
      if (want >= 3) {
        ASSERT_EQ(exact, want) << testing_support::name(family) << "\n" << text;
      } else {
        ASSERT_LE(exact, 2) << testing_support::name(family) << "\n" << text;
      }
      ASSERT_GE(cheap, exact) << testing_support::name(family) << "\n" << text;
      ASSERT_GE(path, exact) << testing_support::name(family) << "\n" << text;
    }
  }
}

// Each point's entry: the largest subset in convex position whose lowest
// corner it is, by trying every subset that holds it; entries of repeated
// points agree, and the largest entry is the exact bound.
TEST(LargestByLowestCorner, MatchesPlainEnumeration) {
  std::mt19937_64 rng(78);
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 60; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 10)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const std::vector<std::int32_t> largest = testing_support::largest_by_lowest(points);
      const std::string text = testing_support::instance_text(points, 0);
      ASSERT_EQ(largest.size(), n);
      for (std::size_t r = 0; r < n; ++r) {
        int want = 0;
        for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
          if ((mask >> r & 1u) == 0) continue;
          std::vector<Point> set;
          bool lowest = true;
          for (std::size_t i = 0; i < n; ++i) {
            if ((mask >> i & 1u) == 0) continue;
            set.push_back(points[i]);
            lowest = lowest && !solver::lower_left_less(points[i], points[r]);
          }
          const auto size = static_cast<int>(set.size());
          if (lowest && size > want && size >= 3 && brute::in_convex_position(set)) want = size;
        }
        if (want >= 3) {
          ASSERT_EQ(largest[r], want) << "point " << r << " " << testing_support::name(family) << "\n" << text;
        } else {
          ASSERT_LE(largest[r], 2) << "point " << r << " " << testing_support::name(family) << "\n" << text;
        }
      }
      ASSERT_EQ(*std::max_element(largest.begin(), largest.end()), std::max(testing_support::largest_convex(points), 1))
          << text;
    }
  }
}

// Logs for the through kernel: a pass in one segment; a segment from every
// rise on, and from every sixteen; and at most two snapshots, so that the
// segments keep doubling. Only passes of more than sixteen roots keep their
// log by segments (the narrow AVX-512 form), so the tests that weigh the
// logs give every point as a root.
constexpr solver::ThroughLog kOneSegment{1u << 22, 1u << 14, 1u << 25};
constexpr solver::ThroughLog kThroughLogs[] = {
    kOneSegment, {1u << 22, 1, 1u << 25}, {1u << 22, 16, 1u << 25}, {1u << 22, 1, 1}};

// Each point's entry: the largest subset in convex position that holds it
// and whose lowest corner is one of the roots asked for, by trying every
// subset; with every point a root, and with a few.
TEST(LargestThroughEach, MatchesPlainEnumeration) {
  std::mt19937_64 rng(81);
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 40; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 10)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      std::vector<std::uint8_t> lowest(n);
      for (std::uint8_t& l : lowest) l = round % 2 == 0 || rng() % 3 == 0 ? 1 : 0;
      const std::optional<std::vector<std::int32_t>> through =
          solver::largest_through_each(points, lowest, 1u << 20, kOneSegment);
      ASSERT_TRUE(through.has_value());
      const std::string text = testing_support::instance_text(points, 0);
      for (std::size_t j = 0; j < n; ++j) {
        int want = 0;
        for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
          if ((mask >> j & 1u) == 0) continue;
          std::vector<Point> set;
          std::size_t low = j;
          for (std::size_t i = 0; i < n; ++i) {
            if ((mask >> i & 1u) == 0) continue;
            set.push_back(points[i]);
            if (solver::lower_left_less(points[i], points[low])) low = i;
          }
          // The lowest corner as a point: any copy of it may carry the root's flag.
          bool rooted = false;
          for (std::size_t i = 0; i < n; ++i) rooted = rooted || (points[i] == points[low] && lowest[i] != 0);
          const auto size = static_cast<int>(set.size());
          if (rooted && size > want && size >= 3 && brute::in_convex_position(set)) want = size;
        }
        if (want >= 3) {
          ASSERT_EQ((*through)[j], want) << "point " << j << " " << testing_support::name(family) << "\n" << text;
        } else {
          ASSERT_LE((*through)[j], 2) << "point " << j << " " << testing_support::name(family) << "\n" << text;
        }
      }
    }
  }
}

// With many roots, in batches of sixteen or thirty-two, with each log:
// every point of a convex set is on the whole set; elsewhere the largest
// entry is the largest subset, each point's entry is at least its own
// polygon's as lowest corner, and one root at a time gives the same entries
// as all at once.
TEST(LargestThroughEach, BatchesOfRoots) {
  std::mt19937_64 rng(82);
  const std::vector<Point> parabola = shuffled_parabola(70, rng);
  const std::vector<std::uint8_t> all(parabola.size(), 1);
  for (const solver::ThroughLog& log : kThroughLogs) {
    const auto through = solver::largest_through_each(parabola, all, 1u << 20, log);
    ASSERT_TRUE(through.has_value());
    for (const std::int32_t t : *through) EXPECT_EQ(t, 70) << "segments from " << log.segment_events << " rises";
  }
  for (const testing_support::Family family : testing_support::kFamilies) {
    const std::vector<Point> points = solver::distinct_points(testing_support::make_points(family, 45, rng));
    const std::vector<std::uint8_t> every(points.size(), 1);
    const std::vector<std::int32_t> lowest = testing_support::largest_by_lowest(points);
    std::vector<std::int32_t> one_by_one(points.size(), 0);
    for (std::size_t r = 0; r < points.size(); ++r) {
      std::vector<std::uint8_t> only(points.size(), 0);
      only[r] = 1;
      const auto alone = solver::largest_through_each(points, only, 1u << 20, kOneSegment);
      ASSERT_TRUE(alone.has_value());
      for (std::size_t j = 0; j < points.size(); ++j) one_by_one[j] = std::max(one_by_one[j], (*alone)[j]);
    }
    // All roots at once take the lanes of a pass, thirty-two where the form
    // has them, and so each log.
    for (const solver::ThroughLog& log : kThroughLogs) {
      const auto batched = solver::largest_through_each(points, every, 1u << 20, log);
      ASSERT_TRUE(batched.has_value());
      for (std::size_t r = 0; r < points.size(); ++r) EXPECT_GE((*batched)[r], lowest[r]) << r;
      EXPECT_EQ(*batched, one_by_one) << testing_support::name(family) << ", segments from " << log.segment_events;
      EXPECT_EQ(*std::max_element(batched->begin(), batched->end()),
                std::max(testing_support::largest_convex(points), 2))
          << testing_support::name(family);
    }
  }
  // A log too small for the walks says so.
  EXPECT_FALSE(solver::largest_through_each(parabola, all, 1u << 20, {10, 1u << 14, 1u << 25}).has_value());
  EXPECT_FALSE(solver::largest_through_each(parabola, all, 1u << 20, {10, 1, 1}).has_value());
  // Every form of both widths of the kernel the processor runs gives the
  // plain form's entries, with each log.
  const std::vector<Point> points =
      solver::distinct_points(testing_support::make_points(testing_support::Family::kUniform, 60, rng));
  const std::vector<std::uint32_t> edges = sweep_edges_of(points);
  std::vector<std::int32_t> roots;
  for (std::int32_t r = 0; r < static_cast<std::int32_t>(points.size()); r += 2) roots.push_back(r);
  std::vector<std::int32_t> want(points.size(), 0);
  std::vector<std::uint32_t> plain_edges = edges;
  ASSERT_TRUE(solver::kernels_for(solver::Isa::kPlain)
                  .sweep_through(plain_edges, static_cast<std::int32_t>(points.size()), roots, want, 0, kOneSegment));
  // The byte forms with every point a root too: more than thirty-two take
  // their 8-bit lanes.
  std::vector<std::int32_t> every_root(points.size());
  std::iota(every_root.begin(), every_root.end(), 0);
  std::vector<std::int32_t> want_every(points.size(), 0);
  plain_edges = edges;
  ASSERT_TRUE(solver::kernels_for(solver::Isa::kPlain)
                  .sweep_through(plain_edges, static_cast<std::int32_t>(points.size()), every_root, want_every, 0,
                                 kOneSegment));
  for (const solver::Isa isa : solver::supported_isas()) {
    const solver::Kernels& forms = solver::kernels_for(isa);
    const std::pair<const char*, solver::SweepThroughKernel> widths[] = {
        {"", forms.sweep_through}, {" narrow", forms.sweep_through_narrow}, {" byte", forms.sweep_through_byte}};
    for (const auto& [width, kernel] : widths) {
      for (const solver::ThroughLog& log : kThroughLogs) {
        for (const bool all_roots : {false, true}) {
          const std::vector<std::int32_t>& expected = all_roots ? want_every : want;
          const std::int32_t most = *std::max_element(expected.begin(), expected.end());
          // Asked for `enough`, the batches that close no such walk are
          // not swept back: the entries that reach it are the same.
          for (const std::int32_t enough : {0, most - 1, most, most + 1}) {
            std::vector<std::int32_t> got(points.size(), 0);
            std::vector<std::uint32_t> form_edges = edges;
            ASSERT_TRUE(kernel(form_edges, static_cast<std::int32_t>(points.size()), all_roots ? every_root : roots,
                               got, enough, log));
            const std::string what = std::string(solver::name(isa)) + width + (all_roots ? ", every root" : "") +
                                     ", segments from " + std::to_string(log.segment_events) + " rises, enough " +
                                     std::to_string(enough);
            for (std::size_t v = 0; v < points.size(); ++v) {
              if (enough == 0 || expected[v] >= enough) {
                EXPECT_EQ(got[v], expected[v]) << what << ", point " << v;
              } else {
                EXPECT_LT(got[v], enough) << what << ", point " << v;
              }
            }
          }
        }
      }
    }
  }
}

// Walks longer than 8-bit lanes hold: every point of 200 on a parabola is on
// the polygon of all of them, and the largest polygon with a point lowest
// holds every point from it on.
TEST(LargestThroughEach, WalksLongerThanByteLanesHold) {
  std::mt19937_64 rng(84);
  const std::vector<Point> parabola = shuffled_parabola(200, rng);
  const solver::SweepEdges sweep = solver::sweep_edges_of(parabola, 1u << 20);
  ASSERT_EQ(sweep.longest_walk, 200);
  const std::vector<std::uint8_t> all(parabola.size(), 1);
  const auto through = solver::largest_through_each(parabola, all, 1u << 20, kOneSegment);
  ASSERT_TRUE(through.has_value());
  for (const std::int32_t t : *through) EXPECT_EQ(t, 200);
  const std::vector<std::int32_t> lowest = testing_support::largest_by_lowest(parabola);
  for (std::size_t i = 0; i < parabola.size(); ++i) {
    const auto above = std::count_if(parabola.begin(), parabola.end(),
                                     [&](Point p) { return !solver::lower_left_less(p, parabola[i]); });
    EXPECT_EQ(lowest[i], static_cast<std::int32_t>(above)) << i;
  }
}

// Beyond the handful above, the roots are swept in batches: the largest
// entry from each point on is the largest subset among the points from it on
// (by the plain exact bound, which sweeps one root at a time).
TEST(LargestByLowestCorner, SuffixesMatchTheLargestSubset) {
  std::mt19937_64 rng(79);
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 4; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(17, 70)(rng));
      const std::vector<Point> points = solver::distinct_points(testing_support::make_points(family, n, rng));
      const std::vector<std::int32_t> largest = testing_support::largest_by_lowest(points);
      std::int32_t from_here = 0;
      for (std::size_t r = points.size(); r-- > 0;) {
        from_here = std::max(from_here, largest[r]);
        const std::vector<Point> rest(points.begin() + static_cast<std::ptrdiff_t>(r), points.end());
        ASSERT_EQ(from_here, std::max(testing_support::largest_convex(rest),
                                      std::min<std::int32_t>(2, static_cast<std::int32_t>(rest.size()))))
            << "from point " << r << " " << testing_support::name(family) << "\n"
            << testing_support::instance_text(points, 0);
      }
    }
  }
}

// Every form the processor runs of the lane kernels, with their names.
std::vector<std::pair<std::string, solver::SweepLanesKernel>> lane_kernels() {
  std::vector<std::pair<std::string, solver::SweepLanesKernel>> all;
  for (const solver::Isa isa : solver::supported_isas()) {
    all.emplace_back(solver::name(isa), solver::kernels_for(isa).sweep_lanes);
    all.emplace_back(std::string(solver::name(isa)) + " narrow", solver::kernels_for(isa).sweep_lanes_narrow);
    // The instances' walks fit 8-bit lanes.
    all.emplace_back(std::string(solver::name(isa)) + " byte", solver::kernels_for(isa).sweep_lanes_byte);
    all.emplace_back(std::string(solver::name(isa)) + " byte capped", solver::kernels_for(isa).sweep_lanes_byte_capped);
  }
  return all;
}

// Random instances of every family, `rounds` of each, of 3 to 60 distinct
// points: visit(points, their count, their sweep edges).
template <class Visit>
void for_each_sweep_instance(std::mt19937_64& rng, int rounds, Visit visit) {
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < rounds; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(3, 60)(rng));
      const std::vector<Point> points = solver::distinct_points(testing_support::make_points(family, n, rng));
      const auto m = static_cast<std::int32_t>(points.size());
      if (m < 3) continue;
      visit(points, m, sweep_edges_of(points));
    }
  }
}

// Every form of both lane kernels gives every root what a one-root pass of
// its own gives, with and without a corner to pass, with skipped roots, and
// when asked only whether enough corners are reached: then the result is
// the same whatever the width.
TEST(SweepLanes, EveryFormMatchesTheOneRootPass) {
  std::mt19937_64 rng(80);
  for_each_sweep_instance(
      rng, 3, [&](const std::vector<Point>& points, std::int32_t m, const std::vector<std::uint32_t>& edges) {
        std::vector<std::uint8_t> skip(points.size());
        for (std::uint8_t& s : skip) s = rng() % 4 == 0 ? 1 : 0;
        std::vector<std::int32_t> roots;
        for (std::int32_t r = 0; r < m; ++r) {
          if (skip[static_cast<std::size_t>(r)] == 0) roots.push_back(r);
        }
        for (const std::int32_t corner : {-1, m / 3}) {
          // Each root on its own, by the one-root pass with every other root skipped.
          std::vector<std::int32_t> want(points.size(), 2);
          for (const std::int32_t r : roots) {
            std::vector<std::uint8_t> only(points.size(), 1);
            only[static_cast<std::size_t>(r)] = 0;
            std::vector<std::uint32_t> reference_edges = edges;
            want[static_cast<std::size_t>(r)] =
                solver::sweep_roots_one_by_one(reference_edges, m, m, corner, 2, m, only);
          }
          const std::int32_t most = *std::max_element(want.begin(), want.end());
          for (const auto& [isa, lanes] : lane_kernels()) {
            std::vector<std::int32_t> largest(points.size(), -1);
            std::vector<std::uint32_t> lane_edges = edges;
            ASSERT_EQ(lanes(lane_edges, m, roots, corner, 2, m, largest), most) << isa;
            for (const std::int32_t r : roots) {
              ASSERT_EQ(std::max(2, largest[static_cast<std::size_t>(r)]), want[static_cast<std::size_t>(r)])
                  << isa << ", root " << r << ", corner " << corner << "\n"
                  << testing_support::instance_text(points, 0);
            }
            // Asked only whether some polygon has 4 corners, it says so.
            lane_edges = edges;
            const std::int32_t enough = lanes(lane_edges, m, roots, corner, 2, 4, {});
            ASSERT_EQ(enough >= 4, most >= 4) << isa;
            if (most < 4) {
              ASSERT_EQ(enough, most) << isa;
            }
            // Where it stops early, it stops where sixteen roots a pass do.
            for (const std::int32_t asked : {3, 5, 6, most}) {
              std::vector<std::uint32_t> plain_edges = edges, form_edges = edges;
              ASSERT_EQ(
                  lanes(form_edges, m, roots, corner, 2, asked, {}),
                  solver::kernels_for(solver::Isa::kPlain).sweep_lanes(plain_edges, m, roots, corner, 2, asked, {}))
                  << isa << ", " << asked << " asked";
            }
          }
        }
      });
}

// Walks longer than 8-bit lanes hold, in lanes that stop at 127: the
// largest polygon with each point of 200 on a parabola lowest holds every
// point from it on, up to 200; each root's entry is at least the smaller
// of that and 127 and at most 127, so that asked whether 100 or 127 corners
// are reached, every form says so exactly where the plain sweep does; and
// a walk of 200 edges with no shorter one beside it stops at 127.
TEST(SweepLanes, CappedBytesNeverFallBelowALongWalk) {
  std::mt19937_64 rng(85);
  const std::vector<Point> parabola = shuffled_parabola(200, rng);
  const std::vector<std::uint32_t> edges = sweep_edges_of(parabola);
  const auto m = static_cast<std::int32_t>(parabola.size());
  std::vector<std::int32_t> roots(parabola.size());
  std::iota(roots.begin(), roots.end(), 0);
  std::vector<std::int32_t> want(parabola.size(), 0);
  std::vector<std::uint32_t> plain_edges = edges;
  solver::kernels_for(solver::Isa::kPlain).sweep_lanes(plain_edges, m, roots, -1, 2, m, want);
  ASSERT_EQ(*std::max_element(want.begin(), want.end()), 200);
  for (const solver::Isa isa : solver::supported_isas()) {
    const solver::SweepLanesKernel capped = solver::kernels_for(isa).sweep_lanes_byte_capped;
    std::vector<std::int32_t> got(parabola.size(), 0);
    std::vector<std::uint32_t> form_edges = edges;
    capped(form_edges, m, roots, -1, 2, m, got);
    for (std::size_t r = 0; r < parabola.size(); ++r) {
      EXPECT_GE(got[r], std::min(want[r], 127)) << solver::name(isa) << ", root " << r;
      EXPECT_LE(got[r], 127) << solver::name(isa) << ", root " << r;
    }
    // One walk only, round a cycle of 200 edges each a direction of its own:
    // no shorter walk leaves an entry below the cap to add to.
    std::vector<std::uint32_t> cycle;
    for (std::uint32_t v = 0; v < 200; ++v) cycle.push_back(solver::sweep_edge(v, (v + 1) % 200, true));
    const std::int32_t first = 0;
    std::vector<std::int32_t> closed(200, 0);
    capped(cycle, 200, std::span(&first, 1), -1, 2, 200, closed);
    EXPECT_EQ(closed[0], 127) << solver::name(isa);
    for (const std::int32_t enough : {100, 127}) {
      // Only the roots from which fewer than `enough` points are left.
      const std::size_t from = parabola.size() - static_cast<std::size_t>(enough) + 1;
      const std::span<const std::int32_t> few(roots.data() + from, roots.size() - from);
      for (const std::span<const std::int32_t> asked : {std::span<const std::int32_t>(roots), few}) {
        std::int32_t most = 0;
        for (const std::int32_t r : asked) most = std::max(most, want[static_cast<std::size_t>(r)]);
        ASSERT_EQ(most >= enough, asked.size() == roots.size());  // both cases met
        form_edges = edges;
        EXPECT_EQ(capped(form_edges, m, asked, -1, 2, enough, {}) >= enough, most >= enough)
            << solver::name(isa) << ", " << enough << " asked of " << asked.size() << " roots";
      }
    }
  }
}

// The longest walk from root to root, in one pass: from one root alone it
// is that root's largest polygon, and from several at least the largest of
// theirs.
TEST(SweepLanes, RootWalkBoundsEveryRootsPolygon) {
  std::mt19937_64 rng(81);
  int loose = 0;
  for_each_sweep_instance(
      rng, 4, [&](const std::vector<Point>& points, std::int32_t m, const std::vector<std::uint32_t>& edges) {
        std::vector<std::int32_t> roots;
        std::int32_t most = 0;
        for (std::int32_t r = 0; r < m; ++r) {
          if (rng() % 3 == 0) continue;
          std::vector<std::uint8_t> only(points.size(), 1);
          only[static_cast<std::size_t>(r)] = 0;
          std::vector<std::uint32_t> reference_edges = edges;
          const std::int32_t largest = solver::sweep_roots_one_by_one(reference_edges, m, m, -1, 0, m, only);
          const std::int32_t root = r;
          ASSERT_EQ(solver::longest_root_walk(edges, m, std::span(&root, 1)), largest)
              << "root " << r << "\n"
              << testing_support::instance_text(points, 0);
          roots.push_back(r);
          most = std::max(most, largest);
        }
        const std::int32_t walk = solver::longest_root_walk(edges, m, roots);
        ASSERT_GE(walk, most) << testing_support::instance_text(points, 0);
        loose += walk > most ? 1 : 0;
      });
  EXPECT_GT(loose, 0);  // the cases reach walks that end at another root
}

// Every form of the grouped kernels, with their names and lanes.
struct GroupsForm {
  std::string name;
  solver::SweepGroupsKernel kernel;
  std::size_t lanes;
};
std::vector<GroupsForm> groups_forms() {
  std::vector<GroupsForm> all;
  for (const solver::Isa isa : solver::supported_isas()) {
    const solver::Kernels& k = solver::kernels_for(isa);
    all.push_back({solver::name(isa), k.sweep_groups, 16});
    all.push_back({std::string(solver::name(isa)) + " narrow", k.sweep_groups_narrow, 32});
    all.push_back({std::string(solver::name(isa)) + " byte capped", k.sweep_groups_byte_capped, 64});
  }
  return all;
}

// Several roots to a lane, one pass: each root's entry is the longest walk
// back to it from a root of its lane over the edges among the points from
// the first root on (relaxed in order, one lane at a time, as the one-root
// walks are), so at least its largest polygon, and that exactly where it is
// alone in its lane. The instances' walks fit 8-bit lanes; 200 uniform
// points put three or four roots in each of 64.
TEST(SweepLanes, GroupsBoundEveryRootsPolygon) {
  std::mt19937_64 rng(86);
  std::vector<std::vector<Point>> instances;
  for_each_sweep_instance(rng, 2,
                          [&](const std::vector<Point>& points, std::int32_t, const std::vector<std::uint32_t>&) {
                            instances.push_back(points);
                          });
  instances.push_back(
      solver::distinct_points(testing_support::make_points(testing_support::Family::kUniform, 200, rng)));
  int grouped = 0;
  for (const std::vector<Point>& points : instances) {
    const auto m = static_cast<std::int32_t>(points.size());
    const std::vector<std::uint32_t> edges = sweep_edges_of(points);
    std::vector<std::int32_t> roots;
    for (std::int32_t r = 0; r < m; ++r) {
      if (rng() % 4 != 0) roots.push_back(r);
    }
    if (roots.empty()) continue;
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t e : edges) {
      if (std::min(e & solver::kSweepEndMask, e >> solver::kSweepEndBits & solver::kSweepEndMask) >=
          static_cast<std::uint32_t>(roots[0])) {
        kept.push_back(e);
      }
    }
    for (const GroupsForm& form : groups_forms()) {
      std::vector<std::int32_t> got(points.size(), -1);
      std::vector<std::uint32_t> form_edges = edges;
      const std::int32_t most = form.kernel(form_edges, m, roots, got);
      std::int32_t want_most = 0;
      for (std::size_t lane = 0; lane < form.lanes && lane < roots.size(); ++lane) {
        std::vector<std::int32_t> lane_roots;
        for (std::size_t i = lane; i < roots.size(); i += form.lanes) lane_roots.push_back(roots[i]);
        std::vector<std::int32_t> length = solver::lengths_from(m, lane_roots);
        solver::relax_walks(kept, length);
        for (const std::int32_t r : lane_roots) {
          const auto at = static_cast<std::size_t>(r);
          ASSERT_EQ(got[at], length[at]) << form.name << ", root " << r << "\n"
                                         << testing_support::instance_text(points, 0);
          want_most = std::max(want_most, length[at]);
          std::vector<std::uint8_t> only(points.size(), 1);
          only[at] = 0;
          std::vector<std::uint32_t> reference_edges = edges;
          const std::int32_t polygon = solver::sweep_roots_one_by_one(reference_edges, m, m, -1, 2, m, only);
          if (lane_roots.size() == 1) {
            ASSERT_EQ(std::max(2, got[at]), polygon) << form.name << ", root " << r;
          } else {
            ASSERT_GE(got[at], polygon) << form.name << ", root " << r;
            grouped += form.lanes == 64 ? 1 : 0;
          }
        }
      }
      ASSERT_EQ(most, want_most) << form.name;
      // The edges left are those from the first root on, in order.
      ASSERT_EQ(form_edges.size(), kept.size()) << form.name;
    }
  }
  EXPECT_GT(grouped, 100);  // roots that share a lane of 8-bit lanes
}

// The walk over edges known only by groups (runs of the exact order, each
// run in any order): the same whatever the order within the groups, never
// below the walk over the exact order, equal to it where every group is one
// edge, and above it in some cases (a walk that takes two edges of a group
// out of order).
TEST(SweepLanes, GroupedRootWalkTakesEveryOrderWithinItsGroups) {
  std::mt19937_64 rng(82);
  int above = 0;
  for_each_sweep_instance(
      rng, 4, [&](const std::vector<Point>& points, std::int32_t m, const std::vector<std::uint32_t>& edges) {
        std::vector<std::int32_t> roots;
        for (std::int32_t r = 0; r < m; ++r) {
          if (rng() % 3 != 0) roots.push_back(r);
        }
        const std::int32_t exact = solver::longest_root_walk(edges, m, roots);
        std::vector<std::uint32_t> singles(edges.size() + 1);
        for (std::size_t i = 0; i <= edges.size(); ++i) singles[i] = static_cast<std::uint32_t>(i);
        std::vector<solver::GroupOrder> any(edges.size(), solver::GroupOrder::kAny);
        ASSERT_EQ(solver::longest_root_walk_in_groups(edges, singles, any, m, roots), exact);
        const auto direction = [&](std::uint32_t e) {
          return points[(e >> solver::kSweepEndBits) & solver::kSweepEndMask] - points[e & solver::kSweepEndMask];
        };
        for (const int widest : {4, 64}) {
          // Runs of up to `widest` edges, each within a quarter turn of its
          // first edge, as the buckets are within a hair of theirs (so that
          // no run holds a cycle).
          std::vector<std::uint32_t> begin{0};
          while (begin.back() < edges.size()) {
            const auto width = static_cast<std::uint32_t>(std::uniform_int_distribution<int>(1, widest)(rng));
            const solver::Vec first = direction(edges[begin.back()]);
            std::uint32_t end = begin.back() + 1;
            while (end < edges.size() && end < begin.back() + width &&
                   solver::cross(first, direction(edges[end])) >= 0 && solver::dot(first, direction(edges[end])) > 0) {
              ++end;
            }
            begin.push_back(end);
          }
          const std::int32_t in_order = solver::longest_root_walk_in_groups(edges, begin, any, m, roots);
          ASSERT_GE(in_order, exact) << testing_support::instance_text(points, 0);
          above += in_order > exact ? 1 : 0;
          for (const bool reversed : {true, false}) {
            std::vector<std::uint32_t> shuffled = edges;
            for (std::size_t g = 0; g + 1 < begin.size(); ++g) {
              if (reversed) {
                std::reverse(shuffled.begin() + begin[g], shuffled.begin() + begin[g + 1]);
              } else {
                std::shuffle(shuffled.begin() + begin[g], shuffled.begin() + begin[g + 1], rng);
              }
            }
            ASSERT_EQ(solver::longest_root_walk_in_groups(shuffled, begin, any, m, roots), in_order)
                << (reversed ? "reversed" : "shuffled") << " groups of up to " << widest << "\n"
                << testing_support::instance_text(points, 0);
          }
          // Each group by its edges' first ends, lower-left first: where all
          // its directions lie in the upper half turn, its walks run as
          // listed, where all lie in the lower, reversed; one pass each.
          const auto upper = [&](std::uint32_t e) {
            const solver::Vec v = direction(e);
            return v.y > 0 || (v.y == 0 && v.x > 0);
          };
          const auto lower_left = [&](std::uint32_t e) {
            const Point p = points[e & solver::kSweepEndMask];
            return std::pair{p.y, p.x};
          };
          std::vector<std::uint32_t> by_start = edges;
          std::vector<solver::GroupOrder> order;
          for (std::size_t g = 0; g + 1 < begin.size(); ++g) {
            const auto first = by_start.begin() + begin[g], last = by_start.begin() + begin[g + 1];
            std::stable_sort(first, last,
                             [&](std::uint32_t a, std::uint32_t b) { return lower_left(a) < lower_left(b); });
            order.push_back(std::all_of(first, last, upper)    ? solver::GroupOrder::kListed
                            : std::none_of(first, last, upper) ? solver::GroupOrder::kReversed
                                                               : solver::GroupOrder::kAny);
          }
          ASSERT_EQ(solver::longest_root_walk_in_groups(by_start, begin, order, m, roots), in_order)
              << "groups by their first ends, of up to " << widest << "\n"
              << testing_support::instance_text(points, 0);
        }
      });
  EXPECT_GT(above, 0);
}

// Sixteen points far below a circle of twenty: a polygon whose lowest
// corner is one of them holds at most half the circle, and the circle's
// own lowest point, the seventeenth root, has all twenty. Asked for 5
// corners, the sixteen reach them, so every width stops there and leaves
// the circle out.
TEST(SweepLanes, StopsWhereSixteenRootsAPassStop) {
  std::vector<Point> points;
  for (int i = 0; i < 16; ++i) points.push_back({-8'000'000 + i * 1'000'000, -1'000'000'000});
  for (int i = 0; i < 20; ++i) {
    const double angle = 2 * 3.14159265358979 * (i + 0.25) / 20;
    points.push_back({static_cast<std::int32_t>(std::lround(1000 * std::cos(angle))),
                      static_cast<std::int32_t>(std::lround(1000 * std::sin(angle)))});
  }
  points = solver::distinct_points(points);
  const auto m = static_cast<std::int32_t>(points.size());
  ASSERT_EQ(m, 36);
  const std::vector<std::uint32_t> edges = sweep_edges_of(points);
  std::vector<std::int32_t> roots(points.size());
  std::iota(roots.begin(), roots.end(), 0);
  std::vector<std::uint32_t> all_edges = edges;
  ASSERT_EQ(solver::kernels_for(solver::Isa::kPlain).sweep_lanes(all_edges, m, roots, -1, 2, m, {}), 20);
  for (const auto& [isa, lanes] : lane_kernels()) {
    std::vector<std::uint32_t> form_edges = edges;
    const std::int32_t found = lanes(form_edges, m, roots, -1, 2, 5, {});
    EXPECT_GE(found, 5) << isa;
    EXPECT_LT(found, 20) << isa;
  }
}

// A line and a few points on both sides of it: the line reduction keeps the
// largest subset's size, so the exact bound of the few points it keeps is
// the bound of the whole.
TEST(LineReduction, KeepsTheLargestSubset) {
  std::mt19937_64 rng(5);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    std::vector<Point> points;
    const int dx = in(1, 3), dy = in(-2, 2), on_line = in(3, 8), off = in(1, 4);
    std::vector<int> steps;
    for (int t = -6; t <= 6; ++t) steps.push_back(t);
    std::shuffle(steps.begin(), steps.end(), rng);
    for (int i = 0; i < on_line; ++i)
      points.push_back({steps[static_cast<std::size_t>(i)] * dx, steps[static_cast<std::size_t>(i)] * dy + 1});
    for (int i = 0; i < off; ++i) {
      points.insert(points.begin() + in(0, static_cast<int>(points.size())), Point{in(-12, 12), in(-12, 12)});
    }
    const int want = plain_largest(points);
    if (want < 3) continue;
    const std::vector<Point> distinct = solver::distinct_points(points);
    const std::optional<std::vector<std::int32_t>> kept = reduce_all(distinct, 12, 256);
    ASSERT_TRUE(kept.has_value()) << testing_support::instance_text(points, 0);
    std::vector<Point> left;
    for (const std::int32_t i : *kept) left.push_back(distinct[static_cast<std::size_t>(i)]);
    ASSERT_EQ(testing_support::largest_convex(left), want) << testing_support::instance_text(points, 0);
  }
}

// Points in convex position: no walk of increasing directions beats the
// polygon itself, so the direction-path bound is exact; on random points it
// stays close above the largest convex subset.
TEST(DirectionPathBound, ExactInConvexPositionCloseElsewhere) {
  std::mt19937_64 rng(17);
  for (int round = 0; round < 200; ++round) {
    // Distinct points of a parabola, in shuffled order, some far apart.
    std::vector<int> xs(61);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<int>(i) - 30;
    std::shuffle(xs.begin(), xs.end(), rng);
    const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 40)(rng));
    std::vector<Point> points;
    for (std::size_t i = 0; i < n; ++i) points.push_back({xs[i] * 1000, xs[i] * xs[i]});
    const auto want = static_cast<std::int64_t>(n);
    ASSERT_EQ(testing_support::path_bound(points), want) << testing_support::instance_text(points, 0);
    ASSERT_EQ(testing_support::largest_convex(points), want) << testing_support::instance_text(points, 0);
  }
  for (int seed = 1; seed <= 5; ++seed) {
    std::mt19937_64 points_rng(static_cast<std::uint64_t>(seed));
    std::vector<Point> points;
    for (int i = 0; i < 300; ++i) {
      points.push_back(
          {static_cast<std::int32_t>(points_rng() % 10000), static_cast<std::int32_t>(points_rng() % 10000)});
    }
    const std::int64_t exact = testing_support::largest_convex(points);
    const std::int64_t path = testing_support::path_bound(points);
    EXPECT_GE(path, exact);
    EXPECT_LE(path, exact * 3 / 2) << "seed " << seed;
  }
}

// The sweeps read one edge list where the search keeps it: the bound, the
// table and the through-point pass give from it what each gives from an
// order of its own, with chunks of every size (copies and collinear runs
// too, whose groups of equal directions must keep their order).
TEST(SweepEdges, OneListServesEverySweep) {
  std::mt19937_64 rng(83);
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 12; ++round) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 40)(rng));
      const std::vector<Point> points = testing_support::make_points(family, n, rng);
      const std::size_t capacity = std::size_t{1} << std::uniform_int_distribution<int>(0, 12)(rng);
      const std::string text = testing_support::instance_text(points, 0);
      const solver::SweepEdges sweep = solver::sweep_edges_of(points, capacity);
      ASSERT_EQ(sweep.edges.size(), sweep.points.size() * (sweep.points.size() - (sweep.points.empty() ? 0 : 1)));
      ASSERT_LE(sweep.edges.size() * 4, solver::sweep_edges_bytes(n));
      ASSERT_EQ(sweep.longest_walk, solver::direction_path_bound(points, capacity)) << text;
      ASSERT_EQ(solver::largest_by_lowest_corner(points, solver::SweepEdges(sweep)),
                solver::largest_by_lowest_corner(points, capacity))
          << text;
      std::vector<std::uint8_t> lowest(n);
      for (std::uint8_t& l : lowest) l = rng() % 2 == 0 ? 1 : 0;
      const solver::ThroughLog log{1u << 22, 1, 1u << 25};
      ASSERT_EQ(solver::largest_through_each(points, lowest, solver::SweepEdges(sweep), log),
                solver::largest_through_each(points, lowest, capacity, log))
          << text;
    }
  }
}

// Lines that hold many points but not nearly all of them are peeled off one
// by one, each counting two: two lines of 30 and 15 points above them.
TEST(LargestConvexSubset, DegeneracyBoundPeelsLines) {
  std::vector<Point> points;
  for (int x = 0; x < 30; ++x) points.push_back({x, 0});
  for (int x = 0; x < 30; ++x) points.push_back({x, 100});
  for (int x = 0; x < 15; ++x) points.push_back({x, 200 + x * x});  // no three on a line
  EXPECT_EQ(testing_support::peel_bound(points), 2 + 2 + 15);
  // The bound is loose here: the largest subset holds 15 points.
  EXPECT_EQ(testing_support::largest_convex(points), 15);
}

// The depth bound drops a point inside the hull only when exposing it costs
// more than n - k others; points on one ray from it count on the same side.
TEST(DepthBound, DropsOnlyWhatNoAnswerHolds) {
  std::vector<Point> parabola;
  for (int x = -5; x <= 5; ++x) parabola.push_back({x, x * x});
  std::vector<Point> parabola_and_inside = parabola;
  parabola_and_inside.insert(parabola_and_inside.begin() + 3, Point{0, 3});
  std::vector<Point> two_inside = parabola_and_inside;
  two_inside.push_back({1, 20});
  // (5, 27) lies just inside the edge from (4, 16) to (6, 36): the best
  // line through (0, 40) keeps eight others, but with that edge and (5, 27)
  // among them, at most seven of them can join it.
  std::vector<Point> dented_parabola = {{0, 40}};
  for (int x = -4; x <= 4; ++x) dented_parabola.push_back({2 * x, 4 * x * x});
  dented_parabola.push_back({5, 27});
  std::vector<Point> dented_and_copy = dented_parabola;
  dented_and_copy.push_back({0, 40});
  // The line across (0, 1) outward from the box's centre (0, 2.5) holds four
  // more points and has three beyond it: seven others outside its half
  // plane, where the best line through (0, 1) leaves four.
  const std::vector<Point> line_across = {{-3, 0}, {0, 0}, {3, 0}, {-2, 1}, {-1, 1},
                                          {0, 1},  {1, 1}, {2, 1}, {-1, 5}, {1, 5}};
  const struct {
    const char* name;
    std::vector<Point> points;
    std::int32_t k;
    std::int64_t bound;  // points left
    std::size_t most_inside = 64;
  } cases[] = {
      {"a parabola and a point inside it, k = n", parabola_and_inside, 12, 11},
      {"the same, k = n - 1: the point inside costs three, so it goes", parabola_and_inside, 11, 11},
      {"a square's centre, k = 5", {{-1, -1}, {1, -1}, {0, 0}, {1, 1}, {-1, 1}}, 5, 4},
      {"two points on the hull's bottom edge, on one ray from each other: each lies on a segment of two others, so "
       "both go",
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {-1, 0}},
       4,
       3},
      {"two points inside on one ray, nothing to drop: both join the base below them",
       {{0, 0}, {1, 0}, {-10, -1}, {10, -1}, {0, 10}},
       4,
       5},
      {"a point just inside an edge of a parabola costs the point inside one more than its half plane does",
       dented_parabola, 9, 10},
      {"the same, k = 8: the point inside stays", dented_parabola, 8, 11},
      {"the same with a copy of the point inside, k = 9: the copy lies on every line through it, so both go",
       dented_and_copy, 9, 10},
      {"points on the line across a point inside count against it", line_across, 7, 9},
      {"the same, k = 8", line_across, 8, 7},
      {"two inside, both weighed", two_inside, 12, 11},
      {"two inside, only the first weighed", two_inside, 12, 12, 1},
      {"two inside, neither weighed", two_inside, 12, 13, 0},
  };
  for (const auto& c : cases) {
    const std::vector<std::int32_t> left = solver::depth_survivors(c.points, c.k, c.most_inside);
    EXPECT_EQ(static_cast<std::int64_t>(left.size()), c.bound) << c.name;
    EXPECT_TRUE(std::is_sorted(left.begin(), left.end())) << c.name;
    if (c.bound < c.k) {
      EXPECT_LT(testing_support::largest_convex(c.points), c.k) << c.name;
    }
  }
}

// Whether some k of `points` in strictly convex position include points[i].
bool on_some_polygon(const std::vector<Point>& points, std::size_t i, std::int32_t k) {
  std::vector<Point> others = points;
  others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
  std::vector<bool> pick(others.size(), false);
  std::fill(pick.begin(), pick.begin() + (k - 1), true);
  do {
    std::vector<Point> subset = {points[i]};
    for (std::size_t j = 0; j < others.size(); ++j) {
      if (pick[j]) subset.push_back(others[j]);
    }
    if (brute::in_convex_position(subset)) return true;
  } while (std::prev_permutation(pick.begin(), pick.end()));
  return false;
}

// Near a convex curve, with points just inside its edges and a few deep
// inside (some placed first), on a small grid so that lines of three and
// repeated points occur: no point that the reduction drops is a corner of
// any k points in strictly convex position, for every k above n / 2.
TEST(DepthBound, NeverDropsACornerOfAnyPolygon) {
  std::mt19937 rng(7);
  int dropped = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<Point> points;
    const int curve = 5 + static_cast<int>(rng() % 5);
    for (int j = 0; j < curve; ++j) {
      const int x = 2 * (j - curve / 2);
      points.push_back({x, x * x});
      // Now and then a point just inside the edge to the next one.
      if (rng() % 3 == 0) points.push_back({x + 1, x * x + 2 * x + 2 + static_cast<int>(rng() % 3)});
    }
    const int deep = 1 + static_cast<int>(rng() % 3);
    for (int j = 0; j < deep; ++j) {
      const Point q{static_cast<int>(rng() % 9) - 4, 2 + static_cast<int>(rng() % 20)};
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(rng() % 2 == 0 ? 0 : points.size()), q);
    }
    if (points.size() > 13) points.resize(13);
    const auto n = static_cast<std::int32_t>(points.size());
    for (std::int32_t k = n / 2 + 1; k <= n; ++k) {
      const std::vector<std::int32_t> left = solver::depth_survivors(points, k, 64);
      for (std::size_t i = 0, next = 0; i < points.size(); ++i) {
        if (next < left.size() && left[next] == static_cast<std::int32_t>(i)) {
          ++next;
          continue;
        }
        ++dropped;
        EXPECT_FALSE(on_some_polygon(points, i, k)) << "round " << round << ", k = " << k << ", point " << i;
      }
    }
  }
  EXPECT_GT(dropped, 100);  // the instances do reach the reduction
}

TEST(LargestConvexSubset, DegenerateShapes) {
  std::vector<Point> line, line_and_one, line_and_three, pentagon, lattice;
  for (int i = 0; i < 200; ++i) line.push_back({i, 3 * i - 7});
  line_and_one = line;
  line_and_one.insert(line_and_one.begin() + 100, Point{0, 0});
  for (int i = 0; i < 200; ++i) line_and_three.push_back({i, 0});
  line_and_three.insert(line_and_three.end(), {{-1, 7}, {0, 7}, {1, 7}});
  const Point corners[] = {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}};
  for (int i = 0; i < 200; ++i) pentagon.push_back(corners[i % 5]);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) lattice.push_back({x, y});
  }
  const struct {
    const char* name;
    const std::vector<Point>& points;
    std::int32_t largest;
    std::int64_t cheap;
  } cases[] = {
      {"one line", line, 2, 2},
      {"a line and one point", line_and_one, 3, 3},
      {"a line and three collinear points", line_and_three, 4, 4},
      {"a repeated pentagon", pentagon, 5, 5},
      {"a 3 x 3 lattice", lattice, 6, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing_support::largest_convex(c.points), c.largest) << c.name;
    EXPECT_EQ(testing_support::peel_bound(c.points), c.cheap) << c.name;
  }
}

}  // namespace

// A line point exactly on a line through two others is a run of its own:
// (5, 0) lies on the line through (5, 3) and (5, -3), and must be kept
// though every other line point has a smaller index.
TEST(LineReduction, PointOnALineThroughTwoOthersIsItsOwnRun) {
  std::vector<Point> points;
  for (int x = 0; x < 10; ++x) {
    if (x != 5) points.push_back({x, 0});
  }
  points.push_back({5, 3});
  points.push_back({5, -3});
  points.push_back({5, 0});
  const std::optional<std::vector<std::int32_t>> kept = reduce_all(points, 12, 256);
  ASSERT_TRUE(kept.has_value());
  // Runs: x < 5, x = 5, x > 5: two each, one, two; and the two off the line.
  EXPECT_EQ(*kept, (std::vector<std::int32_t>{0, 1, 5, 6, 9, 10, 11}));
}

// Up to most_off points off the line, wherever they come in the list (the
// line is found among pairs of the first most_off + 2), the list is
// reduced; one more, and it is not.
TEST(LineReduction, AtMostMostOffPointsOffTheLine) {
  constexpr std::size_t kMostOff = 5;
  for (const std::size_t off : {kMostOff, kMostOff + 1}) {
    for (const bool off_first : {true, false}) {
      std::vector<Point> points;
      for (int x = 0; x < 40; ++x) points.push_back({x, 2 * x});
      std::vector<Point> others;
      for (std::size_t i = 0; i < off; ++i)
        others.push_back({static_cast<std::int32_t>(3 * i), -7 - static_cast<std::int32_t>(i * i)});
      points.insert(off_first ? points.begin() : points.end(), others.begin(), others.end());
      const std::optional<std::vector<std::int32_t>> kept = reduce_all(points, kMostOff, 20);
      EXPECT_EQ(kept.has_value(), off <= kMostOff) << off << " off, " << (off_first ? "first" : "last");
    }
  }
  // Off the line every other point at first: of the first 2 most_off + 2,
  // only the last two are both on it.
  std::vector<Point> points;
  for (int x = 0; x < 40; ++x) {
    points.push_back({x, 2 * x});
    if (x < static_cast<int>(kMostOff)) points.push_back({x, -50 - x * x});
  }
  EXPECT_TRUE(reduce_all(points, kMostOff, 20).has_value()) << "every other point off";
}
