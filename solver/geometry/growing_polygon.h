// A strictly convex polygon that grows one corner at a time and shrinks in the
// reverse order: the state of the subset search.
//
// Once it has three corners, their centroid c lies strictly inside every later
// polygon (adding corners only enlarges the hull), so the corners, kept sorted
// by angle about c starting from the first corner, are in counterclockwise order.
// A new point q finds its wedge by binary search; q keeps the set in strictly
// convex position exactly when q is strictly beyond the edge of that wedge and
// strictly inside the lines of the two neighbouring edges (the edges q sees
// form one contiguous chain, so these three tests decide it).
//
// The corners are kept in blocks of at most block_most, in order, so that
// adding a corner among tens of thousands moves a block's worth of them,
// not all.
//
// Cost: accepts() is O(log m) for m corners, still_accepts() O(1) outside
// the wedge the latest add changed; add() and remove_last() move at most
// block_most corners and m / block_most block starts; corners() is free
// for one block and copies them for more. Verified against brute force in
// the differential tests, and blocks of two against one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/point.h"

namespace solver {

class GrowingPolygon {
 public:
  // Up to 1024 corners in a block: a move of 8 KB at most, and no copy in
  // corners() for polygons of up to that many.
  static constexpr std::size_t kBlockMost = 1024;

  explicit GrowingPolygon(std::size_t block_most = kBlockMost);

  void reserve(std::size_t corners);

  std::size_t size() const { return size_; }

  // True when the corners and q together are in strictly convex position:
  // q distinct from them for one or two corners, not on their line for two.
  bool accepts(Point q) const;

  // The first of points[from, to) that accepts() allows, or `to`: one loop
  // per number of corners, so that the scan's inner loop tests nothing else.
  std::size_t first_accepted(const Point* points, std::size_t from, std::size_t to) const;

  // With three or more corners: the index i of the edge from corner i to
  // corner i + 1 (mod size) that q lies beyond, if accepts(q); otherwise -1.
  // Every point that may join lies beyond exactly one edge.
  std::ptrdiff_t edge_beyond(Point q) const;

  // With two or more corners, the pocket of q, which accepts() allows: the
  // edge it lies beyond, and for two corners the side of their line (0 on
  // the right of corner 0 to corner 1, the pocket of that edge; 1 on the
  // left).
  std::size_t pocket_of(Point q) const;

  // The corners, counterclockwise.
  const std::vector<Point>& corners() const;

  // Adds q, which accepts(q) must have allowed.
  void add(Point q);

  // Right after add(q): whether p, which accepts() allowed before it, still
  // is allowed. The add changed only the edge q went beyond and its two
  // neighbours, whose wedges about the centroid lie between the corners two
  // before q and two after it; outside them, p stays allowed with no test.
  bool still_accepts(Point p) const;

  // With three or more corners: the order of points by angle about the
  // centroid, from the first corner's direction, that still_accepts() works
  // in. A caller that keeps points sorted by it finds the ones whose test
  // the latest add() may have changed between changed_wedge()'s two
  // corners, counterclockwise (the whole turn where they are one corner).
  bool angle_before(Point a, Point b) const { return angle_less(from_center(a), from_center(b)); }
  bool changed_everywhere() const { return changed_all_; }
  // Whether p is the centroid, which has no angle (and never joins).
  bool at_centroid(Point p) const {
    const Vec v = from_center(p);
    return v.x == 0 && v.y == 0;
  }
  std::pair<Point, Point> changed_wedge() const { return {changed_from_corner_, changed_to_corner_}; }

  // Undoes the latest add().
  void remove_last();

 private:
  // q relative to the centroid, scaled by 3 to stay integral.
  Vec from_center(Point q) const { return {3 * std::int64_t{q.x} - sum_.x, 3 * std::int64_t{q.y} - sum_.y}; }

  // A corner's block and its place in it.
  struct Place {
    std::size_t block;
    std::size_t offset;
  };

  // Angle order about the centroid, starting from the first corner's direction.
  bool angle_less(Vec a, Vec b) const;

  // The first corner whose angle exceeds q's (the end where none does): its
  // index and place.
  std::pair<std::size_t, Place> upper_bound(Vec q) const;
  // Within a block whose first corner does not exceed q's angle: the
  // offset of the first that does, or the block's size.
  std::size_t upper_bound_in(const std::vector<Point>& block, Vec q) const;

  Point at(Place place) const { return blocks_[place.block][place.offset]; }
  // The second corner (a block may hold just one).
  Point second() const { return at(next({0, 0})); }
  Place next(Place place) const;
  Place previous(Place place) const;
  // The place of corner `index`, or one past the last corner's.
  Place place_of(std::size_t index) const;
  void insert(std::size_t index, Point q);

  std::size_t block_most_;
  std::size_t size_ = 0;
  std::vector<std::vector<Point>> blocks_;  // counterclockwise from the first corner; none empty
  std::vector<std::size_t> starts_;         // the index of each block's first corner
  mutable std::vector<Point> flat_;         // corners() of more than one block
  mutable bool flat_current_ = false;
  std::vector<std::size_t> placed_;  // where each added corner went, for undo
  Vec sum_;                          // 3 * centroid of the first three corners
  Vec ref_;                          // direction of the first corner from the centroid
  // The wedge the latest add() changed, from the centroid: from changed_from_
  // counterclockwise to changed_to_; everywhere where it had fewer than
  // three corners before.
  Vec changed_from_;
  Vec changed_to_;
  Point changed_from_corner_;
  Point changed_to_corner_;
  bool changed_all_ = true;
};

}  // namespace solver
