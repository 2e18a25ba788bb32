// A cheap upper bound on the largest subset in strictly convex position.
//
// A strictly convex polygon, walked counterclockwise from its lowest corner,
// is a closed walk whose edge directions strictly increase within [0, 2 pi).
// So the longest walk of any start whose edge directions strictly increase
// bounds it from above: one sweep over all directed edges between distinct
// points in order of direction, length[to] = max(length[to], length[from] + 1),
// no two edges of one direction in a row. It drops only the demand that the
// walk close where it began (a spiral counts too), so it lies close above the
// largest convex subset on random points (within about a sixth).
//
// Cost: O(n^2 log n) time in the edge order of edge_order.h, O(n) memory
// beyond its bounded chunks; at most 65536 distinct points. Verified in the
// tests: never below the exact size, and equal to it for points in convex
// position.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/point.h"

namespace solver {

// `order_capacity` edges of the order are held at once (edge_order.h).
// Where the exact sweeps follow, sweep_edges_of gives the same bound with
// their edge list (SweepEdges::longest_walk).
std::int64_t direction_path_bound(std::span<const Point> input, std::size_t order_capacity);

}  // namespace solver
