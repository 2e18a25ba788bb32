// Longest closed walks that turn left at every step, root by root: the sweep
// shared by the exact bounds (largest_convex.h, completion_bound.h).
//
// The edges (kernels/sweep_edge.h) are sorted by direction from one cut d,
// and every root is extreme against d among the points that are not earlier
// roots: all the points after it lie strictly left of the line along d
// through it, or on the ray from it along d. A closed walk from a root whose
// edge directions strictly increase within [d, d + 2 pi) is a strictly
// convex polygon, and every such polygon with that root extreme is one; so a
// longest-path pass over the edges in order, from the root, gives the
// largest polygon whose extreme corner is that root. No walk may take two
// edges of one direction in a row (that would put a point on an edge): the
// lane kernels relax each edge as they read it, in the order that the edge
// orders give each group (order/equal_keys.h); the one-root pass, the
// reference, relaxes a group once all of it is read, in any order.
//
// Cost: one pass over the edges per root, each pass dropping the edges of
// the root before it, with no allocation in the loop; sixteen roots a pass
// where asked, and where every root's polygon is wanted (the sweep_lanes
// kernel). Verified against plain enumeration in the tests, each form of the
// kernel against the one-root pass.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kernels/kernel_table.h"

namespace solver {

struct RootOptions {
  // Roots r with skip[r] != 0 get no pass (their polygons are not wanted).
  std::span<const std::uint8_t> skip;
  // Where given, every root gets its pass, sixteen a pass, with no early
  // stop, and largest[r] receives the corners of root r's largest polygon
  // (or less than 3 where it has none).
  std::span<std::int32_t> largest;
  // Sixteen roots a pass where more than one is swept; the same answer.
  bool in_lanes = false;
  // The most edges of any walk of increasing directions over the edges, where
  // known (the direction-path bound, sweep_edges.h): the lanes are 8-bit
  // where it is small enough (lanes_kernel).
  std::int32_t longest_walk = kUnknownWalk;
};

// The largest of `best` and the corners of the largest polygon found with
// root 0, 1, ... (at most `roots` of them) among `points` points, stopping
// once it reaches `enough` or no later root can beat it (root r has
// points - r points left). `edges` are consumed: left holding those that the
// last pass kept (the edges of the points from its root on).
std::int32_t sweep_roots(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots, std::int32_t best,
                         std::int32_t enough, const RootOptions& options = {});

// The same, for walks that must pass through `corner` (one of the roots):
// each point has two entries, for walks before the corner and through it. A
// root below the corner starts before it and must end through it; the
// corner as root starts through itself.
std::int32_t sweep_roots_through(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots,
                                 std::int32_t corner, std::int32_t best, std::int32_t enough,
                                 const RootOptions& options = {});

// One root a pass, whatever the options say of lanes: the reference that the
// tests hold every form of the sweep_lanes kernel to (largest not allowed).
std::int32_t sweep_roots_one_by_one(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots,
                                    std::int32_t corner, std::int32_t best, std::int32_t enough,
                                    std::span<const std::uint8_t> skip = {});

}  // namespace solver
