// For k close to n: a point that would need more than n - k others removed
// to become a corner is in no answer.
//
// A point p is a corner of a strictly convex set exactly when some line
// through p has all the others strictly on one side. So the others that a
// k-subset holding p must leave out are at least the fewest outside any open
// half plane bounded by a line through p (copies of p among them), and one
// point more for each of some disjoint triples inside that half plane that
// no strictly convex set holds together with p (blocked_triples.h). Where
// that exceeds n - k, p is dropped, and with it n; dropping repeats until nothing
// changes. Corners of the hull of all points cost nothing and are never
// dropped, so only the points inside the hull are weighed, the first few by
// index: dropping only some of the points that could go is still sound.
//
// Cost: O(n log n) for the hull, O(n log n) per inside point weighed, each
// pass, or O(n) where the line across its direction from the centre of the
// points' box already leaves few enough outside; exact 128-bit predicates.
// Verified against the plain enumerator in the differential tests, and on
// small near-convex sets that no point it drops is a corner of any k points
// in strictly convex position.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

// The indices, ascending, of the points left after dropping, of which only
// the first `most_inside` points inside the hull were weighed. Fewer than k
// left means no k-subset is in strictly convex position.
std::vector<std::int32_t> depth_survivors(std::span<const Point> points, std::int32_t k, std::size_t most_inside);

}  // namespace solver
