// Upper bounds on the size of a subset in strictly convex position, used to
// answer "No" without a search and to cut the search short.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"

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
// Edges of one direction are relaxed together, so no chain takes two in a row
// (that would put a point on an edge). Exact 128-bit predicates.
//
// Cost: O(m^2 log m) to order the m(m-1) edges once (edge_order.h), then
// one pass over the edges among the points above each lowest corner, which
// also drops the edges of the corner before: about m^3 / 3 steps in all, and
// 8 bytes an edge (72 MB at m = 3000), for m distinct points, at most 65536.
// Verified against brute-force enumeration on random instances of every test
// family.
std::int32_t largest_convex_subset(std::span<const Point> input);

// For each point of `input`, the size of the largest subset in strictly
// convex position whose lowest corner it is (the lowest point, and of two
// equally low the left one; at least 1, or 2 where another point lies
// above): a bound on every subset with that lowest corner. The same sweep
// with every root, at about the same cost; its largest entry is
// largest_convex_subset(input).
std::vector<std::int32_t> largest_by_lowest_corner(std::span<const Point> input);

// A cheap upper bound, from degeneracy alone: a strictly convex set holds at
// most two points of any line and no point twice. Counts the distinct points
// and peels off lines that hold at least three of them (found among pairs of
// the first few points left), each of which then counts 2. When one line
// holds all but at most a dozen points the answer is exact instead: the
// exact bound of what reduce_one_line (line_reduction.h) keeps. Exact for
// collinear inputs, a line with a few points off it, or few distinct points;
// otherwise about the number of distinct points.
//
// Cost: O(n log n) for n points (with s <= 12 points off a line, O(s^2 log n)
// more and O(s^6) for the exact bound on what is left, some 2 s^2 points).
std::int64_t degeneracy_bound(std::span<const Point> input);

}  // namespace solver
