// Repeated points: for k >= 3 the first answer holds no two copies of a
// point, and swapping a later copy for an earlier one that it lacks gives an
// earlier list, so only the first copy of each point can be in it.
//
// Cost: O(n log n). Verified by the differential tests (the heavy-repetition
// families).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

// The indices of the first copy of each distinct point, ascending.
std::vector<std::int32_t> first_copies(std::span<const Point> points);

}  // namespace solver
