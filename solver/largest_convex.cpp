#include "largest_convex.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "direction_sweep.h"
#include "edge_order.h"

namespace solver {
namespace {

// Edges held at once while the order is produced.
constexpr std::size_t kOrderCapacity = std::size_t{1} << 22;

}  // namespace

std::int32_t largest_convex_subset(std::span<const Point> input) {
  const std::vector<Point> points = distinct_points(input);
  const auto m = static_cast<std::int32_t>(points.size());
  if (m <= 2) return m;
  if (points.size() > kMaxSweepPoints) throw std::length_error("too many points for the exact bound");

  std::vector<std::uint32_t> edges;
  edges.reserve(static_cast<std::size_t>(m) * static_cast<std::size_t>(m - 1));
  bool starts = true;
  for_each_edge_chunk(points, kOrderCapacity,
                      [&](std::span<const DirectedEdge> chunk, std::span<const std::uint8_t> group_end) {
                        for (std::size_t i = 0; i < chunk.size(); ++i) {
                          edges.push_back(sweep_edge(chunk[i].from, chunk[i].to, starts));
                          starts = group_end[i] != 0;
                        }
                      });

  // Sorted lower-left first, each point is the lowest of those after it:
  // every point is a root, with the cut along the x axis.
  return sweep_roots(edges, m, m, 2, m);
}

namespace {

// The largest convex subset of distinct points of which all but the few in
// `off` lie on the line through a and b. A convex subset holds at most two
// points of the line, and whether it is convex depends on those two only
// through the sides they take of each line through two off points, and their
// order along the line. So of each run of line points (in order along it)
// with the same sides, two stand for all, and the exact bound on what is
// left is the answer.
std::int32_t largest_with_one_line(Point a, Point b, const std::vector<Point>& on_line, const std::vector<Point>& off) {
  const Vec along = b - a;
  std::vector<Point> line = on_line;
  std::sort(line.begin(), line.end(), [&](Point p, Point q) {
    return Wide{p.x - std::int64_t{a.x}} * along.x + Wide{p.y - std::int64_t{a.y}} * along.y <
           Wide{q.x - std::int64_t{a.x}} * along.x + Wide{q.y - std::int64_t{a.y}} * along.y;
  });
  const auto sides_equal = [&](Point p, Point q) {
    for (std::size_t i = 0; i < off.size(); ++i) {
      for (std::size_t j = i + 1; j < off.size(); ++j) {
        const Wide sp = orientation(off[i], off[j], p), sq = orientation(off[i], off[j], q);
        if ((sp > 0) != (sq > 0) || (sp < 0) != (sq < 0)) return false;
      }
    }
    return true;
  };
  std::vector<Point> kept = off;
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = start + 1;
    while (end < line.size() && sides_equal(line[start], line[end])) ++end;
    kept.push_back(line[start]);
    if (end - start >= 2) kept.push_back(line[start + 1]);
    start = end;
  }
  return largest_convex_subset(kept);
}

}  // namespace

std::int64_t degeneracy_bound(std::span<const Point> input) {
  std::vector<Point> rest = distinct_points(input);
  const auto distinct = static_cast<std::int64_t>(rest.size());
  constexpr std::size_t kSample = 6;  // finds any line that misses at most 4 of the points left
  constexpr int kMaxLines = 4;
  constexpr std::size_t kFewOff = 12;  // off one line: an exact answer is cheap
  std::int64_t peeled = 0;
  for (int line = 0; line < kMaxLines && rest.size() >= 3; ++line) {
    const std::size_t sample = std::min(rest.size(), kSample);
    std::size_t best_count = 0;
    Point best_a, best_b;
    for (std::size_t i = 0; i < sample; ++i) {
      for (std::size_t j = i + 1; j < sample; ++j) {
        const Point a = rest[i], b = rest[j];
        const auto count = static_cast<std::size_t>(
            std::count_if(rest.begin(), rest.end(), [&](Point p) { return orientation(a, b, p) == 0; }));
        if (count > best_count) {
          best_count = count;
          best_a = a;
          best_b = b;
        }
      }
    }
    if (best_count < 3) break;
    if (line == 0 && rest.size() - best_count <= kFewOff) {
      std::vector<Point> on_line, off;
      for (const Point p : rest) (orientation(best_a, best_b, p) == 0 ? on_line : off).push_back(p);
      return largest_with_one_line(best_a, best_b, on_line, off);
    }
    std::erase_if(rest, [&](Point p) { return orientation(best_a, best_b, p) == 0; });
    peeled += 2;
  }
  return std::min(distinct, peeled + static_cast<std::int64_t>(rest.size()));
}

}  // namespace solver
