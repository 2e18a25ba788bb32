#include "bounds/largest_convex.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bounds/direction_sweep.h"
#include "geometry/hull.h"
#include "kernels/sweep_edge.h"
#include "order/edge_order.h"
#include "reduce/line_reduction.h"

namespace solver {
namespace {

// Edges held at once while the order is produced.
constexpr std::size_t kOrderCapacity = std::size_t{1} << 22;

// The sweep's edges among distinct points, sorted lower-left first: every
// point is then the lowest of those after it, a root with the cut along the
// x axis.
std::vector<std::uint32_t> lowest_first_edges(const std::vector<Point>& points) {
  if (points.size() > kMaxSweepPoints) throw std::length_error("too many points for the exact bound");
  const std::size_t m = points.size();
  std::vector<std::uint32_t> edges;
  edges.reserve(m * (m - 1));
  for_each_edge_chunk(points, kOrderCapacity, [&](std::span<const std::uint64_t> chunk) {
    for (const OrderedEdge e : chunk) edges.push_back(sweep_edge(e.from(), e.to(), e.starts_group()));
  });
  return edges;
}

}  // namespace

std::int32_t largest_convex_subset(std::span<const Point> input) {
  const std::vector<Point> points = distinct_points(input);
  const auto m = static_cast<std::int32_t>(points.size());
  if (m <= 2) return m;
  std::vector<std::uint32_t> edges = lowest_first_edges(points);
  return sweep_roots(edges, m, m, 2, m);
}

std::vector<std::int32_t> largest_by_lowest_corner(std::span<const Point> input) {
  const std::vector<Point> points = distinct_points(input);
  const auto m = static_cast<std::int32_t>(points.size());
  // One or two points count as corners too.
  std::vector<std::int32_t> largest(points.size());
  for (std::int32_t r = 0; r < m; ++r) largest[static_cast<std::size_t>(r)] = std::min(2, m - r);
  if (m >= 3) {
    std::vector<std::int32_t> closed(points.size());
    std::vector<std::uint32_t> edges = lowest_first_edges(points);
    sweep_roots(edges, m, m, 2, m, {.skip = {}, .largest = closed});
    for (std::size_t r = 0; r < points.size(); ++r) largest[r] = std::max(largest[r], closed[r]);
  }
  std::vector<std::int32_t> by_input(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto at = std::lower_bound(points.begin(), points.end(), input[i], lower_left_less);
    by_input[i] = largest[static_cast<std::size_t>(at - points.begin())];
  }
  return by_input;
}

std::int64_t degeneracy_bound(std::span<const Point> input) {
  std::vector<Point> rest = distinct_points(input);
  const auto distinct = static_cast<std::int64_t>(rest.size());
  // All but a dozen on one line: two points of each run of the line stand for
  // it (line_reduction.h), and the exact bound of what is left is cheap.
  {
    std::vector<std::int32_t> all(rest.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int32_t>(i);
    constexpr std::size_t kFewOff = 12;
    if (const std::optional<std::vector<std::int32_t>> kept = reduce_one_line(rest, all, {}, kFewOff)) {
      std::vector<Point> left;
      for (const std::int32_t i : *kept) left.push_back(rest[static_cast<std::size_t>(i)]);
      return largest_convex_subset(left);
    }
  }
  constexpr std::size_t kSample = 6;  // finds any line that misses at most 4 of the points left
  constexpr int kMaxLines = 4;
  std::int64_t peeled = 0;
  for (int line = 0; line < kMaxLines && rest.size() >= 3; ++line) {
    const std::size_t sample = std::min(rest.size(), kSample);
    std::size_t best_count = 0;
    Point best_a, best_b;
    for (std::size_t i = 0; i < sample; ++i) {
      for (std::size_t j = i + 1; j < sample; ++j) {
        const Point a = rest[i], b = rest[j];
        const auto count = static_cast<std::size_t>(
            std::count_if(rest.begin(), rest.end(), [&](Point p) { return orientation(a, b, p) == 0; }));
        if (count > best_count) {
          best_count = count;
          best_a = a;
          best_b = b;
        }
      }
    }
    if (best_count < 3) break;
    std::erase_if(rest, [&](Point p) { return orientation(best_a, best_b, p) == 0; });
    peeled += 2;
  }
  return std::min(distinct, peeled + static_cast<std::int64_t>(rest.size()));
}

}  // namespace solver
