#include "largest_convex.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "edge_order.h"

namespace solver {
namespace {

// An edge of the exact sweep in 4 bytes: its ends in 15 bits each, and a
// flag on the first edge of each direction.
constexpr std::uint32_t kEndBits = 15;
constexpr std::uint32_t kEndMask = (1u << kEndBits) - 1;
constexpr std::uint32_t kNewDirection = 1u << 31;
constexpr std::size_t kMaxSweepPoints = std::size_t{1} << kEndBits;

// Edges held at once while the order is produced.
constexpr std::size_t kOrderCapacity = std::size_t{1} << 22;

// The larger of a and b without a branch: in the sweep which one wins is a
// coin toss, and a mispredicted branch costs more than the whole step.
inline std::int32_t larger(std::int32_t a, std::int32_t b) {
  const std::int32_t b_wins = -static_cast<std::int32_t>(b > a);
  return a ^ ((a ^ b) & b_wins);
}

// Points sorted lower-left first: the points above corner r are those after
// it. Root by root, the edges that touch the previous root are dropped as the
// sweep passes over them, so root r sweeps only the edges among the m - r
// points from r on: about m^3 / 3 steps in all. The edges out of r point up
// and those into it down, so all of the former come first, and the latter may
// write r's entry: it then holds the largest polygon closed there.
//
// Kept out of line, with few values live, so that the loop keeps them all in
// registers.
[[gnu::noinline]] std::int32_t sweep_roots(std::vector<std::uint32_t>& edge_list, std::int32_t m) {
  constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::min() / 2;
  // One entry past the points: where the sweep parks its first update.
  std::vector<std::int32_t> longest_list(static_cast<std::size_t>(m) + 1);
  std::int32_t* const longest = longest_list.data();
  std::uint32_t* const edges = edge_list.data();
  // Updates of one direction wait until all of it is read, so that no chain
  // takes two edges of one direction in a row (a point on an edge). The
  // latest update waits in (held_to, held_value) until the next edge shows
  // whether its direction goes on; longer directions wait in `pending`.
  std::vector<std::pair<std::uint32_t, std::int32_t>> pending;
  const auto park = static_cast<std::uint32_t>(m);
  std::int32_t best = 2;
  std::size_t live = edge_list.size();
  for (std::int32_t r = 0; r + best < m; ++r) {
    std::fill(longest, longest + m + 1, kUnreached);
    longest[r] = 0;
    // No edge touches the parking entry, so for r = 0 nothing is dropped.
    const std::uint32_t dropped = r == 0 ? park : static_cast<std::uint32_t>(r - 1);
    std::size_t kept = 0;
    std::uint32_t carried_start = 0;
    std::uint32_t held_to = park;
    std::int32_t held_value = kUnreached;
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e = edges[i];
      const std::uint32_t from = e & kEndMask, to = (e >> kEndBits) & kEndMask;
      if (from == dropped || to == dropped) [[unlikely]] {
        // The next edge kept in this direction starts it in its place.
        carried_start |= e & kNewDirection;
        continue;
      }
      e |= carried_start;
      carried_start = 0;
      edges[kept++] = e;
      if ((e & kNewDirection) != 0) [[likely]] {
        longest[held_to] = larger(longest[held_to], held_value);
        if (!pending.empty()) [[unlikely]] {
          for (const auto& [at, value] : pending) longest[at] = std::max(longest[at], value);
          pending.clear();
        }
      } else {
        pending.emplace_back(held_to, held_value);
      }
      held_to = to;
      held_value = longest[from] + 1;
    }
    longest[held_to] = larger(longest[held_to], held_value);
    for (const auto& [at, value] : pending) longest[at] = std::max(longest[at], value);
    pending.clear();
    best = std::max(best, longest[r]);
    live = kept;
  }
  return best;
}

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
                          edges.push_back(chunk[i].from | chunk[i].to << kEndBits | (starts ? kNewDirection : 0));
                          starts = group_end[i] != 0;
                        }
                      });

  return sweep_roots(edges, m);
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
