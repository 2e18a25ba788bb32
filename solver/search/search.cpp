// The plain scan and the list search.
#include "search/search.h"

#include <algorithm>
#include <limits>

#include "geometry/hull.h"
#include "reduce/line_reduction.h"

namespace solver {

std::optional<bool> scan_subsets(std::int32_t k, std::span<const Point> points, std::vector<std::int32_t>& chosen,
                                 std::uint64_t work, Progress* progress, std::uint64_t every) {
  chosen.clear();
  const auto n = static_cast<std::int64_t>(points.size());
  chosen.reserve(static_cast<std::size_t>(k));
  GrowingPolygon polygon;
  polygon.reserve(static_cast<std::size_t>(k));

  std::int64_t candidate = 0;
  std::uint64_t spent = 0;
  std::uint64_t report = progress != nullptr ? every : std::numeric_limits<std::uint64_t>::max();
  std::int64_t deepest = 0;
  for (;;) {
    const std::int64_t needed = k - static_cast<std::int64_t>(chosen.size());
    if (needed == 0) return true;
    // The last index that still leaves room for the picks after it.
    const std::int64_t last = n - needed;
    const std::int64_t first = candidate;
    if (candidate <= last) {
      candidate = static_cast<std::int64_t>(polygon.first_accepted(points.data(), static_cast<std::size_t>(candidate),
                                                                   static_cast<std::size_t>(last) + 1));
    }
    spent += static_cast<std::uint64_t>(candidate - first) + 1;
    if (spent > work) {
      chosen.clear();
      return std::nullopt;
    }
    if (spent >= report) [[unlikely]] {
      deepest = std::max(deepest, static_cast<std::int64_t>(chosen.size()));
      progress->searching(static_cast<std::int64_t>(chosen.size()), deepest, k, spent);
      report = spent + every;
    }
    if (candidate <= last) {
      polygon.add(points[static_cast<std::size_t>(candidate)]);
      chosen.push_back(static_cast<std::int32_t>(candidate));
      deepest = std::max(deepest, static_cast<std::int64_t>(chosen.size()));
      ++candidate;
      continue;
    }
    if (chosen.empty()) return false;
    candidate = std::int64_t{chosen.back()} + 1;
    chosen.pop_back();
    polygon.remove_last();
  }
}

std::uint64_t SubsetSearch::memory_needed(std::int64_t k, std::int64_t n) {
  if (k <= 0 || n <= 0) return 0;
  // The list at depth d holds only indices after the d-th chosen one, and
  // the depths run up to k - 1 (the last point comes from its parent's list).
  const auto depths = static_cast<std::uint64_t>(std::min(k, n));
  return depths * static_cast<std::uint64_t>(n) - depths * (depths - 1) / 2;
}

SubsetSearch::SubsetSearch(std::int32_t k, std::span<const Point> points, const Policy& policy)
    : k_(k),
      points_(points),
      support_bound_(policy.support_cut_ranges),
      completion_bound_(policy.completion_most_edges, policy.completion_most_work, policy.narrow_most_edges,
                        policy.narrow_most_events),
      exact_max_list_(policy.exact_max_list),
      pocket_max_list_(policy.pocket_max_list),
      support_min_list_(policy.support_min_list),
      support_most_ratio_(policy.support_most_ratio),
      reduce_min_list_(policy.reduce_min_list),
      reduce_most_off_(policy.reduce_most_off),
      line_scored_on_(policy.line_scored_on),
      most_listed_(static_cast<std::size_t>(policy.list_memory_limit)),
      narrow_after_cuts_(policy.narrow_after_cuts) {
  const auto n = static_cast<std::int64_t>(points.size());
  chosen_.reserve(static_cast<std::size_t>(k));
  polygon_.reserve(static_cast<std::size_t>(k));
  frames_.reserve(static_cast<std::size_t>(k) + 1);
  // Room for the lists as they are likely to fill; they grow past it where
  // they must, up to the policy's limit.
  arena_.reserve(static_cast<std::size_t>(std::min(memory_needed(k, n), policy.list_memory_limit / 16)));
  // The empty prefix: every point may follow it.
  arena_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) arena_[i] = static_cast<std::int32_t>(i);
  frames_.push_back({0, points.size(), 0});
  witness_rank_.assign(points.size(), -1);
}

