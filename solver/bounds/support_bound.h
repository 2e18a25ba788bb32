// An upper bound on how many of a prefix's candidates can join it together,
// from the lines that support the prefix's corners.
//
// In a strictly convex polygon Q that keeps every corner c_j of P (the
// prefix), each c_j has a line through it with the rest of Q strictly on
// its left, along a direction t_j strictly between the directions of P's
// edges into and out of c_j. A candidate in the pocket of edge (c_j,
// c_{j+1}) is then strictly left of the lines at both ends of its edge.
// Within that range of t_j, a candidate s of the pocket after c_j is left of
// the line exactly when t_j is below the direction from c_j to s, and one of
// the pocket before c_j exactly when t_j is above the direction from s to
// c_j. So the bound is the largest, over all choices of t, of the sum over
// the pockets of the candidates on the left of both lines: a longest path
// around the corners, each t_j taking one of the gaps between the
// directions at c_j, each pocket adding its count. The cycle is cut at one
// corner whose t is split into a few ranges, each forced on both ends of the
// path; a range of one gap is exact, and wider ones only loosen the bound.
//
// It counts points, less one for each of a set of disjoint triples in a row
// about a pocket's corner that do not turn left (no chain holds one whole),
// not chains: so it is weaker than the pocket bound where a pocket's own
// shape limits it, and stronger where the prefix has corners deep inside
// its candidates (a pocket's candidates on both sides of a corner's line
// cannot all join); it costs O(s log s) for s
// candidates, where exact chains cost more. Verified against the exact
// completion bound on random prefixes, and in the differential tests.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "geometry/growing_polygon.h"
#include "geometry/point.h"

namespace solver {

class SupportBound {
 public:
  // No refinement: the bound of the first ranges.
  static constexpr std::int64_t kNoTarget = std::numeric_limits<std::int64_t>::max();

  // At first `cut_ranges` ranges of t where the cycle is cut: the runs of
  // the path it costs. Then up to `refine_paths` runs more, where a target
  // is given: the range with the largest bound, while that reaches the
  // target and spans more than one gap, is halved. So a range that only its
  // width kept above the target is cut as one gap at a time would cut it,
  // and a prefix that completes costs some two runs a halving.
  explicit SupportBound(std::size_t cut_ranges, std::size_t refine_paths = 0)
      : cut_ranges_(cut_ranges), refine_paths_(refine_paths) {}

  // `candidates` index `points`; each must be accepted by `polygon`, which
  // has at least two corners (two: a pocket on each side of their line).
  // The bound is refined while it reaches `enough`.
  std::int64_t operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                          std::span<const Point> points, std::int64_t enough = kNoTarget);

  // After a call: a strictly convex polygon behind the bound
  // (support_witness.cpp), the corners and, per pocket, a convex chain
  // through the candidates that the bound's lines keep there. `joined` gets
  // the candidates on it (entries of the call's `candidates`), and their
  // count is returned. O(s log s).
  std::int64_t witness(std::span<const std::int32_t> candidates, std::vector<std::int32_t>& joined);

 private:
  struct Threshold {
    Vec direction;     // within the range of t at the corner
    std::int32_t who;  // the candidate's place in placed_
    bool after;        // in the pocket after the corner (kept below it)
  };
  // Sorts the thresholds of corner j and ranks them; returns the gaps' count.
  std::int32_t rank_corner(std::size_t j);
  // The path around the corners from corner `first`, with t there in gaps
  // [low, high) at both ends, with or without the lost triples' terms;
  // layers_ keeps its values corner by corner.
  std::int64_t path(std::size_t first, std::int32_t low, std::int32_t high, bool lost_triples);
  // A convex chain (a Graham scan) through the candidates at `kept`
  // (places in placed_) beyond the edge from a to b, appended to chain_
  // without a and b.
  void append_hull(Point a, Point b, std::vector<std::int32_t>& kept);

  std::size_t cut_ranges_;
  std::size_t refine_paths_;
  struct Range {
    std::int32_t low;
    std::int32_t high;
    std::int64_t most;
  };
  std::vector<Range> ranges_;
  std::vector<std::int32_t> rank_before_;           // rank at the pocket's first corner
  std::vector<std::int32_t> rank_after_;            // rank at its second corner
  std::vector<std::int32_t> gaps_;                  // by corner
  std::vector<std::vector<std::int32_t>> members_;  // by pocket
  std::vector<Threshold> thresholds_;
  std::vector<Point> corners_;
  std::vector<Point> placed_;
  std::vector<std::int32_t> tree_;
  std::vector<std::int32_t> added_;
  std::vector<std::int32_t> best_;
  // What pocket j adds to the path where its lines keep ranks `before` and
  // `after`: a candidate (+1), or a triple of them that no chain holds
  // whole (-1); by `after`.
  struct Term {
    std::int32_t before;
    std::int32_t after;
    std::int32_t weight;
  };
  // terms_[j] for pocket j.
  void make_terms(std::size_t j);
  std::vector<std::vector<Term>> terms_;
  std::vector<std::int32_t> by_angle_;
  std::vector<std::int32_t> layers_;  // best_ at each corner of the path, in turn
  std::vector<std::size_t> layer_begin_;
  std::size_t first_ = 0;  // the last call's cut, and its best range there
  std::int32_t best_low_ = 0;
  std::int32_t best_high_ = 0;
  std::vector<std::uint8_t> keep_;
  std::vector<std::int32_t> count_from_;
  std::vector<std::int32_t> kept_;
  std::vector<std::int32_t> chain_;  // the witness: places in placed_, or -1 - j for corner j
  std::vector<std::int32_t> hull_;
};

}  // namespace solver
