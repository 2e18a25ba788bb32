// The pocket bound: the candidates dealt into pockets, a first bound for
// each, and the exact chains where those do not decide.
#include "bounds/pocket_bound.h"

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
    pockets_[polygon.pocket_of(q)].push_back(q);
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
  // The largest pockets first: they can lower the total most.
  order_.resize(m);
  for (std::size_t i = 0; i < m; ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [this](std::size_t x, std::size_t y) { return cheap_[x] > cheap_[y]; });
  for (std::size_t t = 0; t < m && total >= enough; ++t) {
    const std::size_t i = order_[t];
    if (cheap_[i] <= 2) break;  // the rest are safe upper bounds of at most 2: left as they are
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
    const auto at =
        std::lower_bound(tails_.begin(), tails_.end(), p, [b](Point t, Point q) { return cross(t - b, q - b) > 0; });
    if (at == tails_.end()) {
      tails_.push_back(p);
    } else {
      *at = p;
    }
  }
  return static_cast<std::int64_t>(tails_.size());
}

std::int64_t PocketBound::longest_chain(Point a, Point b, std::vector<Point>& pocket) {
  // Points within 2^30 of the origin have cross products that fit 64 bits,
  // which are several times cheaper than 128-bit ones.
  const auto small = [](Point p) {
    return p.x >= -(1 << 30) && p.x < (1 << 30) && p.y >= -(1 << 30) && p.y < (1 << 30);
  };
  const bool narrow = small(a) && small(b) && std::all_of(pocket.begin(), pocket.end(), small);
  return narrow ? chain<std::int64_t>(a, b, pocket) : chain<Wide>(a, b, pocket);
}

template <typename Product>
std::int64_t PocketBound::chain(Point a, Point b, const std::vector<Point>& pocket) {
  const auto turns_left = [](Point p, Point q, Point r) {
    const std::int64_t ux = std::int64_t{q.x} - p.x, uy = std::int64_t{q.y} - p.y;
    const std::int64_t vx = std::int64_t{r.x} - p.x, vy = std::int64_t{r.y} - p.y;
    return Product{ux} * vy > Product{uy} * vx;
  };
  // The pocket is sorted by angle about a (corners of a convex polygon are
  // sorted by angle about any one of them).
  const std::size_t s = pocket.size();
  longest_.assign(s * s, 0);
  std::int32_t best = 0;
  for (std::size_t j = 0; j < s; ++j) {
    const Point pj = pocket[j];
    for (std::size_t h = 0; h < j; ++h) {
      const Point ph = pocket[h];
      if (!turns_left(a, ph, pj)) continue;  // same ray from a
      std::int32_t value = 2;                // a, h, j
      const std::int32_t* const into_h = &longest_[h * s];
      for (std::size_t g = 0; g < h; ++g) {
        if (into_h[g] + 1 > value && turns_left(pocket[g], ph, pj)) value = into_h[g] + 1;
      }
      longest_[j * s + h] = value;
      if (turns_left(ph, pj, b)) best = std::max(best, value);
    }
    // j alone, from a to b.
    if (turns_left(a, pj, b)) best = std::max(best, 1);
  }
  return best;
}

}  // namespace solver
