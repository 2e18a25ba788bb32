// The last step of both edge orders: edges sorted by a direction key that
// never decreases with the direction (kernels/direction_key.h) are put in
// exact order where keys tie, the first edge of each group of equal
// directions is flagged, and each group is put in an order that lets a
// sweep relax its edges one by one.
//
// Equal keys mean directions in one quadrant, within a hair of each other,
// so the cross product orders them exactly. Within a group of one exact
// direction (parallel edges, many where points are collinear), an edge that
// leaves a point comes before every edge of the group that enters it. So a
// longest-path sweep that relaxes each edge as it reads it never extends a
// walk by two edges of one direction (which would put a point on an edge):
// when an edge u -> v of the group reads v's length, no edge of the group
// has raised it yet. Read backward, the order serves the walks back to the
// root the same way.
//
// The edges' ends come with their places in an order of the points that is
// monotone along every line (lower-left first), so that order is a sort of
// the group by its edges' first ends' places, with no lookup of a point.
//
// Cost: O(r log r) for a run of r equal keys, O(1) an edge elsewhere.
// Verified against a plain sort of all edges by direction in the tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "geometry/point.h"

namespace solver {

// Edges of one direction, `flag` clear on all of them, in the order above:
// along the direction, from the furthest start back. Along a direction in
// which the places rise, that is the first ends' places falling, and the
// other way round; edges on different lines never meet, so their order does
// not matter.
template <class Ends>
void leaves_before_enters(std::uint64_t* first, std::uint64_t* last, Ends ends) {
  const auto [from, to] = ends(*first);
  const auto start = [&](std::uint64_t word) { return ends(word).first; };
  const auto rising = [&](std::uint64_t a, std::uint64_t b) { return start(a) < start(b); };
  // An order made edge by edge from each point in turn leaves each group
  // with its first ends in rising order: then one pass checks it, and
  // reverses it where that is the wrong way.
  const bool in_order = std::is_sorted(first, last, rising);
  if (from < to) {
    if (in_order) {
      std::reverse(first, last);
    } else {
      std::sort(first, last, [&](std::uint64_t a, std::uint64_t b) { return rising(b, a); });
    }
  } else if (!in_order) {
    std::sort(first, last, rising);
  }
}

// words[0, size) are sorted by key(word); direction(word) is the edge's
// direction and ends(word) the places of its first and second ends (a
// std::pair), whatever `flag` says; `flag` is set on the first word of each
// group of equal directions.
template <class Key, class Direction, class Ends>
void order_equal_keys(std::uint64_t* words, std::size_t size, Key key, Direction direction, Ends ends,
                      std::uint64_t flag) {
  for (std::size_t begin = 0; begin < size;) {
    std::size_t end = begin + 1;
    while (end < size && key(words[end]) == key(words[begin])) ++end;
    if (end - begin > 1) {
      const Vec first = direction(words[begin]);
      const bool parallel =
          std::all_of(words + begin + 1, words + end, [&](std::uint64_t w) { return cross(first, direction(w)) == 0; });
      if (parallel) {
        leaves_before_enters(words + begin, words + end, ends);
      } else {
        std::sort(words + begin, words + end,
                  [&](std::uint64_t a, std::uint64_t b) { return cross(direction(a), direction(b)) > 0; });
        for (std::size_t group = begin; group < end;) {
          std::size_t group_end = group + 1;
          while (group_end < end && cross(direction(words[group]), direction(words[group_end])) == 0) ++group_end;
          if (group_end - group > 1) leaves_before_enters(words + group, words + group_end, ends);
          words[group] |= flag;
          group = group_end;
        }
      }
    }
    words[begin] |= flag;
    begin = end;
  }
}

}  // namespace solver
