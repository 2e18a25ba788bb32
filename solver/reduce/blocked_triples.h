// Triples of points that no strictly convex polygon through a point p holds
// whole, and the fewest points such a polygon must then leave out: the
// depth reduction's count, tightened where points lie just inside the hull.
//
// For p in the hull of the points but not a corner, and d inside it too,
// the ray from p through d leaves the hull across an edge (u, w); d then
// lies in the closed triangle p u w, so p, u, d, w are not in strictly
// convex position and a polygon through p lacks u, d or w. Triples that
// share no point each cost such a polygon a point of its own, besides the
// points outside the open half plane that exposes p. Near a convex curve,
// the points that rounding leaves just inside it each give a triple with the
// two corners of the edge above them: on 10^4 points of a circle, some fifty.
//
// Cost: O(log h) a triple for a hull of h corners; the fewest left out in
// O((s + t) log s) for s points and t triples. Exact 128-bit predicates.
// Verified against plain enumeration in the depth reduction's tests: a
// point dropped by this count is in no polygon of the size it was weighed
// for.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

struct BlockedTriple {
  Point u;
  Point d;
  Point w;
};

// `hull`: the corners counterclockwise (convex_hull), none equal to p, which
// lies in their hull; `inside`: points of that hull that are not corners.
// Each point of `inside` other than p gives the triple of its edge unless a
// triple already holds one of that edge's corners (greedily, in the order of
// `inside`). Fewer than three corners give none.
std::vector<BlockedTriple> blocked_triples(Point p, std::span<const Point> hull, std::span<const Point> inside);

// The fewest of `others` that a strictly convex polygon through p leaves
// out, as far as the open half planes behind lines through p and the
// `triples` show: over every direction d, the points below p along d
// (extreme_frame.h) and the triples wholly above it. No point of `others`
// may equal p, and no two triples may share a point (blocked_triples'
// never do).
std::int64_t fewest_left_out(Point p, std::span<const Point> others, std::span<const BlockedTriple> triples);

// The triples wholly inside the open half plane behind the line through p
// across direction `d` (where dot(q - p, d) < 0), which the depth
// reduction's first, cheap test keeps.
std::int64_t triples_behind(Point p, Vec d, std::span<const BlockedTriple> triples);

}  // namespace solver
