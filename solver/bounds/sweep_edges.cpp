// The sweeps' edge list, from the edge order.
#include "bounds/sweep_edges.h"

#include <stdexcept>

#include "geometry/hull.h"
#include "kernels/sweep_edge.h"
#include "order/edge_order.h"

namespace solver {

SweepEdges sweep_edges_of(std::span<const Point> input, std::size_t order_capacity) {
  SweepEdges sweep{distinct_points(input), {}};
  const std::size_t m = sweep.points.size();
  if (m > kMaxSweepPoints) throw std::length_error("too many points for the exact bound");
  // With 0 or 1 points there are no edges, and this count stands; otherwise it is replaced below.
  sweep.longest_walk = static_cast<std::int32_t>(m);
  if (m < 2) return sweep;
  // Each pair gives an edge both ways: 3 points make 6.
  sweep.edges.reserve(m * (m - 1));
  for_each_edge_chunk(sweep.points, order_capacity, [&](std::span<const std::uint64_t> chunk) {
    for (const OrderedEdge e : chunk) sweep.edges.push_back(sweep_edge(e.from(), e.to(), e.starts_group()));
  });
  // Needs the whole list, since a walk can run across chunks.
  sweep.longest_walk = longest_walk(sweep.edges, static_cast<std::int32_t>(m));
  return sweep;
}

std::uint64_t sweep_edges_bytes(std::size_t n) {
  const auto m = static_cast<std::uint64_t>(n);
  // For 5000 points, 5000 * 4999 * 4 = 99,980,000 bytes; duplicate points only shorten the real
  // list.
  return m * (m > 0 ? m - 1 : 0) * sizeof(std::uint32_t);
}

}  // namespace solver