void SubsetSearch::set_exact_work_limit(std::uint64_t steps) {
  completion_bound_.set_most_work(steps);
  // Prefixes on the path may have been entered with their test skipped:
  // the deepest one that its untried entries can still complete is kept,
  // the rest are left as if their lists had run out (completing a prefix
  // completes its parents).
  while (frames_.size() > 1 && result_ == Result::kPaused) {
    const Frame& frame = frames_.back();
    const std::size_t untried = frame.end - frame.next;
    const auto needed = static_cast<std::int64_t>(k_) - static_cast<std::int64_t>(chosen_.size());
    if (untried > exact_max_list_ || untried < static_cast<std::size_t>(needed)) break;  // the loop decides those
    const std::span<const std::int32_t> list(arena_.data() + frame.next, untried);
    if (completion_bound_(polygon_, list, points_, needed) >= needed) break;
    leave_prefix();
  }
}

bool SubsetSearch::witnessed(std::int32_t q, std::size_t enough) const {
  if (off_witness_ != kNoDepth) return false;
  const std::int32_t rank = witness_rank_[static_cast<std::size_t>(q)];
  // The witness's points after q complete prefix + q (a line reduction may
  // have dropped some of the witness's points from the lists).
  return rank >= 0 && witness_.size() - 1 - static_cast<std::size_t>(rank) >= enough;
}

void SubsetSearch::show(std::span<const std::int32_t> joined, std::size_t depth) {
  for (const std::int32_t i : witness_) witness_rank_[static_cast<std::size_t>(i)] = -1;
  witness_.assign(joined.begin(), joined.end());
  std::sort(witness_.begin(), witness_.end());
  for (std::size_t r = 0; r < witness_.size(); ++r)
    witness_rank_[static_cast<std::size_t>(witness_[r])] = static_cast<std::int32_t>(r);
  shown_for_ = depth;
  off_witness_ = kNoDepth;
}

bool SubsetSearch::all_join(std::span<const std::int32_t> list) {
  together_ = polygon_.corners();
  for (const std::int32_t r : list) together_.push_back(points_[static_cast<std::size_t>(r)]);
  all_.resize(together_.size());
  for (std::size_t i = 0; i < all_.size(); ++i) all_[i] = static_cast<std::int32_t>(i);
  return convex_hull(all_, together_).size() == together_.size();
}

bool SubsetSearch::narrow(Frame& frame, std::size_t needed, std::uint64_t& spent) {
  const std::span<const std::int32_t> untried(arena_.data() + frame.next, frame.end - frame.next);
  const bool done = completion_bound_.joiners(polygon_, untried, points_, static_cast<std::int64_t>(needed), joined_);
  spent += completion_bound_.work() / 8;
  if (!done) return false;
  // The entries kept are a subset of the untried ones, in order, and the
  // prefix is on top: no list lies beyond its own.
  std::copy(joined_.begin(), joined_.end(), arena_.begin() + static_cast<std::ptrdiff_t>(frame.next));
  frame.end = frame.next + joined_.size();
  arena_.resize(frame.end);
  frame.retest_at = kNoDepth;
  frame.first_completes = true;
  return true;
}

void SubsetSearch::leave_prefix() {
  // A witness's own prefix is never left: its subtree holds an answer.
  if (off_witness_ == chosen_.size()) off_witness_ = kNoDepth;
  arena_.resize(frames_.back().begin);
  frames_.pop_back();
  chosen_.pop_back();
  polygon_.remove_last();
  // A following point whose subtree ran dry counts as cut.
  ++frames_.back().cut;
}

