// The point record and the exact predicates every layer of the solver builds
// on: differences, cross and dot products, turns, and the orders of points and
// directions.
//
// Every predicate is exact for all 32-bit coordinates: differences are formed
// in 64 bits and products in 128 bits, so no sign test can be fooled by
// overflow.
#pragma once

#include <cstdint>

namespace solver {

// 128-bit products of two 64-bit differences; wide enough for any cross
// product or squared length of 32-bit points.
__extension__ using Wide = __int128;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(Point, Point) = default;
};

// A point minus another: coordinates in 64 bits, so every difference of
// 32-bit coordinates is exact.
struct Vec {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

inline Vec operator-(Point a, Point b) { return {std::int64_t{a.x} - b.x, std::int64_t{a.y} - b.y}; }

inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }

// u.x * v.y - u.y * v.x; positive when v lies counterclockwise of u.
inline Wide cross(Vec u, Vec v) { return Wide{u.x} * v.y - Wide{u.y} * v.x; }

// Positive when a, b, c turn left, negative when they turn right, zero when
// they lie on one line.
inline Wide orientation(Point a, Point b, Point c) { return cross(b - a, c - a); }

inline Wide dot(Vec u, Vec v) { return Wide{u.x} * v.x + Wide{u.y} * v.y; }

inline Wide squared_length(Vec v) { return dot(v, v); }

// True for directions v in [d, d + pi): less than a half turn
// counterclockwise of d, or along d. Neither vector zero.
inline bool in_half_turn_from(Vec d, Vec v) {
  const Wide c = cross(d, v);
  return c > 0 || (c == 0 && dot(d, v) > 0);
}

// Lower first; of two equally low points, the left one.
inline bool lower_left_less(Point a, Point b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

// 0 for directions in [0, pi) (up, or right along the axis), 1 for [pi, 2 pi).
inline int half_turn(Vec v) { return v.y < 0 || (v.y == 0 && v.x < 0) ? 1 : 0; }

// Order of directions by angle in [0, 2 pi), counterclockwise from the
// positive x axis; equal directions are neither less. Neither vector zero.
inline bool direction_less(Vec a, Vec b) {
  const int ha = half_turn(a), hb = half_turn(b);
  if (ha != hb) return ha < hb;
  return cross(a, b) > 0;
}

// Order about a pivot at the origin, for vectors in one half-open half plane
// (the Graham scan's: the upper one): by angle, and nearer first on a common
// ray.
inline bool polar_less(Vec a, Vec b) {
  const Wide c = cross(a, b);
  if (c != 0) return c > 0;
  return squared_length(a) < squared_length(b);
}

}  // namespace solver
