#include "completion_bound.h"

#include <algorithm>
#include <array>
#include <limits>

namespace solver {
namespace {

inline Wide dot(Vec u, Vec v) { return Wide{u.x} * v.x + Wide{u.y} * v.y; }

// Strictly above `from` in the frame of d: left of the line along d through
// it, or on the ray from it along d.
inline bool above(Vec d, Point from, Point q) {
  const Vec v = q - from;
  const Wide c = cross(d, v);
  return c > 0 || (c == 0 && dot(d, v) > 0);
}

// Frame order: the most extreme against d's left side first.
inline bool lower_in_frame(Vec d, Point origin, Point p, Point q) {
  const Wide cp = cross(d, p - origin), cq = cross(d, q - origin);
  if (cp != cq) return cp < cq;
  return dot(d, p - origin) < dot(d, q - origin);
}

}  // namespace

std::int64_t CompletionBound::operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                         std::span<const Point> points, std::int64_t enough) {
  const std::vector<Point>& corners = polygon.corners();
  const std::size_t m = corners.size();
  if (candidates.empty()) return 0;
  above_.clear();
  below_.clear();
  Point root;
  Point next;  // the corner after root, for two or more corners
  Vec d;
  if (m == 1) {
    root = corners[0];
    // Of eight directions, the one with the fewest candidates below the root.
    static constexpr std::array<Vec, 8> kDirections = {
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const Vec direction : kDirections) {
      std::size_t below = 0;
      for (const std::int32_t c : candidates) below += above(direction, root, points[static_cast<std::size_t>(c)]) ? 0 : 1;
      if (below < fewest) {
        fewest = below;
        d = direction;
      }
    }
    for (const std::int32_t c : candidates) {
      const Point q = points[static_cast<std::size_t>(c)];
      (above(d, root, q) ? above_ : below_).push_back(q);
    }
  } else {
    // The edge with the fewest candidates beyond it.
    const auto pocket_of = [&](Point q) -> std::size_t {
      if (m == 2) return orientation(corners[0], corners[1], q) < 0 ? 0 : 1;
      return static_cast<std::size_t>(polygon.edge_beyond(q));
    };
    std::vector<std::int32_t>& counts = segment_;
    counts.assign(m, 0);
    for (const std::int32_t c : candidates) ++counts[pocket_of(points[static_cast<std::size_t>(c)])];
    const auto e = static_cast<std::size_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
    root = corners[e];
    next = corners[(e + 1) % m];
    d = next - root;
    for (const std::int32_t c : candidates) {
      const Point q = points[static_cast<std::size_t>(c)];
      (pocket_of(q) == e ? below_ : above_).push_back(q);
    }
  }

  // Root: the corner itself, with everything below it left out.
  corners_.clear();
  for (const Point c : corners) {
    if (!(c == root)) corners_.push_back(c);
  }
  const auto m_wide = static_cast<std::int64_t>(m);
  std::int64_t best = std::max<std::int64_t>(0, longest_walk(root, d, corners_, above_) - m_wide);
  if (best >= enough || below_.empty()) return best;

  // Root: each candidate below, most extreme first, with the points above it.
  std::sort(below_.begin(), below_.end(), [&](Point p, Point q) { return lower_in_frame(d, root, p, q); });
  corners_.assign(corners.begin(), corners.end());
  for (std::size_t i = 0; i < below_.size(); ++i) {
    const auto available = static_cast<std::int64_t>(above_.size() + below_.size() - i);
    if (available <= best) break;  // fewer points above every later root
    const Point c = below_[i];
    extra_.assign(above_.begin(), above_.end());
    for (std::size_t j = i + 1; j < below_.size(); ++j) {
      const Point q = below_[j];
      if (!above(d, c, q)) continue;
      // With two or more corners, q must also stay outside root, c, next.
      if (m >= 2 && orientation(root, c, q) >= 0 && orientation(c, next, q) >= 0) continue;
      extra_.push_back(q);
    }
    if (static_cast<std::int64_t>(extra_.size()) + 1 <= best) continue;
    best = std::max(best, longest_walk(c, d, corners_, extra_) - m_wide);
    if (best >= enough) return best;
  }
  return best;
}

