// The frame with the fewest points below a corner, by binary search over
// the directions to the points.
#include "geometry/extreme_frame.h"

#include <algorithm>

namespace solver {

std::size_t count_above(std::span<const Vec> sorted, Vec d) {
  // At or after d, before -d: the arc above, wrapping past the positive x
  // axis where d is in the lower half.
  const auto at = [&](Vec v) {
    return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), v, direction_less) - sorted.begin());
  };
  const std::size_t from = at(d), to = at({-d.x, -d.y});
  return half_turn(d) == 0 ? to - from : sorted.size() - from + to;
}

Frame fewest_below(Point corner, std::span<const Point> keep, Vec fallback, std::span<const Point> points,
                   std::vector<Vec>& scratch) {
  std::vector<Vec>& sorted = scratch;
  sorted.clear();
  for (const Point p : points) sorted.push_back(p - corner);
  std::sort(sorted.begin(), sorted.end(), direction_less);
  const std::size_t s = sorted.size();
  const auto below = [&](Vec d) { return s - count_above(sorted, d); };
  const auto valid = [&](Vec d) {
    return std::all_of(keep.begin(), keep.end(), [&](Point q) { return above_along(d, corner, q); });
  };
  Frame best{fallback, below(fallback)};
  for (std::size_t i = 0; i < s && best.below > 0; ++i) {
    if (i > 0 && cross(sorted[i - 1], sorted[i]) == 0 && half_turn(sorted[i - 1]) == half_turn(sorted[i])) continue;
    const Vec d = sorted[i];
    if (!valid(d)) continue;
    const std::size_t count = below(d);
    if (count < best.below) best = {d, count};
  }
  return best;
}

}  // namespace solver
