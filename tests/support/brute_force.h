// A plain reference solver for the differential tests, written from the
// definition and sharing nothing with the solver but the point record:
// every k-subset in lexicographic order, convex position by "no point lies in
// the closed hull of the others" (Caratheodory: in a closed triangle of three
// others, or on a segment of two, or equal to one), and the corners ordered by
// a monotone chain.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/point.h"
#include "support/print.h"

namespace brute {

using solver::Point;
__extension__ using I128 = __int128;

inline I128 turn(Point a, Point b, Point c) {
  const I128 bx = I128{b.x} - a.x, by = I128{b.y} - a.y;
  const I128 cx = I128{c.x} - a.x, cy = I128{c.y} - a.y;
  return bx * cy - by * cx;
}

inline bool on_segment(Point p, Point a, Point b) {
  return turn(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

inline bool in_closed_triangle(Point p, Point a, Point b, Point c) {
  if (turn(a, b, c) == 0) return on_segment(p, a, b) || on_segment(p, b, c) || on_segment(p, a, c);
  const I128 d1 = turn(a, b, p), d2 = turn(b, c, p), d3 = turn(c, a, p);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

inline bool in_convex_position(const std::vector<Point>& s) {
  const std::size_t m = s.size();
  if (m <= 2) return true;
  for (std::size_t p = 0; p < m; ++p) {
    for (std::size_t a = 0; a < m; ++a) {
      if (a == p) continue;
      if (s[a] == s[p]) return false;
      for (std::size_t b = a + 1; b < m; ++b) {
        if (b == p) continue;
        if (on_segment(s[p], s[a], s[b])) return false;
        for (std::size_t c = b + 1; c < m; ++c) {
          if (c != p && in_closed_triangle(s[p], s[a], s[b], s[c])) return false;
        }
      }
    }
  }
  return true;
}

// Corners of a set in strictly convex position, counterclockwise from the
// lowest (leftmost of the lowest); two points come lower-left first.
inline std::vector<Point> corners(std::vector<Point> s) {
  const auto lower_left = [](Point a, Point b) { return a.y < b.y || (a.y == b.y && a.x < b.x); };
  if (s.size() <= 2) {
    if (s.size() == 2 && lower_left(s[1], s[0])) std::swap(s[0], s[1]);
    return s;
  }
  std::sort(s.begin(), s.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Point> chain;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t base = chain.size();
    for (const Point p : s) {
      while (chain.size() >= base + 2 && turn(chain[chain.size() - 2], chain.back(), p) <= 0) chain.pop_back();
      chain.push_back(p);
    }
    chain.pop_back();
    std::reverse(s.begin(), s.end());
  }
  std::rotate(chain.begin(), std::min_element(chain.begin(), chain.end(), lower_left), chain.end());
  return chain;
}

// First k-subset of points[0..n) in convex position, by plain enumeration.
inline std::optional<std::vector<Point>> first_convex(const std::vector<Point>& points, std::size_t n, int k) {
  if (k < 0 || static_cast<std::size_t>(k) > n) return std::nullopt;
  std::vector<std::size_t> idx(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) idx[static_cast<std::size_t>(i)] = static_cast<std::size_t>(i);
  for (;;) {
    std::vector<Point> s;
    for (const std::size_t i : idx) s.push_back(points[i]);
    if (in_convex_position(s)) return corners(s);
    int pos = k - 1;
    while (pos >= 0 && idx[static_cast<std::size_t>(pos)] == n - static_cast<std::size_t>(k - pos)) --pos;
    if (pos < 0) return std::nullopt;
    ++idx[static_cast<std::size_t>(pos)];
    for (int j = pos + 1; j < k; ++j) idx[static_cast<std::size_t>(j)] = idx[static_cast<std::size_t>(j - 1)] + 1;
  }
}

// The program's rule: the first 3, 5, 9 or 17 points for k = 3..6, and all n
// when those hold no answer.
inline std::optional<std::vector<Point>> expected_answer(const std::vector<Point>& points, int k) {
  std::size_t first = points.size();
  if (k >= 3 && k <= 6) first = std::min<std::size_t>(first, (std::size_t{1} << (k - 2)) + 1);
  auto answer = first_convex(points, first, k);
  if (!answer && first < points.size()) answer = first_convex(points, points.size(), k);
  return answer;
}

}  // namespace brute
