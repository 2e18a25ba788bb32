// The densest line through two of the first points.
#include "geometry/line_finder.h"

#include <algorithm>

namespace solver {

std::optional<LineThrough> densest_line(std::span<const Point> points, std::size_t pairs_from, std::size_t scored_on) {
  pairs_from = std::min(pairs_from, points.size());
  scored_on = std::min(scored_on, points.size());
  std::optional<LineThrough> best;
  for (std::size_t i = 0; i < pairs_from; ++i) {
    for (std::size_t j = i + 1; j < pairs_from; ++j) {
      const Point a = points[i], b = points[j];
      if (a == b) continue;
      std::size_t on = 0;
      for (std::size_t t = 0; t < scored_on; ++t) on += orientation(a, b, points[t]) == 0 ? 1 : 0;
      if (!best || on > best->on) best = LineThrough{a, b, on};
    }
  }
  return best;
}

std::optional<LineThrough> densest_line_missing_at_most(std::span<const Point> points, std::size_t pairs_from,
                                                        std::size_t scored_on, std::size_t most_off) {
  pairs_from = std::min(pairs_from, points.size());
  scored_on = std::min(scored_on, points.size());
  std::optional<LineThrough> best;
  for (std::size_t i = 0; i < pairs_from; ++i) {
    for (std::size_t j = i + 1; j < pairs_from; ++j) {
      const Point a = points[i], b = points[j];
      if (a == b) continue;
      std::size_t missed = 0;
      for (std::size_t t = 0; t < scored_on && missed <= most_off; ++t)
        missed += orientation(a, b, points[t]) != 0 ? 1 : 0;
      if (missed > most_off) continue;
      const std::size_t on = scored_on - missed;
      if (!best || on > best->on) best = LineThrough{a, b, on};
    }
  }
  return best;
}

}  // namespace solver
