// The growing polygon: its wedge search, its tests and its undo.
#include "geometry/growing_polygon.h"

#include <algorithm>

namespace solver {
namespace {

// 0 for angles in [0, pi) from ref, 1 for [pi, 2 pi).
int half(Vec ref, Vec v) { return in_half_turn_from(ref, v) ? 0 : 1; }

}  // namespace

// At least two to a block: reserve() divides by block_most_ / 2, which would be zero for one.
GrowingPolygon::GrowingPolygon(std::size_t block_most) : block_most_(block_most < 2 ? 2 : block_most) {}

void GrowingPolygon::reserve(std::size_t corners) {
  placed_.reserve(corners);
  // A split leaves each half at least block_most_ / 2 corners: 5000 corners in blocks of 1024
  // reserve 5000 / 512 + 1 = 10 entries.
  blocks_.reserve(corners / (block_most_ / 2) + 1);
  starts_.reserve(corners / (block_most_ / 2) + 1);
}

// The reference is either the single block itself or flat_, joined on the first call after a
// change; the next add() or remove_last() can invalidate or outdate it.
const std::vector<Point>& GrowingPolygon::corners() const {
  if (blocks_.size() == 1) return blocks_[0];
  if (!flat_current_) {
    flat_.clear();
    for (const std::vector<Point>& block : blocks_) flat_.insert(flat_.end(), block.begin(), block.end());
    flat_current_ = true;
  }
  return flat_;
}

GrowingPolygon::Place GrowingPolygon::next(Place place) const {
  if (place.offset + 1 < blocks_[place.block].size()) return {place.block, place.offset + 1};
  return {place.block + 1 < blocks_.size() ? place.block + 1 : 0, 0};
}

// Also takes the place one past a block's last corner, as upper_bound() and place_of() may return
// it, and gives that last corner.
GrowingPolygon::Place GrowingPolygon::previous(Place place) const {
  if (place.offset > 0) return {place.block, place.offset - 1};
  const std::size_t block = place.block > 0 ? place.block - 1 : blocks_.size() - 1;
  return {block, blocks_[block].size() - 1};
}

// The last block starting at or before index: with starts 0 and 512, index 600 is offset 88 of
// block 1, and index 512 opens block 1 rather than extending block 0.
GrowingPolygon::Place GrowingPolygon::place_of(std::size_t index) const {
  if (index == size_) return {blocks_.size() - 1, blocks_.back().size()};
  const std::size_t block =
      static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
  return {block, index - starts_[block]};
}

void GrowingPolygon::insert(std::size_t index, Point q) {
  flat_current_ = false;
  if (blocks_.empty()) {
    blocks_.emplace_back().reserve(block_most_);
    starts_.push_back(0);
  }
  const Place place = place_of(index);
  std::vector<Point>& block = blocks_[place.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), q);
  ++size_;
  for (std::size_t b = place.block + 1; b < blocks_.size(); ++b) ++starts_[b];
  if (block.size() <= block_most_) return;
  // A full block splits in halves.
  const std::size_t half = block.size() / 2;
  std::vector<Point> upper;
  upper.reserve(block_most_);
  upper.assign(block.begin() + static_cast<std::ptrdiff_t>(half), block.end());
  // With block_most_ 1024, 1025 corners become 512 here and 513 in the new block. The insertion
  // into blocks_ comes after the last use of `block`, since it may move what that refers to.
  block.resize(half);
  const std::size_t start = starts_[place.block] + half;
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block) + 1, std::move(upper));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(place.block) + 1, start);
}

bool GrowingPolygon::angle_less(Vec a, Vec b) const {
  const int ha = half(ref_, a);
  const int hb = half(ref_, b);
  // The cross product orders two directions only when they are less than a half turn apart, so the
  // halves are compared first.
  if (ha != hb) return ha < hb;
  return cross(a, b) > 0;
}

std::pair<std::size_t, GrowingPolygon::Place> GrowingPolygon::upper_bound(Vec q) const {
  // The first block whose first corner's angle exceeds q's; the answer is
  // in the block before it.
  const auto above = std::upper_bound(blocks_.begin(), blocks_.end(), q, [&](Vec v, const std::vector<Point>& block) {
    return angle_less(v, from_center(block[0]));
  });
  if (above == blocks_.begin()) return {0, {0, 0}};
  const auto b = static_cast<std::size_t>(above - blocks_.begin()) - 1;
  const std::size_t offset = upper_bound_in(blocks_[b], q);
  return {starts_[b] + offset, {b, offset}};
}

std::size_t GrowingPolygon::upper_bound_in(const std::vector<Point>& block, Vec q) const {
  // The block's first corner does not exceed q.
  const auto above = std::upper_bound(block.begin() + 1, block.end(), q,
                                      [&](Vec v, Point corner) { return angle_less(v, from_center(corner)); });
  return static_cast<std::size_t>(above - block.begin());
}

