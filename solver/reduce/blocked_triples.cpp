// Blocked triples: each found by a binary search over the hull's corners
// about p, and counted over all directions by one sorted sweep.
#include "reduce/blocked_triples.h"

#include <algorithm>

#include "geometry/extreme_frame.h"

namespace solver {
namespace {

Vec opposite(Vec v) { return {-v.x, -v.y}; }

}  // namespace

std::vector<BlockedTriple> blocked_triples(Point p, std::span<const Point> hull, std::span<const Point> inside) {
  const std::size_t h = hull.size();
  std::vector<BlockedTriple> triples;
  if (h < 3) return triples;
  // From p, the corners lie counterclockwise in their order; angles are
  // taken from the first corner's direction, so that they only grow.
  const Vec first = hull[0] - p;
  const auto before = [first](Vec a, Vec b) {
    const bool upper_a = in_half_turn_from(first, a), upper_b = in_half_turn_from(first, b);
    if (upper_a != upper_b) return upper_a;
    return cross(a, b) > 0;
  };
  std::vector<std::uint8_t> used(h, 0);
  for (const Point d : inside) {
    if (d == p) continue;
    const Vec v = d - p;
    // The last corner at or before v, and the next: the edge the ray crosses.
    std::size_t low = 1, high = h;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (before(v, hull[mid] - p)) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    const std::size_t i = low - 1, j = low % h;
    if (used[i] != 0 || used[j] != 0) continue;
    used[i] = used[j] = 1;
    triples.push_back({hull[i], d, hull[j]});
  }
  return triples;
}

std::int64_t fewest_left_out(Point p, std::span<const Point> others, std::span<const BlockedTriple> triples) {
  const std::size_t s = others.size();
  if (s == 0) return 0;
  std::vector<Vec> sorted;
  sorted.reserve(s);
  for (const Point q : others) sorted.push_back(q - p);
  std::sort(sorted.begin(), sorted.end(), direction_less);
  const auto first_after = [&](Vec v) {
    return static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), v, direction_less) - sorted.begin());
  };
  // A point q is above along d (extreme_frame.h) for d in (-(q - p), q - p]
  // counterclockwise, and a triple for the meet of its three. Turning d
  // past -(q - p) puts q above, and at most q's one triple with it: the
  // count left out never grows there. So it is least at some d = q - p,
  // just before q goes below, and only those are weighed.
  // Each triple adds one over the run of them it is wholly above for
  // (wrapping past the end where the run crosses the positive x axis),
  // kept as differences.
  std::vector<std::int64_t> change(s + 1, 0);
  for (const BlockedTriple& t : triples) {
    const Vec three[] = {t.u - p, t.d - p, t.w - p};
    // The clockwise-most, with the others within a half turn of it; none
    // where they span a half turn or more, and then never all above.
    const Vec* start = nullptr;
    for (const Vec& v : three) {
      if (std::all_of(std::begin(three), std::end(three), [&](Vec x) { return in_half_turn_from(v, x); })) start = &v;
    }
    if (start == nullptr) continue;
    Vec last = *start;
    for (const Vec v : three) {
      if (cross(last, v) > 0) last = v;
    }
    // Above for d in (-last, start].
    const Vec from = opposite(last);
    ++change[first_after(from)];
    --change[first_after(*start)];
    if (!direction_less(from, *start)) {
      --change[s];
      ++change[0];
    }
  }
  std::int64_t fewest = static_cast<std::int64_t>(s), blocked = 0;
  for (std::size_t i = 0; i < s; ++i) {
    blocked += change[i];
    fewest = std::min(fewest, static_cast<std::int64_t>(s - count_above(sorted, sorted[i])) + blocked);
  }
  return fewest;
}

std::int64_t triples_behind(Point p, Vec d, std::span<const BlockedTriple> triples) {
  const auto behind = [&](Point q) { return dot(q - p, d) < 0; };
  return std::count_if(triples.begin(), triples.end(),
                       [&](const BlockedTriple& t) { return behind(t.u) && behind(t.d) && behind(t.w); });
}

}  // namespace solver
