// The edge list of the exact sweeps, made once and read by each of them:
// the direction-path bound, the table by lowest corner and the through-point
// pass all walk the same directed edges in the same order, and making that
// order (an edge order of all pairs) costs about as much as the bound itself
// and a fifth of the table at 5000 points.
//
// Cost: that of the edge order (edge_order.h), O(n^2 (1 + n^2 / capacity)),
// and 4 bytes an edge held (100 MB at 5000 points). Verified in the tests:
// each sweep gives the same values from a shared list as from its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

struct SweepEdges {
  // The distinct points, lower-left first (distinct_points): each is the
  // lowest of those after it.
  std::vector<Point> points;
  // Every directed edge among them (kernels/sweep_edge.h), in order of
  // direction from the positive x axis, with each group of equal directions
  // flagged; an edge that leaves a point comes before the edges of its
  // direction that enter it (order/equal_keys.h).
  std::vector<std::uint32_t> edges;
  // The most edges of any walk over them in this order, from any start, that
  // takes no two edges of one group in a row: the direction-path bound
  // (direction_bound.h), and a bound on every walk the sweeps find (for the
  // 8-bit lanes of kernel_table.h).
  std::int32_t longest_walk = 0;
};

// The sweeps' edges among the distinct points of `input`, at most 32768 of
// them; `order_capacity` edges of the order are held at once while the list
// is made.
SweepEdges sweep_edges_of(std::span<const Point> input, std::size_t order_capacity);

// The bytes sweep_edges_of holds for n points, at most.
std::uint64_t sweep_edges_bytes(std::size_t n);

}  // namespace solver