bool GrowingPolygon::accepts(Point q) const {
  const std::size_t m = size_;
  if (m == 0) return true;
  if (m == 1) return !(q == blocks_[0][0]);
  // A zero orientation also covers q equal to either corner.
  if (m == 2) return orientation(blocks_[0][0], second(), q) != 0;

  return edge_beyond(q) >= 0;
}

std::size_t GrowingPolygon::first_accepted(const Point* points, std::size_t from, std::size_t to) const {
  std::size_t i = from;
  switch (size_) {
    case 0:
      return from;
    case 1:
      while (i < to && points[i] == blocks_[0][0]) ++i;
      return i;
    case 2:
      while (i < to && orientation(blocks_[0][0], second(), points[i]) == 0) ++i;
      return i;
    default:
      while (i < to && edge_beyond(points[i]) < 0) ++i;
      return i;
  }
}

std::ptrdiff_t GrowingPolygon::edge_beyond(Point q) const {
  const Vec u = from_center(q);
  if (u.x == 0 && u.y == 0) return -1;  // the centroid is strictly inside
  if (blocks_.size() == 1) {
    // One block: the same search with no block to find or cross.
    const std::vector<Point>& corners = blocks_[0];
    const std::size_t m = corners.size();
    // For corners (0, 0), (3, 0), (0, 3) and q = (2, 2), the direction of q falls between corners
    // 1 and 2, so i = 1; all three tests hold and edge 1 is returned.
    const std::size_t i = upper_bound_in(corners, u) - 1;
    const Point a = corners[i == 0 ? m - 1 : i - 1];
    const Point b = corners[i];
    const Point c = corners[i + 1 < m ? i + 1 : i + 1 - m];
    const Point d = corners[i + 2 < m ? i + 2 : i + 2 - m];
    // The tests are strict because a zero means three points on a line: in that triangle (4, 0)
    // fails against edge 0, as corner 1 would end up inside a side.
    const bool joins = orientation(b, c, q) < 0 && orientation(a, b, q) > 0 && orientation(c, d, q) > 0;
    return joins ? static_cast<std::ptrdiff_t>(i) : -1;
  }
  // The first corner has the smallest angle, so the wedge start i exists.
  const auto [above, place] = upper_bound(u);
  const Place i = previous(place);
  const Place c = next(i);
  const Point corner = at(i);
  const Point after = at(c);
  const bool joins = orientation(corner, after, q) < 0 && orientation(at(previous(i)), corner, q) > 0 &&
                     orientation(after, at(next(c)), q) > 0;
  return joins ? static_cast<std::ptrdiff_t>(above - 1) : -1;
}

// Only for points that accepts() allows: the -1 of any other would turn into a huge index.
std::size_t GrowingPolygon::pocket_of(Point q) const {
  if (size_ == 2) return orientation(blocks_[0][0], second(), q) < 0 ? 0 : 1;
  return static_cast<std::size_t>(edge_beyond(q));
}

void GrowingPolygon::add(Point q) {
  const std::size_t m = size_;
  changed_all_ = true;
  if (m < 2) {
    placed_.push_back(m);
    insert(m, q);
    return;
  }
  if (m == 2) {
    const Point a = blocks_[0][0], b = second();
    // The centre and reference direction are fixed here and serve every later corner. Undo runs in
    // reverse order, so these three corners outlast all that depend on them; a new third corner
    // sets both again.
    sum_ = {std::int64_t{a.x} + b.x + q.x, std::int64_t{a.y} + b.y + q.y};
    ref_ = from_center(a);
    // Left of a to b the counterclockwise order is a, b, q; right of it, a, q, b. Either way a
    // stays corner 0, where the angles start.
    const std::size_t index = orientation(a, b, q) > 0 ? 2 : 1;
    placed_.push_back(index);
    insert(index, q);
    return;
  }
  // The index is one past the edge q lies beyond, never 0, so the first corner keeps its place;
  // beyond the last edge, q is appended.
  const std::size_t index = upper_bound(from_center(q)).first;
  placed_.push_back(index);
  insert(index, q);
  // With three corners before, both ends are the third corner, and the
  // wedge is the whole turn.
  changed_all_ = false;
  // Looked up afresh, because the insertion may have split the block. With five corners now and q
  // at index 2, the wedge runs from corner 0 to corner 4.
  const Place place = place_of(index);
  changed_from_corner_ = at(previous(previous(place)));
  changed_to_corner_ = at(next(next(place)));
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

// Needs at least one corner. The recorded index is right again once all later adds are undone,
// even if blocks have split since; the changed wedge is not restored, so still_accepts() needs a
// new add() first.
void GrowingPolygon::remove_last() {
  flat_current_ = false;
  const Place place = place_of(placed_.back());
  placed_.pop_back();
  std::vector<Point>& block = blocks_[place.block];
  block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
  --size_;
  for (std::size_t b = place.block + 1; b < blocks_.size(); ++b) --starts_[b];
  // An emptied block is dropped, since next(), previous() and the block search read corners
  // without checking for empty blocks. The last one stays for the next insert(), which finds place
  // 0 in it.
  if (!block.empty() || blocks_.size() == 1) return;
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block));
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(place.block));
}

}  // namespace solver
