// The hull and the search on small fixtures with known answers, including
// coordinates at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <random>
#include <vector>

#include "geometry/growing_polygon.h"
#include "geometry/hull.h"
#include "search/find_subset.h"
#include "search/search.h"
#include "support/instances.h"
#include "support/policy_calls.h"
#include "support/print.h"

namespace {

using solver::Point;

std::vector<Point> hull_of(const std::vector<Point>& points) {
  std::vector<std::int32_t> all(points.size());
  std::iota(all.begin(), all.end(), 0);
  return solver::convex_hull(all, points);
}

struct HullCase {
  const char* name;
  std::vector<Point> points;
  std::vector<Point> hull;
};

constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

TEST(ConvexHull, Table) {
  const std::vector<HullCase> cases = {
      {"one point", {{3, 4}}, {{3, 4}}},
      {"two points, lower first", {{5, 5}, {1, 2}}, {{1, 2}, {5, 5}}},
      {"two equal points", {{7, 7}, {7, 7}}, {{7, 7}, {7, 7}}},
      {"three on a line", {{0, 0}, {2, 2}, {1, 1}}, {{0, 0}, {2, 2}}},
      {"unit square", {{1, 1}, {0, 0}, {0, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"equally low: left is pivot", {{5, 0}, {2, 0}, {3, 3}}, {{2, 0}, {5, 0}, {3, 3}}},
      {"last ray, nearer removed", {{0, 0}, {2, 0}, {0, 2}, {0, 1}}, {{0, 0}, {2, 0}, {0, 2}}},
      {"all equal", {{4, 4}, {4, 4}, {4, 4}}, {{4, 4}, {4, 4}}},
      {"repeats drop out", {{0, 0}, {3, 0}, {0, 0}, {3, 0}, {0, 3}, {0, 3}}, {{0, 0}, {3, 0}, {0, 3}}},
      {"point on an edge", {{0, 0}, {4, 0}, {2, 0}, {2, 3}}, {{0, 0}, {4, 0}, {2, 3}}},
      // 32-bit products overflow on these; the order must still be counterclockwise.
      {"extreme triangle", {{kMin, 0}, {kMax, 0}, {0, kMax}}, {{kMin, 0}, {kMax, 0}, {0, kMax}}},
      {"extreme square",
       {{kMax, kMax}, {kMin, kMin}, {kMin, kMax}, {kMax, kMin}},
       {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}}},
      {"extreme, nearly collinear",
       {{kMin, kMin}, {kMax, kMax - 1}, {kMax - 1, kMax - 2}},
       {{kMin, kMin}, {kMax - 1, kMax - 2}, {kMax, kMax - 1}}},
      {"extreme, exactly collinear", {{kMin, kMin}, {0, 0}, {kMax, kMax}, {-1, -1}}, {{kMin, kMin}, {kMax, kMax}}},
  };
  for (const HullCase& c : cases) {
    EXPECT_EQ(hull_of(c.points), c.hull) << c.name;
  }
}

struct SearchCase {
  const char* name;
  std::int32_t k;
  std::vector<Point> points;
  bool found;
  std::vector<std::int32_t> chosen;
};

TEST(FindConvexSubset, Table) {
  const std::vector<Point> square_and_inner = {{0, 0}, {4, 0}, {1, 1}, {0, 4}, {4, 4}};
  const std::vector<SearchCase> cases = {
      {"k > n", 3, {{0, 0}, {1, 0}}, false, {}},
      {"k = 0: the empty set", 0, {{0, 0}}, true, {}},
      {"k = 0 with no points", 0, {}, true, {}},
      {"k < 0", -1, {{0, 0}}, false, {}},
      {"k = 1", 1, {{9, 9}, {1, 1}}, true, {0}},
      {"k = 1, no points", 1, {}, false, {}},
      {"k = 2, equal points count", 2, {{1, 1}, {1, 1}}, true, {0, 1}},
      {"k = 2, one point", 2, {{1, 1}}, false, {}},
      {"k = 4, inner point and edge point skipped", 4, square_and_inner, true, {0, 1, 3, 4}},
      {"repeated point never joins", 3, {{0, 0}, {0, 0}, {1, 0}, {0, 1}}, true, {0, 2, 3}},
      {"all on a line", 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, false, {}},
      {"line then one off it", 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 5}}, true, {0, 1, 4}},
      {"extreme coordinates", 3, {{kMin, kMin}, {0, 0}, {kMax, kMax}, {kMax, kMin}}, true, {0, 1, 3}},
  };
  for (const SearchCase& c : cases) {
    const std::optional<std::vector<std::int32_t>> chosen = solver::find_convex_subset(c.k, c.points);
    EXPECT_EQ(chosen.has_value(), c.found) << c.name;
    EXPECT_EQ(chosen.value_or(std::vector<std::int32_t>{}), c.chosen) << c.name;
  }
}

