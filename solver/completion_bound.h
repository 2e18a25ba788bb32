// The exact number of a prefix's candidates that can join it together.
//
// A strictly convex polygon Q that keeps every corner of P (the prefix) and
// adds candidates has, for any direction d, one extreme corner r: all of Q
// lies strictly left of the line through r along d, or on the ray from r
// along d. Walked counterclockwise from r, Q's edges have strictly increasing
// directions in [d, d + 2 pi), and any closed walk from r with that property
// is a strictly convex polygon. So, for a fixed r, the largest such Q is a
// longest path over the edges among the points above r, swept in order of
// direction (as in largest_convex.h). Q's corners come in angular order about
// r, and every corner of P must be one of them: so no edge may jump over the
// angle of a corner of P, and no other point may share a corner's ray.
//
// The root r is pinned by choosing d along the edge (a, b) of P whose pocket
// (the candidates beyond it) is smallest: Q's extreme corner is a, unless it is
// one of that pocket's candidates. Those are tried in turn, the most extreme
// first, each with only the points above it; a root with too few of them to
// beat the best so far ends the loop. One or two corners are the same with a
// pocket made up: for one corner, the candidates beyond the line through it
// along the best of eight directions; for two, the smaller side of their line.
//
// Cost: O(E log E) per root for the E edges allowed among its points (edges
// only within one pocket and its two corners, so far fewer than all pairs);
// scratch space is kept between calls. Verified in the differential tests
// against the plain enumerator, with the search forced to rely on it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "direction_sweep.h"
#include "growing_polygon.h"
#include "hull.h"

namespace solver {

class CompletionBound {
 public:
  // The most of `candidates` (indices into `points`, each accepted by
  // `polygon`, which has at least one corner) that join the corners of
  // `polygon` together in strictly convex position. Exact when below
  // `enough`; otherwise at least `enough`.
  std::int64_t operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                          std::span<const Point> points, std::int64_t enough);

  // Steps the last call took, about (edges sorted and swept), for callers
  // that share out work between stages.
  std::uint64_t work() const { return work_; }

 private:
  struct Placed {
    Point point;
    std::uint32_t pocket;
    bool root;  // below the root corner: one of the other roots
  };

  // One corner: the candidates below it along the best of eight directions
  // are the other roots, each swept on its own.
  std::int64_t one_corner(Point root, std::span<const std::int32_t> candidates, std::span<const Point> points,
                          std::int64_t enough);
  // Two or more corners: one edge order for all roots, swept root by root.
  std::int64_t with_pockets(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                            std::span<const Point> points, std::int64_t enough);
  // Sorts keys_ by direction from the cut, exactly.
  void sort_keys();

  // sweep_ from keys_, in order, with the first edge of each direction flagged.
  void pack_sweep();
  // Appends the key of the edge between two numbered points.
  void add_edge(Vec d, std::uint64_t key_d, std::int32_t from, std::int32_t to);
  // The direction of the edge in a key.
  Vec direction_of(std::uint64_t key) const {
    const auto edge = static_cast<std::uint32_t>(key);
    return coords_[(edge >> kSweepEndBits) & kSweepEndMask] - coords_[edge & kSweepEndMask];
  }

  // A test holds its edges (20 bytes each while sorted) and makes a pass
  // over them for each root; above these it is skipped (no cut).
  static constexpr std::uint64_t kMostEdges = std::uint64_t{1} << 21;
  static constexpr std::uint64_t kMostWork = std::uint64_t{1} << 30;

  std::vector<Point> vertices_;
  std::vector<Vec> directions_;
  std::vector<std::uint64_t> counts_;
  std::vector<std::uint64_t> scratch_;
  std::uint64_t work_ = 0;
  std::vector<Point> coords_;         // the points by number
  std::vector<std::uint64_t> keys_;  // turned direction key << 32 | sweep edge
  std::vector<Placed> placed_;
  std::vector<std::int32_t> number_;
  std::vector<std::int32_t> order_;
  std::vector<std::uint32_t> sweep_;
};

}  // namespace solver
