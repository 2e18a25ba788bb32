// The exact number of a prefix's candidates that can join it together.
//
// A strictly convex polygon Q that keeps every corner of P (the prefix) and
// adds candidates has, for any direction d, one extreme corner r: all of Q
// lies strictly left of the line through r along d, or on the ray from r
// along d. Walked counterclockwise from r, Q's edges have strictly increasing
// directions in [d, d + 2 pi), and any closed walk from r with that property
// is a strictly convex polygon; so the largest Q with root r is a longest
// path over the edges among the points above r, swept in order of direction
// (direction_sweep.h).
//
// Every new corner of Q lies in the pocket of one edge of P (beyond it and
// inside its neighbours' lines), and within a pocket the new corners come in
// angular order about the edge's first corner, and about its second. So only
// edges within one pocket and its two corners, forward in both orders, are
// allowed (both corners strictly left of each; a third of the pairs forward
// in the first order on uniform points), and a walk that closes must pass
// every corner of P. These edges are the same whatever
// the root: they are sorted once (by a monotone direction key, radix sort,
// exactly within equal keys) and swept root by root. Parallel edges are put
// in order by their points' places lower-left first, which is monotone along
// every line; where the points have edges enough to pay for ranking them,
// edges made from each point in turn in that order are most of the way
// there. The root is a corner a
// of P, with d chosen so that a is extreme among P's corners and the fewest
// candidates lie below it (extreme_frame.h); each candidate below a is a
// root too, the most extreme first. One corner has no pockets: its walks run
// over all edges in two layers (before the corner, through it), after a
// cheap bound (the largest polygons through it on either side of the line
// along d, each with the corner extreme).
//
// With a table of the largest polygon by lowest corner over a superset of
// the points (set_lowest_corners), a polygon of c corners whose lowest
// corner has an entry below c cannot exist: the frame is then the x axis
// from the lowest corner of P, only the roots whose entries leave room are
// swept, points below the lowest such root drop out, and where no entry
// leaves room the test ends at once, in O(r log n).
//
// Cost: O(E) to sort the E edges allowed and O(E) per root, so O(E (r + 1))
// for r candidates below the root corner, with scratch space kept between
// calls; tests above a given number of edges or steps are skipped (reported
// as "enough", so they never cut). Memory: 4 bytes an edge for the sweep,
// and 16 for the keys being sorted, which a large order holds only a slice
// of at a time: it is made a range of keys at a time, each range sorted
// and packed before the next, after a pass that counts each range's keys.
//
// The same edges, swept forward and then back for every root at once (the
// sweep_through kernel), give the largest polygon through each candidate:
// joiners() keeps those on a completion, ranking a prefix's candidates in
// one sweep where the tests would take one each. Before that, one pass for
// the longest walk from any root to any root (longest_root_walk) bounds
// every polygon: where it is short, none is a completion and the sweep is
// not needed. A ranking of many edges deals them into buckets of nearly
// equal directions first (two passes over the keys, 4 bytes an edge, no
// sort), and walks the buckets, each bucket's edges in any order: a bound
// as good within a point or two, and most rankings there are of prefixes
// that it shows dead. Only where it leaves room is each bucket sorted, in
// cache (bucketed_order.cpp).
//
// Verified against a plain count over every subset of the candidates (with
// each candidate in turn, for joiners()), with and without the table, and
// in the differential tests of the search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "bounds/direction_sweep.h"
#include "geometry/growing_polygon.h"
#include "geometry/point.h"
#include "kernels/default_init_allocator.h"
#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"
#include "order/radix_sort.h"

namespace solver {

class CompletionBound {
 public:
  // What tests and rankings may hold and take: a test of more than
  // `most_edges` pairs in order about a pocket's first corner (EdgeLimit),
  // or more than `most_work` steps, is skipped (no cut);
  // so is a one-corner test, whose edges are sorted all at once, of more
  // than `one_corner_most_edges`, and joiners() of more than
  // `most_joiner_edges` edges or whose sweep would log more than
  // `joiner_log` allows. A test's edge order of more than `test_slice_edges`
  // edges is sorted a slice of about that many at a time, and a ranking's
  // of more than `slice_edges`, but a ranking's of more than
  // `bucket_from_edges` comes in buckets. The sort's keys and scratch are kept
  // between calls, but a ranking gives them back before its sweep where
  // they and its edges take more room than `keep_sort_most_edges` edges
  // with a slice's keys.
  struct Limits {
    std::uint64_t most_edges;
    std::uint64_t most_work;
    std::uint64_t one_corner_most_edges;
    std::uint64_t most_joiner_edges;
    ThroughLog joiner_log;
    std::uint64_t slice_edges;
    std::uint64_t test_slice_edges;
    std::uint64_t keep_sort_most_edges;
    std::uint64_t bucket_from_edges;
  };
  explicit CompletionBound(const Limits& limits)
      : most_edges_(limits.most_edges),
        most_work_(limits.most_work),
        one_corner_most_edges_(limits.one_corner_most_edges),
        most_joiner_edges_(limits.most_joiner_edges),
        joiner_log_(limits.joiner_log),
        slice_edges_(limits.slice_edges),
        test_slice_edges_(limits.test_slice_edges),
        keep_sort_most_edges_(limits.keep_sort_most_edges),
        bucket_from_edges_(limits.bucket_from_edges) {}

