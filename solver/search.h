// The subset search: the first k of the points, in lexicographic order of
// their index lists, that lie in strictly convex position.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hull.h"

namespace solver {

// Looks for the lexicographically first list of k strictly increasing indices
// into `points` whose points are all corners of their own hull. On success
// returns true with the list in `chosen`; otherwise returns false with `chosen`
// empty. k = 0 succeeds with the empty list; k < 0 never succeeds.
//
// Depth-first over index lists, on an explicit stack, so the depth is not
// bounded by the call stack. Strict convex position is hereditary, so a prefix
// that fails cuts its whole subtree, as does a prefix with too few indices
// left; each candidate is tested against the prefix's polygon in O(log k). The
// answer is the one plain enumeration of all k-subsets gives (verified by the
// differential tests against such an enumerator).
bool search_subsets(std::int32_t k, std::span<const Point> points,
                    std::vector<std::int32_t>& chosen);

}  // namespace solver
