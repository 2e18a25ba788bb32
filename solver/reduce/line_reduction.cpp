// The line reduction: the line, the runs along it, and two indices of each.
#include "reduce/line_reduction.h"

#include <algorithm>

#include "geometry/line_finder.h"

namespace solver {
namespace {

int sign(Wide v) { return (v > 0) - (v < 0); }

}  // namespace

std::size_t line_looked_for_on(std::size_t candidates, std::size_t most_off, std::size_t scored_on) {
  return std::min(candidates, std::max(scored_on, most_off + 2));
}

std::optional<LineThrough> line_of_nearly_all(std::span<const Point> points, std::span<const std::int32_t> candidates,
                                              std::size_t most_off, std::size_t scored_on) {
  // Among the first most_off + 2 candidates two lie on the line, if there is
  // one; it holds all but most_off of the first scored_on, and the caller
  // counts the rest.
  scored_on = std::min(scored_on, candidates.size());
  std::vector<Point> first(line_looked_for_on(candidates.size(), most_off, scored_on));
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = points[static_cast<std::size_t>(candidates[i])];
  return densest_line_missing_at_most(first, most_off + 2, scored_on, most_off);
}

std::optional<std::vector<std::int32_t>> reduce_one_line(std::span<const Point> points,
                                                         std::span<const std::int32_t> candidates,
                                                         std::span<const Point> fixed, std::size_t most_off,
                                                         std::size_t scored_on) {
  const std::optional<LineThrough> line = line_of_nearly_all(points, candidates, most_off, scored_on);
  if (!line) return std::nullopt;
  const Point a = line->a, b = line->b;
  std::vector<std::int32_t> on, kept;
  std::vector<Point> others(fixed.begin(), fixed.end());
  for (const std::int32_t c : candidates) {
    const Point p = points[static_cast<std::size_t>(c)];
    if (orientation(a, b, p) == 0) {
      on.push_back(c);
    } else {
      kept.push_back(c);
      others.push_back(p);
    }
  }
  if (on.size() < 3 || kept.size() > most_off) return std::nullopt;
  const Vec along = b - a;
  const auto position = [&](std::int32_t i) { return dot(points[static_cast<std::size_t>(i)] - a, along); };
  std::sort(on.begin(), on.end(), [&](std::int32_t p, std::int32_t q) { return position(p) < position(q); });

  // Run boundaries: where the side of a line through two others changes.
  std::vector<std::size_t> cuts = {0, on.size()};
  for (std::size_t i = 0; i < others.size(); ++i) {
    for (std::size_t j = i + 1; j < others.size(); ++j) {
      const auto side = [&](std::size_t t) {
        return sign(orientation(others[i], others[j], points[static_cast<std::size_t>(on[t])]));
      };
      const int first = side(0), last = side(on.size() - 1);
      if (first == last) continue;             // the side is monotone along the line: constant
      std::size_t lo = 0, hi = on.size() - 1;  // side(lo) == first, side(hi) != first
      while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (side(mid) == first ? lo : hi) = mid;
      }
      cuts.push_back(hi);
      lo = 0;
      hi = on.size() - 1;  // side(lo) != last, side(hi) == last
      while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (side(mid) == last ? hi : lo) = mid;
      }
      cuts.push_back(hi);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  for (std::size_t r = 0; r + 1 < cuts.size(); ++r) {
    // The two smallest indices of the run.
    std::int32_t smallest = on[cuts[r]], second = -1;
    for (std::size_t i = cuts[r] + 1; i < cuts[r + 1]; ++i) {
      if (on[i] < smallest) {
        second = smallest;
        smallest = on[i];
      } else if (second < 0 || on[i] < second) {
        second = on[i];
      }
    }
    kept.push_back(smallest);
    if (second >= 0) kept.push_back(second);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

}  // namespace solver
