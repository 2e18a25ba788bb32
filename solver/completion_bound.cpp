#include "completion_bound.h"

#include <algorithm>
#include <array>
#include <limits>

#include "direction_sweep.h"
#include "edge_order.h"

namespace solver {
namespace {

inline Wide dot(Vec u, Vec v) { return Wide{u.x} * v.x + Wide{u.y} * v.y; }

// Direction v in [d, d + pi).
inline bool in_first_half(Vec d, Vec v) {
  const Wide c = cross(d, v);
  return c > 0 || (c == 0 && dot(d, v) > 0);
}

// Strictly above `from` in the frame of d: left of the line along d through
// it, or on the ray from it along d.
inline bool above(Vec d, Point from, Point q) { return in_first_half(d, q - from); }

constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << 31) - 1;

// Frame order: the most extreme against d's left side first.
inline bool lower_in_frame(Vec d, Point origin, Point p, Point q) {
  const Wide cp = cross(d, p - origin), cq = cross(d, q - origin);
  if (cp != cq) return cp < cq;
  return dot(d, p - origin) < dot(d, q - origin);
}

}  // namespace

std::int64_t CompletionBound::operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                         std::span<const Point> points, std::int64_t enough) {
  if (candidates.empty()) return 0;
  if (polygon.size() == 1) return one_corner(polygon.corners()[0], candidates, points, enough);
  if (polygon.size() + candidates.size() > kMaxSweepPoints) return enough;  // too large to decide: no cut
  return with_pockets(polygon, candidates, points, enough);
}

std::int64_t CompletionBound::with_pockets(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                           std::span<const Point> points, std::int64_t enough) {
  const std::vector<Point>& corners = polygon.corners();
  const std::size_t m = corners.size();
  // Two corners: one pocket on each side of their line.
  const auto pocket_of = [&](Point q) -> std::uint32_t {
    if (m == 2) return orientation(corners[0], corners[1], q) < 0 ? 0 : 1;
    return static_cast<std::uint32_t>(polygon.edge_beyond(q));
  };
  placed_.clear();
  std::vector<std::int32_t>& counts = segment_;
  counts.assign(m, 0);
  for (const std::int32_t c : candidates) {
    const Point q = points[static_cast<std::size_t>(c)];
    const std::uint32_t pocket = pocket_of(q);
    ++counts[pocket];
    placed_.push_back({q, pocket});
  }
  // The cut runs along the edge with the fewest candidates beyond it: its
  // first corner is extreme but for those, which are the other roots.
  const auto e = static_cast<std::uint32_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
  const Point root = corners[e];
  const Vec d = corners[(e + 1) % m] - root;
  const auto roots = static_cast<std::size_t>(counts[e]);

  // Within a pocket, the new corners of a polygon come in angular order about
  // the pocket's first corner: sort by pocket, then so.
  std::sort(placed_.begin(), placed_.end(), [&](const Placed& a, const Placed& b) {
    if (a.pocket != b.pocket) return a.pocket < b.pocket;
    const Point from = corners[a.pocket];
    const Wide c = cross(a.point - from, b.point - from);
    if (c != 0) return c > 0;
    return squared_length(a.point - from) < squared_length(b.point - from);
  });
  // Numbers: the roots first, most extreme first (each then extreme among
  // the points not yet taken as roots), then corner e, the rest after.
  const std::size_t total = m + placed_.size();
  number_.resize(total);  // number_[i]: candidate i of placed_, then corner i - placed_.size()
  {
    order_.clear();
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      if (placed_[i].pocket == e) order_.push_back(static_cast<std::int32_t>(i));
    }
    std::sort(order_.begin(), order_.end(), [&](std::int32_t a, std::int32_t b) {
      return lower_in_frame(d, root, placed_[static_cast<std::size_t>(a)].point,
                            placed_[static_cast<std::size_t>(b)].point);
    });
    std::int32_t next_number = 0;
    for (const std::int32_t i : order_) number_[static_cast<std::size_t>(i)] = next_number++;
    number_[placed_.size() + e] = next_number++;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      if (placed_[i].pocket != e) number_[i] = next_number++;
    }
    for (std::size_t j = 0; j < m; ++j) {
      if (j != e) number_[placed_.size() + j] = next_number++;
    }
  }
  const auto corner_number = [&](std::size_t j) { return number_[placed_.size() + j]; };

  // Edges run within one pocket, forward in its order: from its first
  // corner through its candidates to its second corner.
  edges_.clear();
  keys_.clear();
  const std::uint64_t key_d = direction_key(d.x, d.y);
  const auto add_edge = [&](Point from_point, Point to_point, std::int32_t from, std::int32_t to) {
    const Vec v = to_point - from_point;
    // Order from d: the key turned to start at d's; a key equal to d's
    // is exactly at or after d, or else just before it, a turn later.
    std::uint64_t turned = (direction_key(v.x, v.y) - key_d) & kKeyMask;
    if (turned == 0 && !in_first_half(d, v)) turned = kKeyMask + 1;
    keys_.push_back(turned << 32 | edges_.size());
    edges_.push_back({v, from, to});
  };
  for (std::size_t begin = 0, j = 0; j < m; ++j) {
    std::size_t end = begin;
    while (end < placed_.size() && placed_[end].pocket == j) ++end;
    const Point first = corners[j], last = corners[(j + 1) % m];
    add_edge(first, last, corner_number(j), corner_number((j + 1) % m));
    for (std::size_t a = begin; a < end; ++a) {
      const Point pa = placed_[a].point;
      const std::int32_t na = number_[a];
      add_edge(first, pa, corner_number(j), na);
      add_edge(pa, last, na, corner_number((j + 1) % m));
      for (std::size_t b = a + 1; b < end; ++b) {
        const Point pb = placed_[b].point;
        if (cross(pa - first, pb - first) == 0) continue;  // one ray from the corner: never both corners
        add_edge(pa, pb, na, number_[b]);
      }
    }
    begin = end;
  }

  sort_keys();
  sweep_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const Edge& edge = edges_[static_cast<std::uint32_t>(keys_[i])];
    const bool starts = i == 0 || keys_[i] >> 32 != keys_[i - 1] >> 32 ||
                        cross(edges_[static_cast<std::uint32_t>(keys_[i - 1])].direction, edge.direction) != 0;
    sweep_.push_back(sweep_edge(static_cast<std::uint32_t>(edge.from), static_cast<std::uint32_t>(edge.to), starts));
  }
  const auto m_wide = static_cast<std::int32_t>(m);
  // Enough corners in all: the prefix's and `enough` more.
  const std::int64_t stop = std::min<std::int64_t>(enough + m_wide, static_cast<std::int64_t>(total));
  const std::int32_t largest = sweep_roots(sweep_, static_cast<std::int32_t>(total), static_cast<std::int32_t>(roots) + 1,
                                           m_wide, static_cast<std::int32_t>(stop));
  return largest - m_wide;
}

