// The two engines of the subset search: the first k of the points, in
// lexicographic order of their index lists, that lie in strictly convex
// position. Both visit subsets in exactly the order of plain enumeration and
// give its answer (verified by the differential tests against a plain
// enumerator); they differ in what they keep to cut dead subtrees. Both take
// 3 <= k <= n (find_subset.h settles every other k).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bounds/completion_bound.h"
#include "bounds/pocket_bound.h"
#include "bounds/support_bound.h"
#include "geometry/growing_polygon.h"
#include "geometry/point.h"
#include "kernels/default_init_allocator.h"
#include "search/policy.h"
#include "search/progress.h"

namespace solver {

// A through kernel's log from the policy's segments, for passes that may
// log `most_events` rises: the through-point pass's or the rankings'.
inline ThroughLog through_log(const Policy& policy, std::size_t most_events) {
  return {.most_events = most_events,
          .segment_events = policy.through_segment_events,
          .most_snapshot_bytes = policy.through_snapshot_bytes};
}

// The completion bound's limits from the policy's.
inline CompletionBound::Limits completion_limits(const Policy& policy) {
  return {.most_edges = policy.completion_most_edges,
          .most_work = policy.completion_most_work,
          .one_corner_most_edges = policy.one_corner_most_edges,
          .most_joiner_edges = policy.narrow_most_edges,
          .joiner_log = through_log(policy, policy.narrow_most_events),
          .slice_edges = policy.order_slice_edges,
          .test_slice_edges = policy.completion_slice_edges,
          .keep_sort_most_edges = policy.narrow_keep_sort_edges,
          .bucket_from_edges = policy.order_bucket_from_edges};
}

// Depth-first over index lists, on an explicit stack, so the depth is not
// bounded by the call stack. Strict convex position is hereditary, so a
// prefix that fails cuts its whole subtree, as does a prefix with too few
// indices left; each candidate is tested against the prefix's polygon in
// O(log k). No memory beyond O(k). Stops after about `work` candidate tests:
// nothing if it did not finish by then (and `chosen` is then empty);
// otherwise whether it found a list, which is then in `chosen`. Reports to
// `progress`, where given, every `every` tests.
std::optional<bool> scan_subsets(std::int32_t k, std::span<const Point> points, std::vector<std::int32_t>& chosen,
                                 std::uint64_t work, Progress* progress = nullptr, std::uint64_t every = 0);

// The same visiting order, with each prefix carrying the list of later points
// that could still join it (those that keep it in strictly convex position:
// a subset of its parent's list, so it is built by filtering that). A prefix is
// cut as soon as its list is shorter than the number of points still needed,
// or when the pocket bound (pocket_bound.h) or the exact completion bound
// (completion_bound.h) says that fewer of its entries can join it together
// than are still needed. That cuts dead subtrees long before their leaves.
// The last point of an answer is simply the first entry of its parent's
// list. Lists that lie mostly on one line keep only the line points a first
// completion can use (line_reduction.h).
//
// The search runs in slices of a given amount of work (candidate tests) and
// can be resumed, so that a caller can stop to compute a bound that may end it.
// Memory: the lists on the current path share storage (Frame), some 2 n
// indices at most besides those a line reduction keeps, and never more than
// the policy's limit.
class SubsetSearch {
 public:
  // kTooLarge: the lists would hold more than the policy's limit; the
  // search is over, and the plain scan must decide.
  enum class Result { kFound, kNone, kPaused, kTooLarge };

  // The policy's list limits apply: the pocket and completion bounds' and
  // the line reduction's.
  SubsetSearch(std::int32_t k, std::span<const Point> points, const Policy& policy);

  // Continues for at most about `work` candidate tests.
  Result run(std::uint64_t work);

  // The answer's indices, after run() returned kFound.
  const std::vector<std::int32_t>& chosen() const { return chosen_; }

  // Where the search is: the current prefix's size, the largest it has
  // had, and the candidate tests made so far.
  std::int64_t depth() const { return static_cast<std::int64_t>(chosen_.size()); }
  std::int64_t deepest() const { return deepest_; }
  std::uint64_t tried() const { return tried_; }

