#include "direction_bound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "edge_order.h"

namespace solver {
namespace {

// Edges held at once: 17 bytes each, about 140 MB. Each chunk costs a scan
// of all pairs, so fewer and larger chunks are faster.
constexpr std::size_t kOrderCapacity = std::size_t{1} << 23;

}  // namespace

std::int64_t direction_path_bound(std::span<const Point> input) {
  const std::vector<Point> points = distinct_points(input);
  if (points.size() <= 2) return static_cast<std::int64_t>(points.size());

  std::vector<std::int32_t> length(points.size(), 0);
  std::vector<std::pair<std::uint32_t, std::int32_t>> pending;
  for_each_edge_chunk(points, kOrderCapacity,
                      [&](std::span<const DirectedEdge> edges, std::span<const std::uint8_t> group_end) {
                        for (std::size_t i = 0; i < edges.size(); ++i) {
                          const bool alone = group_end[i] != 0 && pending.empty();
                          const std::int32_t reached = length[edges[i].from] + 1;
                          if (alone) {
                            length[edges[i].to] = std::max(length[edges[i].to], reached);
                            continue;
                          }
                          // Within a direction, read everything before writing.
                          pending.emplace_back(edges[i].to, reached);
                          if (group_end[i] != 0) {
                            for (const auto& [to, value] : pending) length[to] = std::max(length[to], value);
                            pending.clear();
                          }
                        }
                      });
  return *std::max_element(length.begin(), length.end());
}

}  // namespace solver
