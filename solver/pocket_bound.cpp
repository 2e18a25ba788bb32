#include "pocket_bound.h"

#include <algorithm>

namespace solver {

std::int64_t PocketBound::operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                     std::span<const Point> points, std::int64_t enough) {
  const std::vector<Point>& corners = polygon.corners();
  const std::size_t m = corners.size();
  if (pockets_.size() < m) pockets_.resize(m);
  for (std::size_t i = 0; i < m; ++i) pockets_[i].clear();
  for (const std::int32_t c : candidates) {
    const Point q = points[static_cast<std::size_t>(c)];
    // Two corners: one pocket on each side of their line.
    const std::ptrdiff_t edge = m == 2 ? (orientation(corners[0], corners[1], q) < 0 ? 0 : 1) : polygon.edge_beyond(q);
    pockets_[static_cast<std::size_t>(edge)].push_back(q);
  }
  // First the cheap bound of every pocket, then the exact chain where the
  // cheap ones are not enough to decide.
  std::int64_t total = 0;
  cheap_.assign(m, 0);
  for (std::size_t i = 0; i < m; ++i) {
    std::vector<Point>& pocket = pockets_[i];
    cheap_[i] = pocket.size() <= 2 ? static_cast<std::int64_t>(pocket.size())
                                   : ordered_both_ways(corners[i], corners[(i + 1) % m], pocket);
    total += cheap_[i];
  }
  for (std::size_t i = 0; i < m && total >= enough; ++i) {
    if (cheap_[i] <= 2) continue;  // already exact
    total += longest_chain(corners[i], corners[(i + 1) % m], pockets_[i]) - cheap_[i];
  }
  return total;
}

std::int64_t PocketBound::ordered_both_ways(Point a, Point b, std::vector<Point>& pocket) {
  // By angle about a; on one ray from a, the later about b first, so that a
  // strictly increasing run takes at most one point of the ray.
  std::sort(pocket.begin(), pocket.end(), [a, b](Point p, Point q) {
    const Wide about_a = cross(p - a, q - a);
    if (about_a != 0) return about_a > 0;
    return cross(p - b, q - b) < 0;
  });
  // Longest run that also increases by angle about b (patience sorting).
  tails_.clear();
  for (const Point p : pocket) {
    const auto at = std::lower_bound(tails_.begin(), tails_.end(), p,
                                     [b](Point t, Point q) { return cross(t - b, q - b) > 0; });
    if (at == tails_.end()) {
      tails_.push_back(p);
    } else {
      *at = p;
    }
  }
  return static_cast<std::int64_t>(tails_.size());
}

std::int64_t PocketBound::longest_chain(Point a, Point b, std::vector<Point>& pocket) {
  // Corners of a convex polygon are sorted by angle about any one of them.
  std::sort(pocket.begin(), pocket.end(), [a](Point p, Point q) { return cross(p - a, q - a) > 0; });
  const std::size_t s = pocket.size();
  longest_.assign(s * s, 0);
  std::int32_t best = 0;
  for (std::size_t j = 0; j < s; ++j) {
    // Straight from a: a and the chain's first corner only need distinct rays.
    std::int32_t from_a = 1;
    for (std::size_t h = 0; h < j; ++h) {
      if (cross(pocket[h] - a, pocket[j] - a) <= 0) continue;  // same ray from a
      std::int32_t value = 0;
      if (orientation(a, pocket[h], pocket[j]) > 0) value = 2;
      for (std::size_t g = 0; g < h; ++g) {
        const std::int32_t before = longest_[h * s + g];
        if (before + 1 > value && orientation(pocket[g], pocket[h], pocket[j]) > 0) value = before + 1;
      }
      longest_[j * s + h] = value;
      if (value > 0 && orientation(pocket[h], pocket[j], b) > 0) best = std::max(best, value);
    }
    // A chain of j alone, from a to b.
    if (orientation(a, pocket[j], b) > 0) best = std::max(best, from_a);
  }
  return best;
}

}  // namespace solver
