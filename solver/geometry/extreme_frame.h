// The frame that pins a completion's extreme corner: of the directions d in
// which a given corner is extreme among some points that must stay above it,
// the one that leaves the fewest other points below it.
//
// "Above p along d": strictly left of the line through p along d, or on the
// ray from p along d; "below" is the rest. As d turns, a point leaves the
// set below exactly when d reaches its direction from the corner, so the
// fewest are found among d = those directions (and a fallback that is known
// to be valid). Each is counted by binary search in the points sorted by
// direction (direction_less, exact).
//
// Cost: O(s log s) for s points. Verified through the completion bound's
// tests (a wrong count only costs time; a wrong frame fails them).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

struct Frame {
  Vec direction;
  std::size_t below = 0;
};

// `fallback` must keep every point of `keep` above `corner`; so does the
// result. No point of `points` may equal `corner`.
Frame fewest_below(Point corner, std::span<const Point> keep, Vec fallback, std::span<const Point> points,
                   std::vector<Vec>& scratch);

// Strictly left of the line through `from` along d, or on the ray from it
// along d.
inline bool above_along(Vec d, Point from, Point q) { return in_half_turn_from(d, q - from); }

// Of `sorted` (directions from a corner, in direction_less order), how many
// are above along d: those in [d, d + pi). O(log s).
std::size_t count_above(std::span<const Vec> sorted, Vec d);

}  // namespace solver
