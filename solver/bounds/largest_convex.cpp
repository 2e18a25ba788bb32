// The exact largest subset, overall and by lowest corner: the edges of the
// points in lower-left order, and a sweep rooted at each of them.
#include "bounds/largest_convex.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "bounds/direction_sweep.h"
#include "geometry/hull.h"
#include "kernels/kernel_table.h"

namespace solver {
namespace {

// The place of p among the distinct `points` (distinct_points' order).
std::size_t place_of(const std::vector<Point>& points, Point p) {
  // Binary search, so `points` must be sorted by lower_left_less and must contain p: for an absent
  // point this gives the place of the next greater one, or points.size(), which callers would then
  // use as an index.
  return static_cast<std::size_t>(std::lower_bound(points.begin(), points.end(), p, lower_left_less) - points.begin());
}

// values[place_of(p)] for each input point p.
std::vector<std::int32_t> by_input_point(std::span<const Point> input, const std::vector<Point>& points,
                                         std::span<const std::int32_t> values) {
  std::vector<std::int32_t> by_input(input.size());
  // Copies of a repeated point find the same place, so each gets the same value.
  for (std::size_t i = 0; i < input.size(); ++i) by_input[i] = values[place_of(points, input[i])];
  return by_input;
}

}  // namespace

std::int32_t largest_convex_subset(std::span<const Point> input, std::size_t order_capacity) {
  SweepEdges sweep = sweep_edges_of(input, order_capacity);
  const auto m = static_cast<std::int32_t>(sweep.points.size());
  // Without three distinct points there is nothing to sweep: the answer is 0, 1 or 2, the count
  // itself.
  if (m <= 2) return m;
  // Starting from a best of 2 makes 2 the answer where no root closes a polygon; `enough` = m ends
  // the sweep once a polygon uses every distinct point.
  return sweep_roots(sweep.edges, m, m, 2, m,
                     {.skip = {}, .largest = {}, .in_lanes = false, .longest_walk = sweep.longest_walk});
}

std::vector<std::int32_t> largest_by_lowest_corner(std::span<const Point> input, std::size_t order_capacity) {
  return largest_by_lowest_corner(input, sweep_edges_of(input, order_capacity));
}

std::vector<std::int32_t> largest_by_lowest_corner(std::span<const Point> input, SweepEdges&& sweep) {
  const std::vector<Point>& points = sweep.points;
  const auto m = static_cast<std::int32_t>(points.size());
  // One or two points count as corners too.
  std::vector<std::int32_t> largest(points.size());
  // Root r has m - r points from itself on, so for m = 4 the entries start as 2, 2, 2, 1.
  for (std::int32_t r = 0; r < m; ++r) largest[static_cast<std::size_t>(r)] = std::min(2, m - r);
  if (m >= 3) {
    std::vector<std::int32_t> closed(points.size());
    // Since `largest` is given, the 2 and m passed here stop nothing early.
    sweep_roots(sweep.edges, m, m, 2, m,
                {.skip = {}, .largest = closed, .in_lanes = false, .longest_walk = sweep.longest_walk});
    // A root without a polygon may hold less than 3 in `closed`, so the larger value keeps the 1
    // or 2 set above.
    for (std::size_t r = 0; r < points.size(); ++r) largest[r] = std::max(largest[r], closed[r]);
  }
  return by_input_point(input, points, largest);
}

std::optional<std::vector<std::int32_t>> largest_through_each(std::span<const Point> input,
                                                              std::span<const std::uint8_t> lowest,
                                                              std::size_t order_capacity, const ThroughLog& log) {
  return largest_through_each(input, lowest, sweep_edges_of(input, order_capacity), log);
}

std::optional<std::vector<std::int32_t>> largest_through_each(std::span<const Point> input,
                                                              std::span<const std::uint8_t> lowest, SweepEdges&& sweep,
                                                              const ThroughLog& log) {
  const std::vector<Point>& points = sweep.points;
  const auto m = static_cast<std::int32_t>(points.size());
  std::vector<std::uint8_t> is_root(points.size(), 0);
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Marking by place merges repeated points: one flagged copy is enough to make the point a
    // root, and it is listed once.
    if (lowest[i] != 0) is_root[place_of(points, input[i])] = 1;
  }
  std::vector<std::int32_t> roots;
  // Counting up through the places leaves `roots` in ascending order.
  for (std::int32_t r = 0; r < m; ++r) {
    if (is_root[static_cast<std::size_t>(r)] != 0) roots.push_back(r);
  }
  std::vector<std::int32_t> through(points.size(), 0);
  if (m >= 2 && !roots.empty()) {
    // The size needed is 0 here, where CompletionBound::joiners passes its threshold, as entries
    // of every size are wanted. A false return means the pass gave up, so `through` is dropped.
    if (!through_kernel(m, sweep.longest_walk)(sweep.edges, m, roots, through, 0, log)) return std::nullopt;
  }
  // Entries can come back negative; they are reported as 0.
  for (std::int32_t& t : through) t = std::max(0, t);
  return by_input_point(input, points, through);
}

std::uint64_t through_each_steps(std::size_t n, std::size_t roots) {
  // Rounds up, as a partly filled batch costs full passes: with 16 roots a pass, 17 roots make 2
  // batches, hence 4 n^2 steps; no roots give 0.
  const std::uint64_t batches = (roots + kRootsAPass - 1) / kRootsAPass;
  return 2 * batches * n * n;
}

}  // namespace solver