void CompletionBound::sort_keys() {
  // By key, then exactly within runs of equal keys (directions within a
  // hair of each other, all on one side of any half turn).
  std::sort(keys_.begin(), keys_.end());
  const auto direction_of = [&](std::uint64_t key) { return edges_[static_cast<std::uint32_t>(key)].direction; };
  for (std::size_t i = 0; i < keys_.size();) {
    std::size_t j = i + 1;
    while (j < keys_.size() && keys_[j] >> 32 == keys_[i] >> 32) ++j;
    if (j - i > 1) {
      std::sort(keys_.begin() + static_cast<std::ptrdiff_t>(i), keys_.begin() + static_cast<std::ptrdiff_t>(j),
                [&](std::uint64_t a, std::uint64_t b) { return cross(direction_of(a), direction_of(b)) > 0; });
    }
    i = j;
  }
}

std::int64_t CompletionBound::one_corner(Point root, std::span<const std::int32_t> candidates,
                                         std::span<const Point> points, std::int64_t enough) {
  above_.clear();
  below_.clear();
  Vec d;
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
  // Root: the corner itself, with everything below it left out.
  corners_.clear();
  std::int64_t best = std::max<std::int64_t>(0, longest_walk(root, d, corners_, above_) - 1);
  if (best >= enough || below_.empty()) return best;

  // Root: each candidate below, most extreme first, with the points above it.
  std::sort(below_.begin(), below_.end(), [&](Point p, Point q) { return lower_in_frame(d, root, p, q); });
  corners_.assign(1, root);
  for (std::size_t i = 0; i < below_.size(); ++i) {
    const auto available = static_cast<std::int64_t>(above_.size() + below_.size() - i);
    if (available <= best) break;  // fewer points above every later root
    const Point c = below_[i];
    extra_.assign(above_.begin(), above_.end());
    for (std::size_t j = i + 1; j < below_.size(); ++j) {
      if (above(d, c, below_[j])) extra_.push_back(below_[j]);
    }
    best = std::max(best, longest_walk(c, d, corners_, extra_) - 1);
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
  keys_.clear();
  const std::uint64_t key_d = direction_key(d.x, d.y);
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
        // Order from d: the key turned to start at d's; a key equal to d's
        // is exactly at or after d, or else just before it, a turn later.
        std::uint64_t turned = (direction_key(v.x, v.y) - key_d) & kKeyMask;
        if (turned == 0 && !in_first_half(d, v)) turned = kKeyMask + 1;
        keys_.push_back(turned << 32 | edges_.size());
        edges_.push_back({v, from, to});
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

  sort_keys();
  const auto direction_of = [&](std::uint64_t key) { return edges_[static_cast<std::uint32_t>(key)].direction; };
  constexpr std::int32_t kUnreached = -1;
  longest_.assign(static_cast<std::size_t>(root) + 1, kUnreached);
  longest_[static_cast<std::size_t>(root)] = 0;
  // Edges of one direction are relaxed together, so that no walk takes two
  // in a row (that would put a point on an edge).
  for (std::size_t i = 0; i < keys_.size();) {
    pending_.clear();
    const Vec first = direction_of(keys_[i]);
    std::size_t j = i;
    for (; j < keys_.size() && (j == i || (keys_[j] >> 32 == keys_[i] >> 32 && cross(first, direction_of(keys_[j])) == 0));
         ++j) {
      const Edge& edge = edges_[static_cast<std::uint32_t>(keys_[j])];
      const std::int32_t from_value = longest_[static_cast<std::size_t>(edge.from)];
      if (from_value != kUnreached) pending_.emplace_back(edge.to, from_value + 1);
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