  // Completion tests above this many steps or edges are skipped from now
  // on; then the prefixes already entered (perhaps with their test skipped)
  // are tested, deepest first.
  void set_test_limits(std::uint64_t steps, std::uint64_t edges);

  // Whether prefixes' lists are ranked once two following points fail, or
  // one at a cost (narrow_after_cuts, narrow_dear_cut_divisor; on at
  // first).
  void set_ranking(bool on) { ranking_ = on; }

  // Where a paused search stands: its prefix, then the next entry of the
  // prefix's list to try (the number of points where none is left). No
  // subset before it in lexicographic order is an answer.
  std::vector<std::int32_t> position() const;

  // Passes over every subset before `position` in lexicographic order
  // without trying it: where a search over a superset of these points
  // (renumbered in the same order) stood there, none of them is an answer.
  // Before the first run().
  void start_at(std::vector<std::int32_t> position) {
    start_ = std::move(position);
    start_depth_ = start_.empty() ? kNoDepth : 0;
  }

  // The largest polygon with each point as its lowest corner
  // (largest_by_lowest_corner), for the completion tests from now on.
  void set_lowest_corners(std::span<const std::int32_t> largest) {
    completion_bound_.set_lowest_corners(points_, largest);
  }

 private:
  static constexpr std::size_t kNoDepth = static_cast<std::size_t>(-1);

  // A prefix's list is the live entries of arena_[begin, end) from `next`
  // on. A child whose list fills at least 1 / shared_list_sparseness of its
  // parent's untried positions shares them: the entries it drops are marked
  // dead (~index) there, and marked live again when the search leaves it.
  // Any other list gets storage of its own, at the arena's end. So the
  // arena holds O(n) entries however deep the search goes, and a child costs
  // one pass over its parent's untried positions and no copy.
  struct Frame {
    std::size_t begin;
    std::size_t end;
    std::size_t next;         // the position of the next entry to try
    std::size_t live;         // the live entries of [next, end): the list's untried size
    std::size_t span;         // the storage [begin, end) lies in (spans_)
    std::size_t spans_mark;   // spans_'s size before this prefix's own storage
    std::size_t arena_mark;   // the arena's size before this prefix's own storage
    std::size_t killed_mark;  // killed_'s size before this prefix's dead marks
    // Entries to try before the entries left pass the support bound again:
    // the bound had this much to spare over what is needed, and each entry
    // tried takes one candidate from it.
    std::size_t retest_in = kNoDepth;
    // The search's work (tried_) when the prefix was entered.
    std::uint64_t entered_at = 0;
    // Following points that the completion test cut or whose subtrees ran
    // dry, until the list is narrowed to the points on a completion
    // (CompletionBound::joiners), after which its first entry completes the
    // prefix.
    std::size_t cut = 0;
    // Work under the prefix before a ranking is tried: more than zero once
    // one was skipped for its steps alone, enough to pay for those.
    std::uint64_t narrow_at = 0;
    bool narrowed = false;
    bool first_completes = false;
  };

  // The storage that lists lie in: the root's, and each list of its own.
  // Once passes over it have cost about as much as sorting it (Policy::
  // sort_by_angle_after), its positions sorted by angle about the polygon's
  // centroid, for the centroid of `epoch`: then a child that shares it
  // tests only the entries in the wedge that its corner changed
  // (GrowingPolygon::changed_wedge), O(log s) and those, not every entry.
  struct Span {
    std::size_t begin;
    std::size_t end;
    std::uint64_t walked = 0;  // positions passed over in full passes, for `epoch`
    std::uint64_t epoch = 0;
    std::vector<std::size_t> by_angle;  // empty until sorted
  };

  // The work under `frame`'s prefix since it was entered, with `spent` of
  // the current run().
  std::uint64_t work_under(const Frame& frame, std::uint64_t spent) const { return tried_ + spent - frame.entered_at; }

