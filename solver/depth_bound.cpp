#include "depth_bound.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace solver {
namespace {

// The fewest of `others` outside an open half plane whose boundary passes
// through p; `others` excludes p itself but may hold copies of it.
std::int64_t removals_to_expose(Point p, std::span<const Point> others, std::vector<Vec>& directions) {
  directions.clear();
  std::int64_t copies = 0;
  for (const Point q : others) {
    if (q == p) {
      ++copies;
    } else {
      directions.push_back(q - p);
    }
  }
  const std::size_t m = directions.size();
  if (m == 0) return copies;
  std::sort(directions.begin(), directions.end(), direction_less);
  // For each direction d in turn, the points in [d, d + pi): those of an open
  // half plane turned just before d. The window's end only moves forward.
  const auto in_half_turn = [](Vec d, Vec v) {
    const Wide c = cross(d, v);
    return c > 0 || (c == 0 && Wide{d.x} * v.x + Wide{d.y} * v.y > 0);
  };
  std::size_t most = 0, end = 0;
  for (std::size_t i = 0; i < m; ++i) {
    end = std::max(end, i + 1);
    while (end < i + m && in_half_turn(directions[i], directions[end % m])) ++end;
    most = std::max(most, end - i);
  }
  return copies + static_cast<std::int64_t>(m - most);
}

}  // namespace

std::int64_t depth_bound(std::span<const Point> points, std::int32_t k, std::size_t most_inside) {
  const auto n = static_cast<std::int64_t>(points.size());
  std::vector<Point> live(points.begin(), points.end());
  // Corners of the hull of all points stay corners of every subset's hull.
  std::vector<std::int32_t> all(points.size());
  std::iota(all.begin(), all.end(), 0);
  std::vector<Point> corners = points.empty() ? std::vector<Point>{} : convex_hull(all, points);
  std::sort(corners.begin(), corners.end(), lower_left_less);
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  const auto is_corner = [&](Point p) {
    return std::binary_search(corners.begin(), corners.end(), p, lower_left_less);
  };
  std::size_t inside = 0;
  for (const Point p : live) inside += is_corner(p) ? 0 : 1;
  // Dropping every inside point must leave fewer than k for a "No".
  if (inside > most_inside || n - static_cast<std::int64_t>(inside) >= k) return n;

  std::vector<Vec> directions;
  std::vector<Point> others;
  for (bool dropped = true; dropped && static_cast<std::int64_t>(live.size()) >= k;) {
    dropped = false;
    for (std::size_t i = 0; i < live.size(); ++i) {
      const Point p = live[i];
      if (is_corner(p)) continue;
      others.assign(live.begin(), live.end());
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
      if (removals_to_expose(p, others, directions) > static_cast<std::int64_t>(live.size()) - k) {
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        --i;
      }
    }
  }
  return static_cast<std::int64_t>(live.size());
}

}  // namespace solver
