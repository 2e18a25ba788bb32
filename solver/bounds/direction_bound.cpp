// The direction-path bound: one longest-path pass over the edge order.
#include "bounds/direction_bound.h"

#include <algorithm>
#include <vector>

#include "geometry/hull.h"
#include "order/edge_order.h"

namespace solver {
std::int64_t direction_path_bound(std::span<const Point> input, std::size_t order_capacity) {
  const std::vector<Point> points = distinct_points(input);
  if (points.size() <= 2) return static_cast<std::int64_t>(points.size());

  std::vector<std::int32_t> length(points.size(), 0);
  // Each edge is relaxed as it is read: the order puts an edge that leaves a
  // point before the edges of its direction that enter it (equal_keys.h).
  for_each_edge_chunk(points, order_capacity, [&](std::span<const std::uint64_t> edges) {
    for (const OrderedEdge e : edges) length[e.to()] = std::max(length[e.to()], length[e.from()] + 1);
  });
  return *std::max_element(length.begin(), length.end());
}

}  // namespace solver