std::int64_t CompletionBound::longest_walk(Point r, Vec d, std::span<const Point> corners,
                                           std::span<const Point> extra) {
  items_.clear();
  for (const Point p : corners) items_.push_back({p, p - r, true});
  for (const Point p : extra) items_.push_back({p, p - r, false});
  // By angle about r (all lie in the half-open half plane from d), nearer
  // first on one ray.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    const Wide c = cross(a.from_root, b.from_root);
    if (c != 0) return c > 0;
    return squared_length(a.from_root) < squared_length(b.from_root);
  });
  // On a corner's ray nothing else can be a corner too.
  std::size_t kept = 0;
  for (std::size_t start = 0; start < items_.size();) {
    std::size_t end = start + 1;
    while (end < items_.size() && cross(items_[start].from_root, items_[end].from_root) == 0) ++end;
    const auto corner = std::find_if(items_.begin() + static_cast<std::ptrdiff_t>(start),
                                     items_.begin() + static_cast<std::ptrdiff_t>(end),
                                     [](const Item& item) { return item.corner; });
    if (corner != items_.begin() + static_cast<std::ptrdiff_t>(end)) {
      items_[kept++] = *corner;
    } else {
      for (std::size_t i = start; i < end; ++i) items_[kept++] = items_[i];
    }
    start = end;
  }
  items_.resize(kept);
  const auto root = static_cast<std::int32_t>(kept);
  const auto at = [&](std::int32_t i) { return i == root ? r : items_[static_cast<std::size_t>(i)].point; };

  // Edges run within one segment of the angular order: from the corner (or
  // root) that opens it, through its other points, to the corner (or root)
  // that closes it.
  edges_.clear();
  const auto add_edges = [&]() {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      for (std::size_t j = i + 1; j < members_.size(); ++j) {
        const std::int32_t from = members_[i], to = members_[j];
        if (from == root && to == root) continue;
        if (from != root && to != root &&
            cross(items_[static_cast<std::size_t>(from)].from_root, items_[static_cast<std::size_t>(to)].from_root) ==
                0) {
          continue;  // one ray from r: never both corners
        }
        const Vec v = at(to) - at(from);
        const Wide c = cross(d, v);
        edges_.push_back({v, from, to, !(c > 0 || (c == 0 && dot(d, v) > 0))});
      }
    }
  };
  members_.assign(1, root);
  for (std::int32_t i = 0; i < root; ++i) {
    members_.push_back(i);
    if (items_[static_cast<std::size_t>(i)].corner) {
      add_edges();
      members_.assign(1, i);
    }
  }
  members_.push_back(root);
  add_edges();

  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) {
    if (a.second_half != b.second_half) return b.second_half;
    return cross(a.direction, b.direction) > 0;
  });
  constexpr std::int32_t kUnreached = -1;
  longest_.assign(static_cast<std::size_t>(root) + 1, kUnreached);
  longest_[static_cast<std::size_t>(root)] = 0;
  // Edges of one direction are relaxed together, so that no walk takes two
  // in a row (that would put a point on an edge).
  for (std::size_t i = 0; i < edges_.size();) {
    pending_.clear();
    std::size_t j = i;
    for (; j < edges_.size() && edges_[j].second_half == edges_[i].second_half &&
           cross(edges_[i].direction, edges_[j].direction) == 0;
         ++j) {
      const std::int32_t from_value = longest_[static_cast<std::size_t>(edges_[j].from)];
      if (from_value != kUnreached) pending_.emplace_back(edges_[j].to, from_value + 1);
    }
    for (const auto& [to, value] : pending_) {
      std::int32_t& slot = longest_[static_cast<std::size_t>(to)];
      slot = std::max(slot, value);
    }
    i = j;
  }
  return std::max(0, longest_[static_cast<std::size_t>(root)]);
}

}  // namespace solver
