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
// Memory: the lists on the current path, at most k n - k (k - 1) / 2 indices
// (memory_needed), and never more than the policy's limit.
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

  // Completion tests above this many steps are skipped from now on; then
  // the prefixes already entered (perhaps with their test skipped) are
  // tested, deepest first.
  void set_exact_work_limit(std::uint64_t steps);

  // Whether prefixes' lists are ranked once two following points fail
  // (narrow_after_cuts; on at first).
  void set_ranking(bool on) { ranking_ = on; }

  // The largest polygon with each point as its lowest corner
  // (largest_by_lowest_corner), for the completion tests from now on.
  void set_lowest_corners(std::span<const std::int32_t> largest) {
    completion_bound_.set_lowest_corners(points_, largest);
  }

  // Indices held by the lists of a search of k among n points, at most.
  static std::uint64_t memory_needed(std::int64_t k, std::int64_t n);

 private:
  static constexpr std::size_t kNoDepth = static_cast<std::size_t>(-1);

  struct Frame {
    std::size_t begin;  // the prefix's list is arena_[begin, end)
    std::size_t end;
    std::size_t next;  // the next entry to try as the following point
    // Once `next` reaches this, the entries left pass the support bound
    // again: the bound had this much to spare over what is needed, and each
    // entry tried takes one candidate from it.
    std::size_t retest_at = kNoDepth;
    // Following points that the completion test cut or whose subtrees ran
    // dry, until the list is narrowed to the points on a completion
    // (CompletionBound::joiners), after which its first entry completes the
    // prefix.
    std::size_t cut = 0;
    bool narrowed = false;
    bool first_completes = false;
  };

  // Back from the current prefix to its parent (the root frame stays).
  void leave_prefix();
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
  bool ranking_ = true;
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
