// The exact size of the largest subset in strictly convex position, overall
// and by lowest corner: the exact bounds that answer "No" without a search
// and cut the search short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bounds/sweep_edges.h"
#include "geometry/point.h"
#include "kernels/kernel_table.h"

namespace solver {

// The exact size of the largest subset of `input` in strictly convex
// position (repeated points count once; any one or two distinct points
// qualify).
//
// A strictly convex polygon, walked counterclockwise from its lowest corner,
// has strictly increasing edge directions within one turn; conversely such a
// closed walk is a strictly convex polygon. So, for each possible lowest
// corner r, a longest-path sweep over all directed edges among the points
// above r, in order of direction, gives the largest polygon with r lowest.
// No chain takes two edges of one direction in a row (that would put a point
// on an edge; see direction_sweep.h). Exact 128-bit predicates.
//
// Cost: O(m^2 log m) to order the m(m-1) edges once (edge_order.h), then
// one pass over the edges among the points above each lowest corner, which
// also drops the edges of the corner before: about m^3 / 3 steps in all, and
// 4 bytes an edge (36 MB at m = 3000), for m distinct points, at most 32768
// (kernels/sweep_edge.h); `order_capacity` edges of the order are held at
// once while the list is built.
// Verified against brute-force enumeration on random instances of every test
// family.
std::int32_t largest_convex_subset(std::span<const Point> input, std::size_t order_capacity);

// For each point of `input`, the size of the largest subset in strictly
// convex position whose lowest corner it is (the lowest point, and of two
// equally low the left one; at least 1, or 2 where another point lies
// above): a bound on every subset with that lowest corner. The same sweep
// with every root, at about the same cost; its largest entry is
// largest_convex_subset(input).
std::vector<std::int32_t> largest_by_lowest_corner(std::span<const Point> input, std::size_t order_capacity);
// The same from `sweep`, the edges of `input` (sweep_edges_of), which the
// sweep consumes.
std::vector<std::int32_t> largest_by_lowest_corner(std::span<const Point> input, SweepEdges&& sweep);

// For each point of `input`, the size of the largest subset in strictly
// convex position that holds it and whose lowest corner is a point i with
// lowest[i] != 0 (at most 2, or less, where there is none of 3 or more).
// Every corner of a polygon of c corners has an entry of at least c, so
// with `lowest` the points whose entry in largest_by_lowest_corner reaches
// c, the points below c here are in no polygon of c corners. The same
// sweep, forward and then backward, for those roots only (sweep_through):
// about twice a root's share of the table each. Nothing where a pass would
// log more than `log.most_events` rises of a walk's length.
std::optional<std::vector<std::int32_t>> largest_through_each(std::span<const Point> input,
                                                              std::span<const std::uint8_t> lowest,
                                                              std::size_t order_capacity, const ThroughLog& log);
// The same from `sweep`, the edges of `input` (sweep_edges_of), which the
// pass consumes.
std::optional<std::vector<std::int32_t>> largest_through_each(std::span<const Point> input,
                                                              std::span<const std::uint8_t> lowest, SweepEdges&& sweep,
                                                              const ThroughLog& log);

// The edge steps largest_through_each takes for `roots` lowest corners
// among n points, at most: a pass over at most n^2 edges forward and one
// back for each batch of roots the lanes hold.
std::uint64_t through_each_steps(std::size_t n, std::size_t roots);

}  // namespace solver
