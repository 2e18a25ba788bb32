// The Graham scan behind every printed answer, and the distinct points of a
// set in lower-left order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

// The distinct points among `points`, sorted lower-left first.
std::vector<Point> distinct_points(std::span<const Point> points);

// Graham scan of points[i] for i in `indices` (at least one index).
//
// Returns the corners of the hull counterclockwise, starting at the lowest
// point (leftmost of the lowest). Points on an edge and repeated points are not
// corners; if every point is the same, that point is returned twice (once for a
// single index). Cost: O(m log m) for m indices. Verified against a monotone
// chain in the differential tests.
std::vector<Point> convex_hull(std::span<const std::int32_t> indices, std::span<const Point> points);

}  // namespace solver
