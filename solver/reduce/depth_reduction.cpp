// The depth reduction: the hull's corners kept, the points inside weighed
// and dropped until none is left to drop.
#include "reduce/depth_reduction.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "geometry/hull.h"
#include "reduce/blocked_triples.h"

namespace solver {
namespace {

// Whether at most `most` of `others` lie outside the open half plane behind
// the line through p across direction d (d not zero): then p needs no more
// than `most` others gone, whatever the exact count. O(n), where that count
// sorts them: near the hull the outward direction from the centre of the
// points' box is most often one that shows it at once.
bool exposed_within(Point p, Vec d, std::span<const Point> others, std::int64_t most) {
  std::int64_t outside = 0;
  for (const Point q : others) {
    outside += dot(q - p, d) >= 0 ? 1 : 0;
    if (outside > most) return false;
  }
  return true;
}

}  // namespace

std::vector<std::int32_t> depth_survivors(std::span<const Point> points, std::int32_t k, std::size_t most_inside) {
  std::vector<std::int32_t> live(points.size());
  std::iota(live.begin(), live.end(), 0);
  if (points.empty()) return live;
  // Corners of the hull of all points stay corners of every subset's hull.
  const std::vector<Point> hull = convex_hull(live, points);
  std::vector<Point> corners = hull;
  std::sort(corners.begin(), corners.end(), lower_left_less);
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  std::vector<std::uint8_t> is_corner(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    is_corner[i] = std::binary_search(corners.begin(), corners.end(), points[i], lower_left_less) ? 1 : 0;
  }
  // The first points inside by index are weighed: they decide the first
  // answer's early corners, and the others are left as they are (dropping
  // fewer points than could go is still sound).
  std::vector<std::int32_t> weighed;
  for (const std::int32_t i : live) {
    if (weighed.size() == most_inside) break;
    if (is_corner[static_cast<std::size_t>(i)] == 0) weighed.push_back(i);
  }
  std::int64_t low_x = points[0].x, high_x = low_x, low_y = points[0].y, high_y = low_y;
  for (const Point q : points) {
    low_x = std::min<std::int64_t>(low_x, q.x);
    high_x = std::max<std::int64_t>(high_x, q.x);
    low_y = std::min<std::int64_t>(low_y, q.y);
    high_y = std::max<std::int64_t>(high_y, q.y);
  }
  std::vector<std::uint8_t> gone(points.size(), 0);
  std::vector<Point> distinct, inside;
  std::int64_t left = static_cast<std::int64_t>(points.size());
  for (bool dropped = true; dropped && left >= k;) {
    dropped = false;
    for (const std::int32_t w : weighed) {
      if (gone[static_cast<std::size_t>(w)] != 0) continue;
      const Point p = points[static_cast<std::size_t>(w)];
      distinct.clear();
      inside.clear();
      std::int64_t copies = 0;
      for (std::size_t j = 0; j < points.size(); ++j) {
        if (gone[j] != 0 || j == static_cast<std::size_t>(w)) continue;
        if (points[j] == p) {
          ++copies;
          continue;
        }
        distinct.push_back(points[j]);
        if (is_corner[j] == 0) inside.push_back(points[j]);
      }
      const std::vector<BlockedTriple> triples = blocked_triples(p, hull, inside);
      const std::int64_t spare = left - k;
      // Twice p less the box's centre, in whole numbers.
      const Vec outward{2 * std::int64_t{p.x} - low_x - high_x, 2 * std::int64_t{p.y} - low_y - high_y};
      if (outward.x != 0 || outward.y != 0) {
        // Copies of p lie on every line through it: outside, like the triples' losses.
        const std::int64_t lost = copies + triples_behind(p, outward, triples);
        if (lost <= spare && exposed_within(p, outward, distinct, spare - lost)) continue;
      }
      if (copies + fewest_left_out(p, distinct, triples) > spare) {
        gone[static_cast<std::size_t>(w)] = 1;
        --left;
        dropped = true;
      }
    }
  }
  std::erase_if(live, [&](std::int32_t i) { return gone[static_cast<std::size_t>(i)] != 0; });
  return live;
}

}  // namespace solver
