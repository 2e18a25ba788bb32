// Points that are almost all on one line: which of them the first answer
// can use.
//
// A strictly convex set holds at most two points of a line. Whether a set
// with line points a and b is in convex position depends on a and b only
// through the sides they take of each line through two off points and their
// order along the line, so the line points fall into runs (in order along
// the line) that are interchangeable. Replacing a line point of an answer by
// a smaller index of its run gives an answer earlier in lexicographic order;
// so the first answer (and the largest) uses only the two smallest indices
// of each run.
//
// Cost: O(n log n) to find the line and sort along it, O(n s^2) to split it
// into runs for s off points. Verified by the differential tests (line
// families) and against the exact bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hull.h"

namespace solver {

// At most this many points off the line.
inline constexpr std::size_t kFewOffLine = 12;

// For distinct points of which all but kFewOffLine or fewer lie on one line
// (and at least three on it): the indices, ascending, of the off points and
// of the two smallest indices of each run. Nothing otherwise.
std::optional<std::vector<std::int32_t>> reduce_one_line(std::span<const Point> points);

}  // namespace solver
