// The last step of both edge orders: edges sorted by a direction key that
// never decreases with the direction (kernels/direction_key.h) are put in
// exact order where keys tie, and the first edge of each group of equal
// directions is flagged.
//
// Equal keys mean directions in one quadrant, within a hair of each other,
// so the cross product orders them exactly. Runs of one exact direction
// (parallel edges, many where points are collinear) are left as they are.
//
// Cost: O(r log r) for a run of r equal keys, O(1) an edge elsewhere.
// Verified against a plain sort of all edges by direction in the tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "geometry/point.h"

namespace solver {

// words[0, size) are sorted by key(word); direction(word) is the edge's
// direction, whatever `flag` says; `flag` is set on the first word of each
// group of equal directions.
template <class Key, class Direction>
void order_equal_keys(std::uint64_t* words, std::size_t size, Key key, Direction direction, std::uint64_t flag) {
  for (std::size_t begin = 0; begin < size;) {
    std::size_t end = begin + 1;
    while (end < size && key(words[end]) == key(words[begin])) ++end;
    if (end - begin > 1) {
      const Vec first = direction(words[begin]);
      const bool parallel =
          std::all_of(words + begin + 1, words + end, [&](std::uint64_t w) { return cross(first, direction(w)) == 0; });
      if (!parallel) {
        std::sort(words + begin, words + end,
                  [&](std::uint64_t a, std::uint64_t b) { return cross(direction(a), direction(b)) > 0; });
        for (std::size_t i = begin + 1; i < end; ++i) {
          if (cross(direction(words[i - 1]), direction(words[i])) != 0) words[i] |= flag;
        }
      }
    }
    words[begin] |= flag;
    begin = end;
  }
}

}  // namespace solver