  // Back from the current prefix to its parent (the root frame stays).
  void leave_prefix();
  // Storage of its own for the list arena_[begin, end) of the prefix on top.
  std::size_t own_span(std::size_t begin, std::size_t end);
  // Whether `span` is sorted by angle for the current centroid, sorting it
  // where passes over it have paid for that.
  bool sorted_by_angle(Span& span);
  // Marks dead the entries of arena_[from, to) in the changed wedge that
  // the polygon's latest corner no longer allows; returns how many, and how
  // many entries it looked at.
  std::pair<std::size_t, std::size_t> drop_in_wedge(const Span& span, std::size_t from, std::size_t to);
  // The point of an arena entry, live or dead.
  Point point_at(std::size_t position) const;
  // Marks an entry dead, and records it to be marked live again.
  void mark_dead(std::size_t position);
  // Flips the entries recorded since killed_ had `mark` marks: dead to
  // live, or just recorded to dead.
  void flip_marks(std::size_t mark);
  // Marks live again the entries marked dead since killed_ had `mark` marks.
  void revive(std::size_t mark);
  // The live entries of arena_[from, to), `live` of them: the arena itself
  // where none between them is dead, else a copy in listed_.
  std::span<const std::int32_t> live_entries(std::size_t from, std::size_t to, std::size_t live);
  // Keeps, of the current prefix's untried entries, only those on one of
  // its completions; whether it could.
  bool narrow(Frame& frame, std::size_t needed, std::uint64_t& spent);
  // Whether the polygon's corners and every point of `list` together are in
  // strictly convex position (O(s log s)).
  bool all_join(std::span<const std::int32_t> list);
  // Whether the witness holds the current prefix, q, and `enough` points
  // after q: then prefix + q has a completion.
  bool witnessed(std::int32_t q, std::size_t enough) const;
  // A polygon of the prefix of `depth` points and `joined` (its later
  // points) becomes the witness.
  void show(std::span<const std::int32_t> joined, std::size_t depth);

  std::int32_t k_;
  std::span<const Point> points_;
  std::vector<std::int32_t> chosen_;
  GrowingPolygon polygon_;
  std::vector<std::int32_t, DefaultInitAllocator<std::int32_t>> arena_;  // grown by blocks then written
  std::vector<std::size_t, DefaultInitAllocator<std::size_t>> killed_;   // positions marked dead, in order
  std::vector<std::int32_t> listed_;                                     // live_entries' copies
  std::vector<std::int32_t> head_;                                       // a list's first entries
  std::vector<Span> spans_;
  std::uint64_t epoch_ = 0;  // the first three corners' choices so far
  std::vector<Frame> frames_;
  PocketBound pocket_bound_;
  SupportBound support_bound_;
  CompletionBound completion_bound_;
  std::size_t exact_max_list_;
  std::size_t pocket_max_list_;
  std::size_t support_min_list_;
  std::size_t support_most_ratio_;
  std::size_t reduce_min_list_;
  std::size_t reduce_most_off_;
  std::size_t line_scored_on_;
  std::size_t most_listed_;
  std::size_t narrow_after_cuts_;
  std::size_t narrow_dear_cut_divisor_;
  std::uint64_t narrow_steps_per_unit_;
  std::size_t shared_list_sparseness_;
  std::uint64_t sort_by_angle_after_;
  bool ranking_ = true;
  // start_at's position; while the path holds its first start_depth_
  // entries, the entries before the next one are passed over.
  std::vector<std::int32_t> start_;
  std::size_t start_depth_ = kNoDepth;
  // The witness: a strictly convex polygon of k or more corners that holds
  // the prefix of its first shown_for_ points, its later points ascending
  // (witness_rank_ gives each one's place there, -1 elsewhere); it holds
  // the current prefix but where the path has left it, from depth
  // off_witness_ on. A witness is shown where none holds the prefix, or for
  // a point that the one holding it does not have.
  std::vector<std::int32_t> witness_;
  std::vector<std::int32_t> witness_rank_;
  std::vector<std::int32_t> joined_;
  std::vector<Point> together_;  // all_join's scratch
  std::vector<std::int32_t> all_;
  std::size_t shown_for_ = kNoDepth;
  std::size_t off_witness_ = kNoDepth;
  Result result_ = Result::kPaused;  // kFound, kNone or kTooLarge once finished
  std::int64_t deepest_ = 0;
  std::uint64_t tried_ = 0;
};

}  // namespace solver
