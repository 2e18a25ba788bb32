// An upper bound on how many of a prefix's candidates can join it together.
//
// Every point that keeps a strictly convex polygon P in convex position lies
// beyond exactly one edge (a, b) of P, in that edge's pocket. In any larger
// convex polygon that keeps P's corners, the new corners in one pocket form a
// convex chain from a to b, so they are sorted by angle about a and turn left
// at every step and at b. The bound is the sum over the pockets of the longest
// such chain (the coupling of neighbouring pockets at a shared corner is
// dropped, which only loosens it).
//
// Cost: for a pocket of s candidates, O(s log s) for a first bound (the
// longest run ordered by angle about both corners), and O(s^3) for the
// exact chain in the pockets where the first bounds do not decide, with
// scratch space kept between calls. Verified in the differential tests: it only cuts searches that the
// plain enumerator also finds empty.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/growing_polygon.h"
#include "geometry/point.h"

namespace solver {

class PocketBound {
 public:
  // `candidates` index `points`; each must be accepted by `polygon`, which
  // has at least two corners (two: a pocket on each side of their line).
  // Stops early once the bound reaches `enough`.
  std::int64_t operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                          std::span<const Point> points, std::int64_t enough);

 private:
  // Longest run of the pocket ordered by angle about a and about b.
  std::int64_t ordered_both_ways(Point a, Point b, std::vector<Point>& pocket);
  // Longest convex chain from a through the pocket (sorted by angle about a)
  // to b.
  std::int64_t longest_chain(Point a, Point b, std::vector<Point>& pocket);
  template <typename Product>
  std::int64_t chain(Point a, Point b, const std::vector<Point>& pocket);

  std::vector<std::vector<Point>> pockets_;
  std::vector<std::int32_t> longest_;  // longest_[j * s + h]: chain ending h -> j
  std::vector<std::int64_t> cheap_;
  std::vector<std::size_t> order_;
  std::vector<Point> tails_;
};

}  // namespace solver