  // The most of `candidates` (indices into `points`, each accepted by
  // `polygon`, which has at least one corner) that join the corners of
  // `polygon` together in strictly convex position: exactly, when `enough`
  // exceeds the number of candidates. Otherwise below `enough` exactly when
  // the most is (and then never below it), at least `enough` when not.
  std::int64_t operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                          std::span<const Point> points, std::int64_t enough);

  // The candidates (ascending) that lie on some strictly convex polygon of
  // the corners of `polygon` (at least two) and at least `enough`
  // candidates: the first of them, where there is one, is the next point of
  // the first completion in index order (any polygon through an earlier
  // candidate would give an earlier one), and a candidate not among them is
  // on no completion of `enough`. Its work() counts six passes over the
  // edges for each sixteen roots; false where that is more than a test may
  // take and more than `most_steps`, or where it holds too many edges or
  // events. Where only the steps are too many, a check of one pass for each
  // sixteen roots, if those are not, still shows a prefix that no polygon
  // completes (true, none joined; its work() counting those passes), and
  // the prefix is ranked all the same where the roots and edges the check
  // leaves take few enough steps (else false, steps_wanted() theirs).
  bool joiners(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates, std::span<const Point> points,
               std::int64_t enough, std::vector<std::int32_t>& joined, std::uint64_t most_steps = 0);

  // Steps the last call took, about (edges sorted and swept), for callers
  // that share out work between stages.
  std::uint64_t work() const { return work_; }
  // Where the last call was skipped only for its steps, those it would
  // have taken; zero otherwise.
  std::uint64_t steps_wanted() const { return steps_wanted_; }

  // Tests of more steps or more edges than these are skipped from now on.
  void set_test_limits(std::uint64_t most_work, std::uint64_t most_edges) {
    most_work_ = most_work;
    most_edges_ = most_edges;
  }

  // The largest polygon with each point as its lowest corner, among a set
  // that holds every point the tests will see (largest_by_lowest_corner):
  // one-corner tests then sweep only the roots that leave room for enough
  // corners, and cut at once where none does.
  void set_lowest_corners(std::span<const Point> points, std::span<const std::int32_t> largest);

 private:
  struct LowestCorner {
    Point point;
    std::int32_t largest;
  };
  // The table's entry for p, or the largest int where p is not in it.
  std::int32_t largest_with_lowest(Point p) const;

  struct Placed {
    Point point;
    std::uint32_t pocket;
    bool root;           // below the root corner: one of the other roots
    bool skipped;        // a root whose polygons the table rules out
    std::int32_t index;  // into the points
  };

  // A prefix's pocket edges, ordered for the sweep (sweep_, with skip_ and
  // the numbers of number_), or the answer where no sweep is needed.
  struct Pockets {
    // kBucketed: sweep_ holds the edges by bucket only (finish_buckets()).
    enum State { kOrdered, kBucketed, kDecided, kSkipped } state;
    std::int64_t decided = 0;  // kDecided: the most candidates that join
    std::int64_t unswept = 0;  // the most candidates in a polygon whose root is not swept
    std::int32_t total = 0;    // points numbered: the candidates kept, then the corners
    std::int32_t roots = 0;    // the candidates below the root corner, numbered first
    std::size_t swept = 0;     // the roots swept: those numbered up to `roots` not skipped
    bool check_only = false;   // too dear for the sweep, not for its check (steps_wanted())
    double steps_an_edge = 1;  // the steps counted for each edge held, as order_pockets counts them
  };
  // What a sweep costs: `per_batch` passes over the edges for each batch of
  // `roots_a_batch` roots; and what a check before it costs, which may show
  // that no polygon is large enough: `check_per_batch` passes a batch (0
  // where there is none).
  struct Passes {
    std::uint64_t roots_a_batch;
    std::uint64_t per_batch;
    std::uint64_t check_per_batch = 0;

