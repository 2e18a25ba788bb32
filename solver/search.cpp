#include "search.h"

#include <algorithm>

#include "growing_polygon.h"

namespace solver {

bool search_subsets(std::int32_t k, std::span<const Point> points,
                    std::vector<std::int32_t>& chosen) {
  chosen.clear();
  const auto n = static_cast<std::int64_t>(points.size());
  if (k < 0 || k > n) return false;
  // Any one or two points count as corners, so the first list wins.
  if (k <= 2) {
    for (std::int32_t i = 0; i < k; ++i) chosen.push_back(i);
    return true;
  }

  chosen.reserve(static_cast<std::size_t>(k));
  GrowingPolygon polygon;
  polygon.reserve(static_cast<std::size_t>(k));

  std::int64_t candidate = 0;
  for (;;) {
    const std::int64_t needed = k - static_cast<std::int64_t>(chosen.size());
    if (needed == 0) return true;
    // The last index that still leaves room for the picks after it.
    const std::int64_t last = n - needed;
    while (candidate <= last &&
           !polygon.accepts(points[static_cast<std::size_t>(candidate)])) {
      ++candidate;
    }
    if (candidate <= last) {
      polygon.add(points[static_cast<std::size_t>(candidate)]);
      chosen.push_back(static_cast<std::int32_t>(candidate));
      ++candidate;
      continue;
    }
    if (chosen.empty()) return false;
    candidate = std::int64_t{chosen.back()} + 1;
    chosen.pop_back();
    polygon.remove_last();
  }
}

}  // namespace solver
