// The driver: read the counts, the capped points, and all points where the
// capped ones hold no answer.
#include "driver/solve.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "driver/cap.h"
#include "geometry/hull.h"
#include "search/find_subset.h"

namespace solver {
namespace {

// Reads points until `points` holds `until` of the `count` announced.
void read_points(TokenReader& reader, std::vector<Point>& points, std::int32_t until, std::int32_t count,
                 std::int32_t k) {
  while (static_cast<std::int64_t>(points.size()) < until) {
    points.push_back(read_point(reader, static_cast<std::int64_t>(points.size()) + 1, count, k));
  }
}

// The answer for the indices `chosen`: the corners in hull order, each with
// its index (two equal points, which only k = 2 can hold, in index order).
Answer answer_of(const std::vector<std::int32_t>& chosen, std::span<const Point> points) {
  Answer answer{convex_hull(chosen, points), {}};
  std::vector<std::int32_t> by_point = chosen;
  const auto at = [&](std::int32_t i) { return points[static_cast<std::size_t>(i)]; };
  std::stable_sort(by_point.begin(), by_point.end(),
                   [&](std::int32_t a, std::int32_t b) { return lower_left_less(at(a), at(b)); });
  std::vector<bool> used(by_point.size(), false);
  for (const Point corner : answer.corners) {
    auto it = std::lower_bound(by_point.begin(), by_point.end(), corner,
                               [&](std::int32_t i, Point p) { return lower_left_less(at(i), p); });
    auto slot = static_cast<std::size_t>(it - by_point.begin());
    while (used[slot]) ++slot;
    used[slot] = true;
    answer.indices.push_back(by_point[slot]);
  }
  return answer;
}

}  // namespace

std::optional<Answer> solve(TokenReader& reader, Progress* progress) {
  const std::int32_t n = read_count(reader, "n", "input is empty: expected n, k and the points");
  const std::int32_t k = read_count(reader, "k", "input ends before k");
  std::int32_t capped = n;
  cap_point_count(capped, k);

  // Sized by the points actually read, never by n alone: room is reserved
  // only for as many as the input still holds (a point takes at least four
  // bytes, "x y" and white space).
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(capped, reader.bytes_known_to_remain() / 4 + 1)));
  read_points(reader, points, capped, n, k);
  const Policy policy;
  std::optional<std::vector<std::int32_t>> chosen = find_convex_subset(k, points, policy, progress);
  if (!chosen && capped < n) {
    // Collinear or repeated points among the first ones can hide a convex
    // k-gon that the rest of the input holds.
    if (progress != nullptr) progress->stage("no answer among the first " + std::to_string(capped) + "; all points");
    read_points(reader, points, n, n, k);
    chosen = find_convex_subset(k, points, policy, progress);
  }
  if (!chosen) return std::nullopt;
  if (chosen->empty()) return Answer{};
  return answer_of(*chosen, points);
}

}  // namespace solver