    // The passes for `roots` roots at `passes_a_batch` a batch.
    std::uint64_t for_roots(std::size_t roots, std::uint64_t passes_a_batch) const {
      return passes_a_batch * ((roots + roots_a_batch - 1) / roots_a_batch);
    }
  };
  // What an order may hold: at most `most` of the pairs in order about each
  // pocket's first corner, which its rows weigh (a test's limit, on its
  // cost), or of the edges it then holds (a ranking's, on their room).
  struct EdgeLimit {
    std::uint64_t most;
    bool of_edges_held;
  };
  // Skipped where the edges are more than `most_edges` allows, or the steps of the
  // passes over them more than `most_work` and those of the check more than
  // `check_most_work` (otherwise made for the check alone: check_only; the
  // check's steps are then the ones wanted); sorted a slice of about
  // `slice_edges` edges at a time; or, where there may be more than
  // `buckets_from` edges, left in buckets (kBucketed).
  Pockets order_pockets(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                        std::span<const Point> points, std::int64_t enough, Passes passes, EdgeLimit most_edges,
                        std::uint64_t most_work, std::uint64_t slice_edges,
                        std::uint64_t buckets_from = std::numeric_limits<std::uint64_t>::max(),
                        std::uint64_t check_most_work = 0);

  // sweep_ in exact order from its buckets (bucket_begin_), each bucket's
  // keys made again and sorted in cache; the same order as one sort of all
  // the keys.
  void finish_buckets();
  // How the walks within each bucket run: the fill deals a bucket its edges
  // by their first ends, in the order of the rows; where those are ranked
  // (lower-left first), an edge whose direction lies in the upper half turn
  // enters a point ranked after the one it leaves, and one in the lower
  // half a point ranked before it. So a bucket of one half has its walks
  // in its listed order, or in the reverse of it, and one pass finds them.
  std::span<const GroupOrder> bucket_walk_orders();

  // One corner: the candidates below it, in the direction that leaves the
  // fewest, are the other roots; all edges, in two layers.
  std::int64_t one_corner(Point corner, std::span<const std::int32_t> candidates, std::span<const Point> points,
                          std::int64_t enough);
  // Two or more corners: one edge order for all roots, swept root by root.
  std::int64_t with_pockets(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                            std::span<const Point> points, std::int64_t enough);
  // Sorts keys_ by direction from the cut, exactly: parallel edges by the
  // places of their ends in rank_ where `ranked`, else by their points.
  void sort_keys(bool ranked);
  // keys_, sorted by key, put in exact order within runs of equal keys,
  // with the first edge of each direction flagged (the second step of
  // sort_keys).
  void order_ties(bool ranked);
  // placed_ by pocket and in each pocket's order, with pocket_begin_ (from
  // counts_, each pocket's candidates), ray_end_ and second_place_; returns
  // the edges the candidates allow.
  std::uint64_t place_in_pockets(const std::vector<Point>& corners);
  // Room in sweep_ for an order of `edges` edges made in slices of
  // `slice_edges`.
  void room_for_edges(std::uint64_t edges, std::uint64_t slice_edges);

  // The largest polygon with `corner` extreme along d among it and the
  // candidates above it (one root, one sweep).
  std::int64_t one_side(Point corner, Vec d, std::span<const std::int32_t> candidates, std::span<const Point> points);
  // The longest walk over sweep_ (among `points` points), where a sweep of
  // `roots` roots would take more than one pass of 16-bit lanes and the
  // polygons it looks for, of `wanted` corners, fit 8-bit ones, so that those
  // may halve the passes (lanes_kernel); or where the points are more than
  // the kernel's 16-bit lanes take walks of (`narrow_most`), as they would
  // take 32-bit ones (a ranking of 10^4 points and more, at large n: in 16
  // bits half the bytes a point and an event, and for more than sixteen
  // roots half the passes). Elsewhere unknown, as the pass over the edges
  // that finds it would cost about what it could save.
  std::int32_t walk_bound(std::size_t roots, std::int64_t wanted, std::int32_t points, std::int32_t narrow_most) const {
    if (points <= narrow_most &&
        (roots <= 2 * static_cast<std::size_t>(kRootsAPass) || wanted > kByteLanesLongestWalk)) {
      return kUnknownWalk;
    }
    return longest_walk(sweep_, points);
  }
  // sweep_ for every edge between distinct points of coords_, cut at d.
  void order_all_edges(Vec d);
  // sweep_ from keys_, in order.
  void pack_sweep();
  // Turned direction keys, from the cut d, are in [0, 2^31], the last for
  // edges along d's reverse (a KeyRange, kernels/kernel_table.h).
  static constexpr std::uint64_t kAllTurnedKeys = (std::uint64_t{1} << 31) + 1;
  // Slices of the edge order are whole ranges of this many bits of the key.
  static constexpr int kSliceShift = 20;
  static constexpr std::size_t kSliceRanges = ((std::size_t{1} << 31) >> kSliceShift) + 1;
  // Buckets of turned direction keys: edges whose keys agree above the
  // low kBucketShift bits share one (2^15 + 1 buckets for the keys in
  // [0, 2^31]). Their directions lie within some 3 10^-5 of a turn of
  // each other, so a walk that may take a bucket's edges in any order
  // gains next to nothing over one that takes them in exact order.
  static constexpr int kBucketShift = 16;
  static constexpr std::size_t kBuckets = ((kAllTurnedKeys - 1) >> kBucketShift) + 1;
  // row_keys_: the direction keys of the edges from numbered point `from`
  // to the points to[0, count); returns the point numbered `from`.
  Point row_keys(std::int32_t from, const Point* to, std::size_t count);
  // row_keys_ turned to start at the cut d (whose direction key is key_d):
  // a KeyRange's keys.
  void turned_row_keys(Vec d, std::uint32_t key_d, std::int32_t from, const Point* to, std::size_t count);
  // Appends the keys of those edges from numbered point `from` to the
  // points to[0, count), numbered to_numbers[0, count), whose keys turned
  // to start at the cut d (whose direction key is key_d) are in `range`.
  void add_edges_from(Vec d, std::uint32_t key_d, std::int32_t from, const Point* to, const std::int32_t* to_numbers,
                      std::size_t count, KeyRange range);
  // rank_ and by_rank_ for coords_: lower-left first.
  void rank_points();
  // The direction of the edge in a key.
  Vec direction_of(std::uint64_t key) const {
    const auto edge = static_cast<std::uint32_t>(key);
    return coords_[(edge >> kSweepEndBits) & kSweepEndMask] - coords_[edge & kSweepEndMask];
  }

