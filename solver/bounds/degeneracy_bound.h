// A cheap upper bound on the largest subset in strictly convex position,
// from degeneracy alone: a strictly convex set holds at most two points of
// any line and no point twice. Counts the distinct points and peels off
// lines that hold at least three of them, each of which then counts 2.
// Exact for collinear inputs and few distinct points; otherwise about the
// number of distinct points.
//
// Cost: O(s^2 n) a line for the pairs of the first s points left, at most
// a few lines. Verified in the tests: never below the exact size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "geometry/point.h"

namespace solver {

// Peels off at most `most_lines` lines, each the one through two of the
// first `sample` points left that holds the most of them all.
std::int64_t degeneracy_bound(std::span<const Point> input, std::size_t sample, int most_lines);

}  // namespace solver
