// The edge list of the direction sweeps, and what every pass over it shares.
//
// An edge is 4 bytes: its ends in 15 bits each, and a flag on the first edge
// of each group of equal directions (the edge orders flag their groups the
// same way). A pass for roots r and up drops the edges that touch a point
// below r as it reads them, so that later passes read only what is left; the
// flag of a dropped edge that starts a group moves to the next edge kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace solver {

inline constexpr std::uint32_t kSweepEndBits = 15;
inline constexpr std::uint32_t kSweepEndMask = (1u << kSweepEndBits) - 1;
inline constexpr std::uint32_t kSweepStartsGroup = 1u << 31;
inline constexpr std::size_t kMaxSweepPoints = std::size_t{1} << kSweepEndBits;

inline std::uint32_t sweep_edge(std::uint32_t from, std::uint32_t to, bool starts_group) {
  return from | to << kSweepEndBits | (starts_group ? kSweepStartsGroup : 0);
}

// A walk's length where no walk arrives; low enough that adding the longest
// walk to it stays far below every real length.
inline constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::min() / 2;

// The larger of a and b without a branch: in a sweep which one wins is a
// coin toss, and a mispredicted branch costs more than the whole step.
[[gnu::always_inline]] inline std::int32_t larger(std::int32_t a, std::int32_t b) {
  const std::int32_t b_wins = -static_cast<std::int32_t>(b > a);
  return a ^ ((a ^ b) & b_wins);
}

// Each point's longest walk over `edges` from the starts that `length`
// holds at 0 (the rest kUnreached), as the sweeps relax them: each edge as
// it is read, in order.
inline void relax_walks(std::span<const std::uint32_t> edges, std::vector<std::int32_t>& length) {
  std::int32_t* const at_point = length.data();
  for (const std::uint32_t e : edges) {
    const std::int32_t walk = at_point[e & kSweepEndMask] + 1;
    std::int32_t& at = at_point[(e >> kSweepEndBits) & kSweepEndMask];
    at = larger(at, walk);
  }
}

// The most edges of any walk over `edges` among `points` points, from any
// start, as the sweeps relax them: a bound on every walk a sweep over them
// finds, forward, backward, or one of each joined at an edge, since each
// is such a walk.
inline std::int32_t longest_walk(std::span<const std::uint32_t> edges, std::int32_t points) {
  std::vector<std::int32_t> length(static_cast<std::size_t>(points), 0);
  relax_walks(edges, length);
  return length.empty() ? 0 : *std::max_element(length.begin(), length.end());
}

// Walk lengths for `points` points from `roots`: 0 at each root, kUnreached
// elsewhere.
inline std::vector<std::int32_t> lengths_from(std::int32_t points, std::span<const std::int32_t> roots) {
  std::vector<std::int32_t> length(static_cast<std::size_t>(points), kUnreached);
  for (const std::int32_t r : roots) length[static_cast<std::size_t>(r)] = 0;
  return length;
}

// The longest of those walks that end at one of `roots` (0 where none does).
inline std::int32_t longest_at(const std::vector<std::int32_t>& length, std::span<const std::int32_t> roots) {
  std::int32_t longest = 0;
  for (const std::int32_t r : roots) longest = std::max(longest, length[static_cast<std::size_t>(r)]);
  return longest;
}

// The most edges of any walk over `edges` among `points` points that starts
// at one of `roots` and ends at one, as the sweeps relax them: a bound on
// the corners of every polygon that the sweeps from those roots find (each
// is such a walk, from its root back to it), in one pass where they take
// one for each batch of roots. A walk that ends at another root than the
// one it left gains only the points near the roots, so near the largest
// polygons the bound is close.
inline std::int32_t longest_root_walk(std::span<const std::uint32_t> edges, std::int32_t points,
                                      std::span<const std::int32_t> roots) {
  std::vector<std::int32_t> length = lengths_from(points, roots);
  relax_walks(edges, length);
  return longest_at(length, roots);
}

// How the walks within a group of edges (below) run: in any order of its
// edges, or only in the order they are listed (kListed), or only in the
// reverse of it (kReversed), as where every edge of the group leaves a point
// listed before the point it enters, or after it.
enum class GroupOrder : std::uint8_t { kAny, kListed, kReversed };

// longest_root_walk over edges whose order is known only by groups: group g
// is edges[begin[g], begin[g + 1]), the groups in order, each group's walks
// as order[g] says. A group of kAny is relaxed until nothing rises (its edges
// must form no cycle, as edges of nearly one direction cannot), the others
// once in their order; so every walk over the edges in any order within
// their groups is counted: at least longest_root_walk over any order of the
// edges that keeps the groups, and more only by walks that take two edges
// of one group out of order.
inline std::int32_t longest_root_walk_in_groups(std::span<const std::uint32_t> edges,
                                                std::span<const std::uint32_t> begin, std::span<const GroupOrder> order,
                                                std::int32_t points, std::span<const std::int32_t> roots) {
  std::vector<std::int32_t> length = lengths_from(points, roots);
  std::int32_t* const at_point = length.data();
  // Relaxes edge e; true where its end rose.
  const auto relax = [at_point](std::uint32_t e) {
    const std::int32_t walk = at_point[e & kSweepEndMask] + 1;
    std::int32_t& at = at_point[(e >> kSweepEndBits) & kSweepEndMask];
    const bool rose = walk > at;
    at = larger(at, walk);
    return rose;
  };
  for (std::size_t g = 0; g + 1 < begin.size(); ++g) {
    const std::span<const std::uint32_t> group = edges.subspan(begin[g], begin[g + 1] - begin[g]);
    if (order[g] == GroupOrder::kReversed) {
      for (auto e = group.rbegin(); e != group.rend(); ++e) relax(*e);
      continue;
    }
    relax_walks(group, length);
    // A group of one edge cannot raise its own start.
    bool rose = order[g] == GroupOrder::kAny && group.size() > 1;
    while (rose) {
      rose = false;
      for (const std::uint32_t e : group) rose |= relax(e);
    }
  }
  return longest_at(length, roots);
}

// The reading of the edges in one pass for the roots from `first_kept` on:
// an edge that touches a point below first_kept is dropped, and its group's
// start flag moves to the next edge kept; the edges kept move to the front,
// `kept` of them. Each pass writes its own loop around keep(), so that its
// values stay in registers.
struct EdgePass {
  std::uint32_t* edges;
  std::uint32_t first_kept;
  std::size_t kept = 0;
  std::uint32_t carried_start = 0;

  // Edge i: false where it is dropped; otherwise e is the edge as kept,
  // and from and to are its ends.
  [[gnu::always_inline]] bool keep(std::size_t i, std::uint32_t& e, std::uint32_t& from, std::uint32_t& to) {
    e = edges[i];
    from = e & kSweepEndMask;
    to = (e >> kSweepEndBits) & kSweepEndMask;
    if (std::min(from, to) < first_kept) [[unlikely]] {
      carried_start |= e & kSweepStartsGroup;
      return false;
    }
    e |= carried_start;
    carried_start = 0;
    edges[kept++] = e;
    return true;
  }
};

}  // namespace solver
