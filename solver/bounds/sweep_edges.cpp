// The sweeps' edge list, from the edge order.
#include "bounds/sweep_edges.h"

#include <algorithm>
#include <stdexcept>

#include "geometry/hull.h"
#include "kernels/sweep_edge.h"
#include "order/edge_order.h"

namespace solver {

SweepEdges sweep_edges_of(std::span<const Point> input, std::size_t order_capacity) {
  SweepEdges sweep{distinct_points(input), {}};
  const std::size_t m = sweep.points.size();
  if (m > kMaxSweepPoints) throw std::length_error("too many points for the exact bound");
  sweep.longest_walk = static_cast<std::int32_t>(m);
  if (m < 2) return sweep;
  sweep.edges.reserve(m * (m - 1));
  // The longest walks as the edges come, as the direction-path bound finds
  // them: the order puts an edge that leaves a point before the edges of its
  // direction that enter it (order/equal_keys.h).
  std::vector<std::int32_t> length(m, 0);
  for_each_edge_chunk(sweep.points, order_capacity, [&](std::span<const std::uint64_t> chunk) {
    for (const OrderedEdge e : chunk) {
      sweep.edges.push_back(sweep_edge(e.from(), e.to(), e.starts_group()));
      length[e.to()] = std::max(length[e.to()], length[e.from()] + 1);
    }
  });
  sweep.longest_walk = *std::max_element(length.begin(), length.end());
  return sweep;
}

std::uint64_t sweep_edges_bytes(std::size_t n) {
  const auto m = static_cast<std::uint64_t>(n);
  return m * (m > 0 ? m - 1 : 0) * sizeof(std::uint32_t);
}

}  // namespace solver
