// The depth reduction: the hull's corners kept, the points inside weighed
// and dropped until none is left to drop.
#include "reduce/depth_reduction.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "geometry/extreme_frame.h"
#include "geometry/hull.h"

namespace solver {
namespace {

// The fewest of `others` outside an open half plane whose boundary passes
// through p; `others` excludes p itself but may hold copies of it.
std::int64_t removals_to_expose(Point p, std::span<const Point> others, std::vector<Point>& distinct,
                                std::vector<Vec>& scratch) {
  distinct.clear();
  std::int64_t copies = 0;
  for (const Point q : others) {
    if (q == p) {
      ++copies;
    } else {
      distinct.push_back(q);
    }
  }
  if (distinct.empty()) return copies;
  return copies + static_cast<std::int64_t>(fewest_below(p, {}, {1, 0}, distinct, scratch).below);
}

}  // namespace

std::vector<std::int32_t> depth_survivors(std::span<const Point> points, std::int32_t k, std::size_t most_inside) {
  std::vector<std::int32_t> live(points.size());
  std::iota(live.begin(), live.end(), 0);
  if (points.empty()) return live;
  // Corners of the hull of all points stay corners of every subset's hull.
  std::vector<Point> corners = convex_hull(live, points);
  std::sort(corners.begin(), corners.end(), lower_left_less);
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  const auto is_corner = [&](std::int32_t i) {
    return std::binary_search(corners.begin(), corners.end(), points[static_cast<std::size_t>(i)], lower_left_less);
  };
  const auto inside =
      static_cast<std::size_t>(std::count_if(live.begin(), live.end(), [&](std::int32_t i) { return !is_corner(i); }));
  if (inside > most_inside) return live;

  std::vector<Vec> scratch;
  std::vector<Point> others, distinct;
  for (bool dropped = true; dropped && static_cast<std::int64_t>(live.size()) >= k;) {
    dropped = false;
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (is_corner(live[i])) continue;
      others.clear();
      for (std::size_t j = 0; j < live.size(); ++j) {
        if (j != i) others.push_back(points[static_cast<std::size_t>(live[j])]);
      }
      const Point p = points[static_cast<std::size_t>(live[i])];
      if (removals_to_expose(p, others, distinct, scratch) > static_cast<std::int64_t>(live.size()) - k) {
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        --i;
      }
    }
  }
  return live;
}

}  // namespace solver
