/*
 * Picks a candidate line by scoring pairs on a prefix of the points, confirms it against all of
 * them, then splits the points into those on it and those off it. The line's points are sorted
 * along it and cut into runs by the signs of their orientation against each pair of off points.
 * Off points all survive, and a run contributes at most two indices.
 */
#include "line_reduction.h"

#include <algorithm>
#include <numeric>

namespace solver {
namespace {

// Two points of the line, if one holds all but kFewOffLine of the points:
// among the first kFewOffLine + 2 points two lie on it, and their pair is
// the one with the most collinear points among the first few hundred (any
// other line meets it in at most one point).
std::optional<std::pair<Point, Point>> find_line(std::span<const Point> points) {
  const std::size_t n = points.size();
  const std::size_t pairs_from = std::min(n, kFewOffLine + 2);
  // With n = 1000, a line missing at most 12 points scores at least 244 of these 256, while
  // another line scores at most 13, so the prefix separates them.
  const std::size_t scored_on = std::min<std::size_t>(n, 256);
  std::size_t best_score = 0;
  std::pair<Point, Point> best;
  for (std::size_t i = 0; i < pairs_from; ++i) {
    for (std::size_t j = i + 1; j < pairs_from; ++j) {
      const Point a = points[i], b = points[j];
      const auto score = static_cast<std::size_t>(std::count_if(
          points.begin(), points.begin() + static_cast<std::ptrdiff_t>(scored_on),
          [&](Point p) { return orientation(a, b, p) == 0; }));
      if (score > best_score) {
        best_score = score;
        best = {a, b};
      }
    }
  }
  if (best_score == 0) return std::nullopt;
  const auto on = static_cast<std::size_t>(std::count_if(
      points.begin(), points.end(), [&](Point p) { return orientation(best.first, best.second, p) == 0; }));
  // The prefix score proves nothing about later points, hence the full count. For n = 20, 8 on the
  // line passes with 12 off; 7 does not.
  if (on < 3 || n - on > kFewOffLine) return std::nullopt;
  return best;
}

}  // namespace

std::optional<std::vector<std::int32_t>> reduce_one_line(std::span<const Point> points) {
  const std::optional<std::pair<Point, Point>> line = find_line(points);
  if (!line) return std::nullopt;
  const auto [a, b] = *line;
  std::vector<std::int32_t> on, kept;
  std::vector<Point> off;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (orientation(a, b, points[i]) == 0) {
      on.push_back(static_cast<std::int32_t>(i));
    } else {
      kept.push_back(static_cast<std::int32_t>(i));
      off.push_back(points[i]);
    }
  }
  const Vec along = b - a;
  const auto position = [&](std::int32_t i) {
    const Vec v = points[static_cast<std::size_t>(i)] - a;
    // A dot product with the direction, unscaled since only the order matters; widened first
    // because products of coordinate differences can exceed 64 bits.
    return Wide{v.x} * along.x + Wide{v.y} * along.y;
  };
  std::sort(on.begin(), on.end(), [&](std::int32_t p, std::int32_t q) { return position(p) < position(q); });
  // Zero counts as a side of its own. With fewer than two off points there is no pair to test, so
  // the whole line is one run.
  const auto sides_equal = [&](Point p, Point q) {
    for (std::size_t i = 0; i < off.size(); ++i) {
      for (std::size_t j = i + 1; j < off.size(); ++j) {
        const Wide sp = orientation(off[i], off[j], p), sq = orientation(off[i], off[j], q);
        if ((sp > 0) != (sq > 0) || (sp < 0) != (sq < 0)) return false;
      }
    }
    return true;
  };
  for (std::size_t start = 0; start < on.size();) {
    std::size_t end = start + 1;
    const Point first = points[static_cast<std::size_t>(on[start])];
    while (end < on.size() && sides_equal(first, points[static_cast<std::size_t>(on[end])])) ++end;
    // The two smallest indices of the run.
    std::int32_t smallest = on[start], second = -1;
    // Indices 7, 3, 5 give (7, none), (3, 7), then (3, 5).
    for (std::size_t i = start + 1; i < end; ++i) {
      if (on[i] < smallest) {
        second = smallest;
        smallest = on[i];
      } else if (second < 0 || on[i] < second) {
        second = on[i];
      }
    }
    kept.push_back(smallest);
    if (second >= 0) kept.push_back(second);
    start = end;
  }
  // Runs were appended in line order, not index order.
  std::sort(kept.begin(), kept.end());
  return kept;
}

}  // namespace solver
