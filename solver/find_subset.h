// The decision behind every answer: is there a list of k points in strictly
// convex position, and which is the lexicographically first?
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hull.h"

namespace solver {

// Same contract as search_subsets (the first list, or false with `chosen`
// empty), with the bounds of largest_convex.h in front of the search:
// - the plain scan first, for a few dozen candidate tests per point, which
//   settles most easy cases sooner than any bound or list could;
// - then degeneracy_bound (O(n log n)): all on a line, a line and a few
//   points, few distinct points are answered without a further search;
// - then the list search, for about as long as the exact bound would take;
// - if it has not finished by then and n is small enough for the O(n^3)
//   bound, that bound, which ends the search when k is above the largest
//   convex subset; otherwise the search goes on to its end.
// The bounds only ever stop a search that cannot succeed, so the answer is
// the search's own (verified by the differential tests).
bool find_convex_subset(std::int32_t k, std::span<const Point> points, std::vector<std::int32_t>& chosen);

}  // namespace solver
