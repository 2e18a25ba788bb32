// The growing polygon: its wedge search, its tests and its undo.
#include "geometry/growing_polygon.h"

namespace solver {
namespace {

// 0 for angles in [0, pi) from ref, 1 for [pi, 2 pi).
int half(Vec ref, Vec v) { return in_half_turn_from(ref, v) ? 0 : 1; }

}  // namespace

void GrowingPolygon::reserve(std::size_t corners) {
  corners_.reserve(corners);
  placed_.reserve(corners);
}

bool GrowingPolygon::angle_less(Vec a, Vec b) const {
  const int ha = half(ref_, a);
  const int hb = half(ref_, b);
  if (ha != hb) return ha < hb;
  return cross(a, b) > 0;
}

std::size_t GrowingPolygon::upper_bound(Vec q) const {
  std::size_t lo = 0;
  std::size_t hi = corners_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (angle_less(q, from_center(corners_[mid]))) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

bool GrowingPolygon::accepts(Point q) const {
  const std::size_t m = corners_.size();
  if (m == 0) return true;
  if (m == 1) return !(q == corners_[0]);
  if (m == 2) return orientation(corners_[0], corners_[1], q) != 0;

  return edge_beyond(q) >= 0;
}

std::size_t GrowingPolygon::first_accepted(const Point* points, std::size_t from, std::size_t to) const {
  std::size_t i = from;
  switch (corners_.size()) {
    case 0:
      return from;
    case 1:
      while (i < to && points[i] == corners_[0]) ++i;
      return i;
    case 2:
      while (i < to && orientation(corners_[0], corners_[1], points[i]) == 0) ++i;
      return i;
    default:
      while (i < to && edge_beyond(points[i]) < 0) ++i;
      return i;
  }
}

std::ptrdiff_t GrowingPolygon::edge_beyond(Point q) const {
  const std::size_t m = corners_.size();
  const Vec u = from_center(q);
  if (u.x == 0 && u.y == 0) return -1;  // the centroid is strictly inside
  // The first corner has the smallest angle, so the wedge start i exists.
  const std::size_t i = upper_bound(u) - 1;
  const Point a = corners_[(i + m - 1) % m];
  const Point b = corners_[i];
  const Point c = corners_[(i + 1) % m];
  const Point d = corners_[(i + 2) % m];
  const bool joins = orientation(b, c, q) < 0 && orientation(a, b, q) > 0 && orientation(c, d, q) > 0;
  return joins ? static_cast<std::ptrdiff_t>(i) : -1;
}

std::size_t GrowingPolygon::pocket_of(Point q) const {
  if (corners_.size() == 2) return orientation(corners_[0], corners_[1], q) < 0 ? 0 : 1;
  return static_cast<std::size_t>(edge_beyond(q));
}

void GrowingPolygon::add(Point q) {
  const std::size_t m = corners_.size();
  changed_all_ = true;
  if (m < 2) {
    placed_.push_back(m);
    corners_.push_back(q);
    return;
  }
  if (m == 2) {
    sum_ = {std::int64_t{corners_[0].x} + corners_[1].x + q.x, std::int64_t{corners_[0].y} + corners_[1].y + q.y};
    ref_ = from_center(corners_[0]);
    const bool ccw = orientation(corners_[0], corners_[1], q) > 0;
    const std::size_t at = ccw ? 2 : 1;
    placed_.push_back(at);
    corners_.insert(corners_.begin() + static_cast<std::ptrdiff_t>(at), q);
    return;
  }
  const std::size_t at = upper_bound(from_center(q));
  placed_.push_back(at);
  corners_.insert(corners_.begin() + static_cast<std::ptrdiff_t>(at), q);
  // With three corners before, both ends are the third corner, and the
  // wedge is the whole turn.
  const std::size_t size = m + 1;
  changed_all_ = false;
  changed_from_corner_ = corners_[(at + size - 2) % size];
  changed_to_corner_ = corners_[(at + 2) % size];
  changed_from_ = from_center(changed_from_corner_);
  changed_to_ = from_center(changed_to_corner_);
}

bool GrowingPolygon::still_accepts(Point p) const {
  if (changed_all_) return accepts(p);
  const Vec v = from_center(p);
  // Within the changed wedge, the full test. No allowed point lies on a ray
  // from the centroid through a corner (the corner would lie inside), so
  // the rays bounding the wedge may fall on either side.
  const bool changed = cross(changed_from_, changed_to_) > 0
                           ? cross(changed_from_, v) > 0 && cross(v, changed_to_) > 0
                           : !(cross(changed_to_, v) > 0 && cross(v, changed_from_) > 0);
  return !changed || accepts(p);
}

void GrowingPolygon::remove_last() {
  corners_.erase(corners_.begin() + static_cast<std::ptrdiff_t>(placed_.back()));
  placed_.pop_back();
}

}  // namespace solver
