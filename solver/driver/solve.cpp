// The driver: read the counts, the capped points, and all points where the
// capped ones hold no answer.
#include "driver/solve.h"

#include <algorithm>
#include <cstdint>

#include "driver/cap.h"
#include "geometry/hull.h"
#include "search/find_subset.h"

namespace solver {
namespace {

// Reads points until `points` holds `until` of the `count` announced.
void read_points(TokenReader& reader, std::vector<Point>& points, std::int32_t until, std::int32_t count) {
  while (static_cast<std::int64_t>(points.size()) < until) {
    points.push_back(read_point(reader, static_cast<std::int64_t>(points.size()) + 1, count));
  }
}

}  // namespace

std::optional<std::vector<Point>> solve(TokenReader& reader) {
  const std::int32_t n = read_count(reader, "n", "input is empty: expected n, k and the points");
  const std::int32_t k = read_count(reader, "k", "input ends before k");
  std::int32_t capped = n;
  cap_point_count(capped, k);

  // Sized by the points actually read, never by n alone: room is reserved
  // only for as many as the input still holds (a point takes at least four
  // bytes, "x y" and white space).
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(capped, reader.bytes_known_to_remain() / 4 + 1)));
  read_points(reader, points, capped, n);
  std::optional<std::vector<std::int32_t>> chosen = find_convex_subset(k, points);
  if (!chosen && capped < n) {
    // Collinear or repeated points among the first ones can hide a convex
    // k-gon that the rest of the input holds.
    read_points(reader, points, n, n);
    chosen = find_convex_subset(k, points);
  }
  if (!chosen) return std::nullopt;
  if (chosen->empty()) return std::vector<Point>{};
  return convex_hull(*chosen, points);
}

}  // namespace solver