SubsetSearch::Result SubsetSearch::run(std::uint64_t work) {
  if (result_ != Result::kPaused) return result_;
  std::uint64_t spent = 0;
  const auto stop = [&](Result result) {
    tried_ += spent;
    return result;
  };
  for (;;) {
    Frame& frame = frames_.back();
    const auto needed = static_cast<std::size_t>(k_) - chosen_.size();
    // Every entry after `next` is a candidate for the points after it.
    if (frame.end - frame.next < needed) {
      // Too few left to finish: back to the parent.
      if (frames_.size() == 1) return result_ = stop(Result::kNone);
      leave_prefix();
      continue;
    }
    if (spent >= work) return stop(Result::kPaused);
    if (ranking_ && frame.cut >= narrow_after_cuts_ && !frame.narrowed && chosen_.size() >= 2 &&
        frame.end - frame.next <= exact_max_list_) {
      // Several following points have failed: rank the rest in one sweep
      // rather than testing each.
      frame.narrowed = true;
      if (narrow(frame, needed, spent)) continue;
    }
    if (frame.next >= frame.retest_at) {
      // Enough entries tried that the rest may no longer complete the prefix.
      const std::span<const std::int32_t> untried(arena_.data() + frame.next, frame.end - frame.next);
      spent += 2 * untried.size();
      const std::int64_t most = support_bound_(polygon_, untried, points_);
      if (most < static_cast<std::int64_t>(needed)) {
        leave_prefix();
        continue;
      }
      frame.retest_at = frame.next + static_cast<std::size_t>(most) - needed + 1;
    }
    const std::int32_t q = arena_[frame.next++];
    const bool completes = frame.first_completes;
    frame.first_completes = false;
    if (needed == 1) {
      // The list holds only points that complete the prefix.
      chosen_.push_back(q);
      return result_ = stop(Result::kFound);
    }
    polygon_.add(points_[static_cast<std::size_t>(q)]);
    // The child's list: the later entries that keep prefix + q convex.
    const std::size_t begin = arena_.size();
    const std::size_t from = frame.next, to = frame.end;
    spent += to - from;
    // Room for every entry first, then each one written, and kept where it
    // is allowed: no test of the arena's size per entry.
    arena_.resize(begin + (to - from));
    std::int32_t* const list_begin = arena_.data() + begin;
    std::int32_t* out = list_begin;
    for (std::size_t i = from; i < to; ++i) {
      const std::int32_t r = arena_[i];
      *out = r;
      out += polygon_.still_accepts(points_[static_cast<std::size_t>(r)]) ? 1 : 0;
    }
    arena_.resize(begin + static_cast<std::size_t>(out - list_begin));
    if (arena_.size() - begin >= reduce_min_list_) {
      const std::span<const std::int32_t> list(arena_.data() + begin, arena_.size() - begin);
      spent += list.size();
      if (const std::optional<std::vector<std::int32_t>> kept =
              reduce_one_line(points_, list, polygon_.corners(), reduce_most_off_, line_scored_on_)) {
        std::copy(kept->begin(), kept->end(), arena_.begin() + static_cast<std::ptrdiff_t>(begin));
        arena_.resize(begin + kept->size());
      }
    }
    const std::size_t listed = arena_.size() - begin;
    const std::span<const std::int32_t> list(arena_.data() + begin, listed);
    const auto enough = static_cast<std::int64_t>(needed - 1);  // points still needed after q
    bool hopeless = listed < needed - 1;
    if (!hopeless && listed == needed - 1) {
      // Every entry must join: prefix + q completes exactly when all of them
      // do together, and then in just one way.
      spent += listed;
      if (all_join(list)) {
        chosen_.push_back(q);
        chosen_.insert(chosen_.end(), list.begin(), list.end());
        return result_ = stop(Result::kFound);
      }
      hopeless = true;
    }
    // A polygon already shown to complete the prefix and q: no test needed.
    bool shown = !hopeless && (completes || witnessed(q, needed - 1));
    std::size_t retest_at = kNoDepth;
    if (!hopeless && !shown && polygon_.size() >= 2 && listed <= pocket_max_list_) {
      spent += listed;
      hopeless = pocket_bound_(polygon_, list, points_, enough) < enough;
    }
    if (!hopeless && !shown && polygon_.size() >= 2 && listed > pocket_max_list_ && listed >= support_min_list_ &&
        listed <= support_most_ratio_ * (needed - 1)) {
      spent += listed;
      const std::int64_t most = support_bound_(polygon_, list, points_);
      hopeless = most < enough;
      if (!hopeless) {
        retest_at = begin + static_cast<std::size_t>(most - enough) + 1;
        // The polygon behind the bound, where it is large enough, shows the
        // way down for as long as the search follows it.
        spent += listed;
        if (support_bound_.witness(list, joined_) >= enough) {
          show(joined_, chosen_.size() + 1);
          shown = true;
        }
      }
    }
    if (!hopeless && !shown && listed <= exact_max_list_) {
      hopeless = completion_bound_(polygon_, list, points_, enough) < enough;
      spent += completion_bound_.work() / 8;
      frame.cut += hopeless ? 1 : 0;
    }
    if (hopeless) {
      arena_.resize(begin);
      polygon_.remove_last();
      continue;
    }
    if (arena_.size() > most_listed_) [[unlikely]] {
      return result_ = stop(Result::kTooLarge);
    }
    chosen_.push_back(q);
    if (chosen_.size() > shown_for_ && off_witness_ == kNoDepth && witness_rank_[static_cast<std::size_t>(q)] < 0) {
      off_witness_ = chosen_.size();
    }
    deepest_ = std::max(deepest_, static_cast<std::int64_t>(chosen_.size()));
    frames_.push_back({begin, arena_.size(), begin, retest_at});
  }
}

}  // namespace solver