std::vector<Point> parabola(std::int32_t from, std::int32_t to) {
  std::vector<Point> points;
  for (std::int32_t x = from; x < to; ++x) points.push_back({x, x * x});
  return points;
}

// Every point of a parabola is a corner; with k = n the search is one long
// descent, so its depth must not be tied to the call stack and each step must
// be cheap.
TEST(ScanSubsets, LongDescentOnAParabola) {
  std::vector<Point> points = parabola(-30000, 30000);
  std::vector<std::int32_t> chosen;
  const auto n = static_cast<std::int32_t>(points.size());
  ASSERT_TRUE(*solver::scan_subsets(n, points, chosen, testing_support::kNoLimit));
  EXPECT_EQ(chosen.size(), points.size());
  EXPECT_EQ(chosen.back(), n - 1);

  points.insert(points.begin() + 12345, Point{0, 1000});  // strictly inside
  EXPECT_FALSE(*solver::scan_subsets(n + 1, points, chosen, testing_support::kNoLimit));
  EXPECT_TRUE(chosen.empty());
}

// With one index to spare, the first answer leaves out the inner point.
TEST(ScanSubsets, OneToSpareLeavesOutTheInnerPoint) {
  std::vector<Point> points = parabola(-600, 600);
  points.insert(points.begin() + 345, Point{0, 1000});
  std::vector<std::int32_t> chosen;
  ASSERT_TRUE(*solver::scan_subsets(1200, points, chosen, testing_support::kNoLimit));
  EXPECT_EQ(chosen[344], 344);
  EXPECT_EQ(chosen[345], 346);
}

// After each corner added, a point the polygon allowed before is allowed
// exactly when the full test says so, whether or not it lies where the add
// changed anything; on every family, at the ends of the range too.
TEST(GrowingPolygon, StillAcceptsMatchesTheFullTest) {
  std::mt19937_64 rng(77);
  int changed = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 60; ++round) {
      const std::vector<Point> points = testing_support::make_points(family, 40, rng);
      solver::GrowingPolygon polygon;
      std::vector<Point> allowed = points;
      for (const Point q : points) {
        if (!polygon.accepts(q)) continue;
        polygon.add(q);
        std::vector<Point> still;
        for (const Point p : allowed) {
          if (p == q) continue;
          const bool want = polygon.accepts(p);
          ASSERT_EQ(polygon.still_accepts(p), want)
              << testing_support::name(family) << ", " << polygon.size() << " corners";
          if (want) still.push_back(p);
        }
        changed += static_cast<int>(allowed.size() - still.size());
        allowed = std::move(still);
      }
    }
  }
  EXPECT_GT(changed, 1000);
}

// Corners in blocks of two, split and emptied as the polygon grows and
// shrinks, against one block: every test, index and corner the same, on a
// walk of adds and undos.
TEST(GrowingPolygon, BlocksOfTwoMatchOneBlock) {
  std::mt19937_64 rng(78);
  for (const testing_support::Family family : testing_support::kFamilies) {
    for (int round = 0; round < 20; ++round) {
      const std::vector<Point> points = testing_support::make_points(family, 60, rng);
      solver::GrowingPolygon one(std::size_t{1} << 20), blocks(2);
      for (int step = 0; step < 300; ++step) {
        const Point q = points[rng() % points.size()];
        ASSERT_EQ(blocks.accepts(q), one.accepts(q)) << testing_support::name(family);
        if (one.size() >= 3) {
          ASSERT_EQ(blocks.edge_beyond(q), one.edge_beyond(q));
        }
        if (one.size() >= 2 && one.accepts(q)) {
          ASSERT_EQ(blocks.pocket_of(q), one.pocket_of(q));
        }
        if (one.size() > 0 && rng() % 3 == 0) {
          one.remove_last();
          blocks.remove_last();
        } else if (one.accepts(q)) {
          one.add(q);
          blocks.add(q);
          ASSERT_EQ(blocks.changed_everywhere(), one.changed_everywhere());
          if (!one.changed_everywhere()) {
            ASSERT_EQ(blocks.changed_wedge(), one.changed_wedge());
          }
        }
        ASSERT_EQ(blocks.corners(), one.corners());
      }
    }
  }
}

}  // namespace