  std::vector<Point> vertices_;
  std::vector<Vec> directions_;
  std::vector<std::uint64_t> counts_;  // each pocket's candidates
  RadixScratch scratch_;
  std::uint64_t work_ = 0;
  std::uint64_t steps_wanted_ = 0;
  std::uint64_t most_edges_;
  std::uint64_t most_work_;
  std::uint64_t one_corner_most_edges_;
  std::uint64_t most_joiner_edges_;
  ThroughLog joiner_log_;
  std::uint64_t slice_edges_;
  std::uint64_t test_slice_edges_;
  std::uint64_t keep_sort_most_edges_;
  std::uint64_t bucket_from_edges_;
  std::vector<std::uint64_t> slice_counts_;
  // A bucketed order's buckets: bucket b is sweep_[bucket_begin_[b],
  // bucket_begin_[b + 1]); and the next free place of each while it is
  // filled.
  std::vector<std::uint32_t> bucket_begin_;
  std::vector<std::uint32_t> bucket_next_;
  std::vector<GroupOrder> bucket_order_;
  std::uint32_t cut_key_ = 0;  // the key of the last order's cut d
  bool ranked_ = false;        // whether the last order's points were ranked
  std::vector<Point> coords_;  // the points by number
  // Turned direction key << 32 | sweep edge; grown without being cleared.
  std::vector<std::uint64_t, DefaultInitAllocator<std::uint64_t>> keys_;
  std::vector<Placed> placed_;
  std::vector<std::int32_t> number_;
  std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>> row_keys_;  // written before it is read
  // Each number's place among the points lower-left first, and the number
  // at each place: an order monotone along every line, by which the edge
  // order puts parallel edges in order.
  std::vector<std::int32_t> rank_;
  std::vector<std::int32_t> by_rank_;
  std::vector<std::pair<std::uint64_t, std::int32_t>> lower_left_;
  std::vector<Point> ranked_coords_;
  std::vector<std::size_t> pocket_begin_;   // where each pocket's candidates begin in placed_
  std::vector<std::size_t> ray_end_;        // past the candidates on each one's ray from its pocket's corner
  std::vector<std::int32_t> second_place_;  // each candidate's place about its pocket's second corner
  std::vector<std::int32_t> by_second_;
  std::vector<std::uint32_t> fenwick_;
  std::vector<Point> row_to_;  // a row's candidates, and their numbers, left of its edges
  std::vector<std::int32_t> row_numbers_;
  std::vector<std::int32_t> order_;
  std::vector<std::uint32_t> sweep_;
  std::vector<LowestCorner> lowest_;  // lower-left first
  std::vector<LowestCorner> below_;
  std::vector<std::uint8_t> skip_;
  std::vector<std::int32_t> roots_;    // joiners': the roots swept
  std::vector<std::int32_t> through_;  // joiners': the largest polygon through each number
  std::vector<std::int32_t> checked_;  // joiners': each root's largest polygon, as its check found it
  bool skip_root_corner_ = false;
};

}  // namespace solver
