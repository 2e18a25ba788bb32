// The degeneracy bound: distinct points, less the lines peeled off.
#include "bounds/degeneracy_bound.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "geometry/hull.h"
#include "geometry/line_finder.h"

namespace solver {

// Each peeled line trades its points for a count of 2 and the rest count in full, so the total is
// an upper bound wherever the peeling stops.
std::int64_t degeneracy_bound(std::span<const Point> input, std::size_t sample, int most_lines) {
  std::vector<Point> rest = distinct_points(input);
  const auto distinct = static_cast<std::int64_t>(rest.size());
  std::int64_t peeled = 0;
  for (int line = 0; line < most_lines && rest.size() >= 3; ++line) {
    const std::optional<LineThrough> best = densest_line(rest, sample, rest.size());
    // Peeling a line of two points would trade 2 for 2 and gain nothing.
    if (!best || best->on < 3) break;
    std::erase_if(rest, [&](Point p) { return orientation(best->a, best->b, p) == 0; });
    peeled += 2;
  }
  // Ten distinct points, six on the one line peeled, give 2 + 4 = 6.
  return std::min(distinct, peeled + static_cast<std::int64_t>(rest.size()));
}

}  // namespace solver
