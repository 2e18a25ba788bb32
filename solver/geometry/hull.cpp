// The Graham scan and the distinct points.
#include "geometry/hull.h"

#include <algorithm>

namespace solver {

std::vector<Point> distinct_points(std::span<const Point> points) {
  std::vector<Point> out;
  out.assign(points.begin(), points.end());
  std::sort(out.begin(), out.end(), lower_left_less);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<Point> convex_hull(std::span<const std::int32_t> indices, std::span<const Point> points) {
  std::vector<Point> work;
  work.reserve(indices.size());
  for (const std::int32_t i : indices) work.push_back(points[static_cast<std::size_t>(i)]);

  // The first of the lowest-leftmost points; a tie keeps the earlier one.
  Point pivot = work.front();
  for (const Point p : work) {
    if (lower_left_less(p, pivot)) pivot = p;
  }

  std::vector<Vec> rel;
  rel.reserve(work.size());
  for (const Point p : work) rel.push_back(p - pivot);
  std::sort(rel.begin(), rel.end(), polar_less);

  // A zero turn pops too, so collinear and repeated points never stay corners.
  std::vector<Vec> hull;
  hull.reserve(rel.size());
  for (const Vec q : rel) {
    while (hull.size() >= 2 && cross(hull.back() - hull[hull.size() - 2], q - hull.back()) <= 0) {
      hull.pop_back();
    }
    hull.push_back(q);
  }

  std::vector<Point> result;
  result.reserve(hull.size());
  for (const Vec v : hull) {
    result.push_back({static_cast<std::int32_t>(v.x + pivot.x), static_cast<std::int32_t>(v.y + pivot.y)});
  }
  return result;
}

}  // namespace solver
