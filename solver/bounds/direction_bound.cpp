// The direction-path bound: one longest-path pass over the edge order.
#include "bounds/direction_bound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "geometry/hull.h"
#include "order/edge_order.h"

namespace solver {
std::int64_t direction_path_bound(std::span<const Point> input, std::size_t order_capacity) {
  const std::vector<Point> points = distinct_points(input);
  if (points.size() <= 2) return static_cast<std::int64_t>(points.size());

  std::vector<std::int32_t> length(points.size(), 0);
  // Within a direction, everything is read before anything is written: the
  // latest update waits in `held` until the next edge shows whether its
  // group goes on, longer groups in `pending`.
  std::pair<std::uint32_t, std::int32_t> held{0, 0};
  std::vector<std::pair<std::uint32_t, std::int32_t>> pending;
  const auto apply = [&](const std::pair<std::uint32_t, std::int32_t>& update) {
    length[update.first] = std::max(length[update.first], update.second);
  };
  for_each_edge_chunk(points, order_capacity, [&](std::span<const std::uint64_t> edges) {
    for (const OrderedEdge e : edges) {
      if (e.starts_group()) {
        apply(held);
        for (const auto& update : pending) apply(update);
        pending.clear();
      } else {
        pending.push_back(held);
      }
      held = {e.to(), length[e.from()] + 1};
    }
  });
  apply(held);
  for (const auto& update : pending) apply(update);
  return *std::max_element(length.begin(), length.end());
}

}  // namespace solver
