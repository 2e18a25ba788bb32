// Points that are almost all on one line: which of them a first answer can
// use.
//
// A strictly convex set holds at most two points of a line. Whether a set
// with line points a and b (and some points off the line) is in convex
// position depends on a and b only through the sides they take of each line
// through two of the others and through their order along the line; so the
// line points fall into runs (in order along the line) that are
// interchangeable. Replacing a line point of an answer by a smaller index of
// its run gives an answer earlier in lexicographic order; so the first
// answer uses only the two smallest indices of each run. Points that every
// answer holds (a search's prefix) count among the others.
//
// Along the line, the side of a line through two others changes at most
// once, so each such line adds its run boundaries by binary search.
//
// Cost: O(s^2 t) to find the line among pairs of s + 2 candidates scored on
// t, O(c log c) to sort along it for c candidates, and
// O(s^2 log c) for the runs, s the fixed and off-line points. Verified by the
// differential tests (line families, the search forced through it).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/line_finder.h"
#include "geometry/point.h"

namespace solver {

// For `candidates` (ascending indices into distinct `points`) of which all
// but `most_off` or fewer lie on one line, with at least three on it: the
// candidates off it and the two smallest indices of each run of those on
// it, ascending; `fixed` are the points every answer holds. The line is
// looked for among the first candidates and scored on the first
// `scored_on` of them (line_finder.h). Nothing when there is no such line.
std::optional<std::vector<std::int32_t>> reduce_one_line(std::span<const Point> points,
                                                         std::span<const std::int32_t> candidates,
                                                         std::span<const Point> fixed, std::size_t most_off,
                                                         std::size_t scored_on);

// The line that reduce_one_line would use, looked for on the first
// line_looked_for_on(candidates.size(), ...) candidates only: where there is
// none, reduce_one_line keeps nothing, whatever the rest.
std::optional<LineThrough> line_of_nearly_all(std::span<const Point> points, std::span<const std::int32_t> candidates,
                                              std::size_t most_off, std::size_t scored_on);
// How many of a list's first candidates the line is looked for on.
std::size_t line_looked_for_on(std::size_t candidates, std::size_t most_off, std::size_t scored_on);

}  // namespace solver
