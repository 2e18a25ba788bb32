// The decision behind every answer: is there a list of k points in strictly
// convex position, and which is the lexicographically first?
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "search/policy.h"
#include "search/progress.h"

namespace solver {

// The lexicographically first list of k strictly increasing indices into
// `points` whose points are all corners of their own hull, or nothing. The
// one entry that decides which engine and bound runs when, cheapest first:
// - k outside 3 .. n is settled here, so that nothing else sees it;
// - the plain scan, for a few dozen candidate tests per point, which settles
//   most easy cases sooner than any bound or list could;
// - reductions that keep every point the first answer may hold: repeated
//   points once, at their first copy (first_copies.h); a line with few
//   points off it, two of each run of its points (line_reduction.h); for k
//   above n / 2, points that would need too many others gone
//   (depth_reduction.h);
// - a first bound: where the line reduction applied, the exact one of what
//   it kept (few points); elsewhere degeneracy_bound (O(n log n)), which
//   answers all on a line and few distinct points without a search;
// - then search_subsets.
// The bounds only ever stop a search that cannot succeed, so the answer is
// the search's own (verified by the differential tests).
// Each stage reports to `progress`, where given (progress.h).
std::optional<std::vector<std::int32_t>> find_convex_subset(std::int32_t k, std::span<const Point> points,
                                                            const Policy& policy = {}, Progress* progress = nullptr);

// The search with its bounds, on distinct points, 3 <= k <= n:
// - where the candidate lists do not fit, the plain scan, with the
//   direction-path bound after a slice of it where that is cheap;
// - otherwise the list search for a while, with the pocket bound and the
//   exact completion bound at each prefix, then direction_path_bound
//   (O(n^2 log n), about a sixth above the largest convex subset on random
//   points): k above it answers "No";
// - for small n, the list search for a while longer, then the exact
//   largest_by_lowest_corner (O(n^3)), which ends the search when k is above
//   every entry, and else lets each completion test sweep only the roots
//   whose entry reaches k (completion_bound.h);
// - otherwise the search goes on to its end.
// Each search slice costs a fair part of the bound after it (policy.h).
std::optional<std::vector<std::int32_t>> search_subsets(std::int32_t k, std::span<const Point> points,
                                                        const Policy& policy, Progress* progress = nullptr);

}  // namespace solver
