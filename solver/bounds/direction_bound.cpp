#include "bounds/direction_bound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "geometry/hull.h"
#include "order/edge_order.h"

namespace solver {
namespace {

// Edges held at once: 8 bytes each, 128 MB. Each chunk costs a scan of all
// pairs, so fewer and larger chunks are faster.
constexpr std::size_t kOrderCapacity = std::size_t{1} << 24;

}  // namespace

std::int64_t direction_path_bound(std::span<const Point> input) {
  const std::vector<Point> points = distinct_points(input);
  if (points.size() <= 2) return static_cast<std::int64_t>(points.size());

  std::vector<std::int32_t> length(points.size(), 0);
  std::vector<std::pair<std::uint32_t, std::int32_t>> pending;
  for_each_edge_chunk(points, kOrderCapacity, [&](std::span<const std::uint64_t> edges) {
    for (const OrderedEdge e : edges) {
      const bool alone = e.ends_group() && pending.empty();
      const std::int32_t reached = length[e.from()] + 1;
      if (alone) {
        length[e.to()] = std::max(length[e.to()], reached);
        continue;
      }
      // Within a direction, read everything before writing.
      pending.emplace_back(e.to(), reached);
      if (e.ends_group()) {
        for (const auto& [to, value] : pending) length[to] = std::max(length[to], value);
        pending.clear();
      }
    }
  });
  return *std::max_element(length.begin(), length.end());
}

}  // namespace solver
