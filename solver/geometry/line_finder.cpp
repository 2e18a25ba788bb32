// The densest line through two of the first points.
#include "geometry/line_finder.h"

#include <algorithm>

namespace solver {

std::optional<LineThrough> densest_line(std::span<const Point> points, std::size_t pairs_from, std::size_t scored_on) {
  // Missing all the points scored is allowed: every pair is tried, and each
  // is scored on all of them.
  return densest_line_missing_at_most(points, pairs_from, scored_on, scored_on);
}

std::optional<LineThrough> densest_line_missing_at_most(std::span<const Point> points, std::size_t pairs_from,
                                                        std::size_t scored_on, std::size_t most_off) {
  pairs_from = std::min(pairs_from, points.size());
  scored_on = std::min(scored_on, points.size());
  std::optional<LineThrough> best;
  const auto score = [&](Point a, Point b) {
    std::size_t missed = 0;
    for (std::size_t t = 0; t < scored_on && missed <= most_off; ++t) {
      missed += orientation(a, b, points[t]) != 0 ? 1 : 0;
    }
    if (missed > most_off) return;
    const std::size_t on = scored_on - missed;
    if (!best || on > best->on) best = LineThrough{a, b, on};
  };
  // Scored on 2 most_off + 2 points or more, at most one line misses at
  // most most_off of them (two would share a point at most), and it holds
  // most_off + 2 of the first 2 most_off + 2: both points of one of their
  // most_off + 1 disjoint pairs. Those pairs are enough to try.
  const std::size_t paired = 2 * most_off + 2;
  bool distinct_pairs = scored_on >= paired;
  for (std::size_t i = 0; distinct_pairs && i < paired; i += 2) distinct_pairs = !(points[i] == points[i + 1]);
  if (distinct_pairs) {
    for (std::size_t i = 0; i < paired && !best; i += 2) score(points[i], points[i + 1]);
    return best;
  }
  for (std::size_t i = 0; i < pairs_from; ++i) {
    for (std::size_t j = i + 1; j < pairs_from; ++j) {
      if (!(points[i] == points[j])) score(points[i], points[j]);
    }
  }
  return best;
}

}  // namespace solver
