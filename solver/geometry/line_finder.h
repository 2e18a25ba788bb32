// The line that holds the most of a set of points, among the lines through
// two of its first few: how the solver finds a line that nearly all of the
// points lie on (any line other than it meets it in one point at most, so a
// line that holds all but s of the points is found among the pairs of any
// s + 2 of them).
//
// Cost: O(p^2 t) for pairs among p points scored on t (O(p^2 s) for most
// pairs where s misses at most are allowed). Verified through the
// line reduction's and the degeneracy bound's tests.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "geometry/point.h"

namespace solver {

struct LineThrough {
  Point a;
  Point b;
  std::size_t on = 0;  // of the points scored, those on the line
};

// Of the lines through two of points[0, pairs_from), the one that holds the
// most of points[0, scored_on) (the first such pair where several tie), or
// nothing for fewer than two points or where no pair is two distinct points.
std::optional<LineThrough> densest_line(std::span<const Point> points, std::size_t pairs_from, std::size_t scored_on);

// The same among the lines that miss at most `most_off` of the points
// scored, or nothing where none does; a pair's count stops at its miss past
// that, so that most pairs cost O(most_off), not O(t). Where at least
// 2 most_off + 2 distinct points (in pairs) are scored, only the pairs
// (0, 1), (2, 3), ... of the first 2 most_off + 2 are tried: one of them
// lies on the line, which is then the only one (O(most_off^2) in all, for
// most lists).
std::optional<LineThrough> densest_line_missing_at_most(std::span<const Point> points, std::size_t pairs_from,
                                                        std::size_t scored_on, std::size_t most_off);

}  // namespace solver
