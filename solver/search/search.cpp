// The plain scan and the list search.
#include "search/search.h"

#include <algorithm>
#include <bit>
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

SubsetSearch::SubsetSearch(std::int32_t k, std::span<const Point> points, const Policy& policy)
    : k_(k),
      points_(points),
      support_bound_(policy.support_cut_ranges, policy.support_refine_paths),
      completion_bound_(completion_limits(policy)),
      exact_max_list_(policy.exact_max_list),
      pocket_max_list_(policy.pocket_max_list),
      support_min_list_(policy.support_min_list),
      support_most_ratio_(policy.support_most_ratio),
      reduce_min_list_(policy.reduce_min_list),
      reduce_most_off_(policy.reduce_most_off),
      line_scored_on_(policy.line_scored_on),
      most_listed_(static_cast<std::size_t>(policy.list_memory_limit)),
      narrow_after_cuts_(policy.narrow_after_cuts),
      narrow_dear_cut_divisor_(policy.narrow_dear_cut_divisor),
      narrow_steps_per_unit_(policy.narrow_steps_per_unit),
      shared_list_sparseness_(policy.shared_list_sparseness),
      sort_by_angle_after_(policy.sort_by_angle_after) {
  chosen_.reserve(static_cast<std::size_t>(k));
  polygon_.reserve(static_cast<std::size_t>(k));
  frames_.reserve(static_cast<std::size_t>(k) + 1);
  // Room for the root's list and a child's pass over it; lists of their own
  // grow the arena past it where they must, up to the policy's limit.
  arena_.reserve(2 * points.size());
  // The empty prefix: every point may follow it.
  arena_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) arena_[i] = static_cast<std::int32_t>(i);
  spans_.push_back({0, points.size(), 0, 0, {}});
  frames_.push_back({0, points.size(), 0, points.size(), 0, 0, 0, 0});
  witness_rank_.assign(points.size(), -1);
}

void SubsetSearch::set_test_limits(std::uint64_t steps, std::uint64_t edges) {
  completion_bound_.set_test_limits(steps, edges);
  // Prefixes on the path may have been entered with their test skipped:
  // the deepest one that its untried entries can still complete is kept,
  // the rest are left as if their lists had run out (completing a prefix
  // completes its parents).
  while (frames_.size() > 1 && result_ == Result::kPaused) {
    const Frame& frame = frames_.back();
    const std::size_t untried = frame.live;
    const auto needed = static_cast<std::int64_t>(k_) - static_cast<std::int64_t>(chosen_.size());
    if (untried > exact_max_list_ || untried < static_cast<std::size_t>(needed)) break;  // the loop decides those
    if (completion_bound_(polygon_, live_entries(frame.next, frame.end, untried), points_, needed) >= needed) break;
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

std::span<const std::int32_t> SubsetSearch::live_entries(std::size_t from, std::size_t to, std::size_t live) {
  if (live == to - from) return {arena_.data() + from, live};
  listed_.clear();
  for (std::size_t i = from; i < to; ++i) {
    if (arena_[i] >= 0) listed_.push_back(arena_[i]);
  }
  return listed_;
}

Point SubsetSearch::point_at(std::size_t position) const {
  const std::int32_t r = arena_[position];
  return points_[static_cast<std::size_t>(r < 0 ? ~r : r)];
}

void SubsetSearch::mark_dead(std::size_t position) {
  arena_[position] = ~arena_[position];
  killed_.push_back(position);
}

void SubsetSearch::flip_marks(std::size_t mark) {
  for (std::size_t i = mark; i < killed_.size(); ++i) arena_[killed_[i]] = ~arena_[killed_[i]];
}

std::size_t SubsetSearch::own_span(std::size_t begin, std::size_t end) {
  spans_.push_back({begin, end, 0, 0, {}});
  return spans_.size() - 1;
}

bool SubsetSearch::sorted_by_angle(Span& span) {
  if (span.epoch != epoch_) {
    span.epoch = epoch_;
    span.walked = 0;
    span.by_angle.clear();
  }
  if (!span.by_angle.empty()) return true;
  const std::uint64_t size = span.end - span.begin;
  if (span.walked < sort_by_angle_after_ * size * static_cast<std::uint64_t>(std::bit_width(size))) return false;
  // The centroid has no angle; it is in no list that a wedge is looked up
  // for (it lies inside every polygon of three corners or more).
  for (std::size_t i = span.begin; i < span.end; ++i) {
    if (!polygon_.at_centroid(point_at(i))) span.by_angle.push_back(i);
  }
  std::sort(span.by_angle.begin(), span.by_angle.end(),
            [&](std::size_t i, std::size_t j) { return polygon_.angle_before(point_at(i), point_at(j)); });
  return !span.by_angle.empty();
}

std::pair<std::size_t, std::size_t> SubsetSearch::drop_in_wedge(const Span& span, std::size_t from, std::size_t to) {
  const std::pair<Point, Point> wedge = polygon_.changed_wedge();
  const Point first = wedge.first, last = wedge.second;
  const std::vector<std::size_t>& order = span.by_angle;
  // The entries strictly between the two corners' angles (none is on
  // their rays: such a point would put the corner inside).
  const auto lo = std::partition_point(order.begin(), order.end(),
                                       [&](std::size_t i) { return !polygon_.angle_before(first, point_at(i)); });
  const auto hi = std::partition_point(order.begin(), order.end(),
                                       [&](std::size_t i) { return polygon_.angle_before(point_at(i), last); });
  std::size_t dropped = 0, looked_at = 0;
  const auto drop = [&](auto i, auto j) {
    looked_at += static_cast<std::size_t>(j - i);
    for (; i != j; ++i) {
      const std::size_t at = *i;
      const std::int32_t r = arena_[at];
      if (at < from || at >= to || r < 0) continue;
      if (!polygon_.still_accepts(points_[static_cast<std::size_t>(r)])) {
        mark_dead(at);
        ++dropped;
      }
    }
  };
  if (polygon_.angle_before(first, last)) {
    drop(lo, hi);
  } else {
    drop(lo, order.end());
    drop(order.begin(), hi);
  }
  return {dropped, looked_at};
}

void SubsetSearch::revive(std::size_t mark) {
  flip_marks(mark);
  killed_.resize(mark);
}

bool SubsetSearch::narrow(Frame& frame, std::size_t needed, std::uint64_t& spent) {
  const std::span<const std::int32_t> untried = live_entries(frame.next, frame.end, frame.live);
  // A ranking may take as many steps as a test, or as the work under the
  // prefix so far has cost: a subtree that dies slowly earns a larger one.
  const bool done = completion_bound_.joiners(polygon_, untried, points_, static_cast<std::int64_t>(needed), joined_,
                                              work_under(frame, spent) * narrow_steps_per_unit_);
  spent += completion_bound_.work() / 8;
  if (!done) {
    // Skipped for its steps alone: tried again once the work under the
    // prefix pays for them. A dead prefix whose ranking was too dear at
    // first otherwise had its children ranked one by one, each dead (2 10^4
    // uniform points at k = 125: 150 rankings in 20 s under one prefix of
    // four corners).
    if (const std::uint64_t wanted = completion_bound_.steps_wanted(); wanted > 0) {
      frame.narrowed = false;
      frame.narrow_at = wanted / narrow_steps_per_unit_ + 1;
    }
    return false;
  }
  // The entries kept are a subset of the untried ones, in order. The prefix
  // is on top, so a list of its own goes at the arena's end; otherwise the
  // others are marked dead, to be marked live again when it is left.
  if (joined_.size() * shared_list_sparseness_ < frame.end - frame.next) {
    frame.begin = arena_.size();
    arena_.insert(arena_.end(), joined_.begin(), joined_.end());
    frame.next = frame.begin;
    frame.end = arena_.size();
    frame.span = own_span(frame.begin, frame.end);
  } else {
    std::size_t kept = 0;
    for (std::size_t i = frame.next; i < frame.end; ++i) {
      const std::int32_t r = arena_[i];
      if (r < 0) continue;
      if (kept < joined_.size() && joined_[kept] == r) {
        ++kept;
      } else {
        mark_dead(i);
      }
    }
  }
  frame.live = joined_.size();
  frame.retest_in = kNoDepth;
  frame.first_completes = true;
  return true;
}

std::vector<std::int32_t> SubsetSearch::position() const {
  std::vector<std::int32_t> at = chosen_;
  const Frame& frame = frames_.back();
  std::size_t next = frame.next;
  if (frame.live > 0) {
    while (arena_[next] < 0) ++next;
  }
  at.push_back(frame.live > 0 ? arena_[next] : static_cast<std::int32_t>(points_.size()));
  return at;
}

void SubsetSearch::leave_prefix() {
  // The parent goes on past the start's entry, if it was on the start.
  start_depth_ = kNoDepth;
  // A witness's own prefix is never left: its subtree holds an answer.
  if (off_witness_ == chosen_.size()) off_witness_ = kNoDepth;
  revive(frames_.back().killed_mark);
  arena_.resize(frames_.back().arena_mark);
  spans_.resize(frames_.back().spans_mark);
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
    // Every untried entry is a candidate for the points after it.
    if (frame.live < needed) {
      // Too few left to finish: back to the parent.
      if (frames_.size() == 1) return result_ = stop(Result::kNone);
      leave_prefix();
      continue;
    }
    if (spent >= work) return stop(Result::kPaused);
    // One following point that failed dearly (its subtree cost a good part
    // of a ranking) counts as several; weighed only where a ranking may
    // follow, not at every step.
    const auto dear_cut = [&] {
      return frame.cut >= 1 && work_under(frame, spent) >= frame.live * frame.live / narrow_dear_cut_divisor_;
    };
    if (ranking_ && !frame.narrowed && chosen_.size() >= 2 && frame.live <= exact_max_list_ &&
        (frame.cut >= narrow_after_cuts_ || dear_cut()) && work_under(frame, spent) >= frame.narrow_at) {
      // Several following points have failed: rank the rest in one sweep
      // rather than testing each.
      frame.narrowed = true;
      if (narrow(frame, needed, spent)) continue;
    }
    if (frame.retest_in == 0) {
      // Enough entries tried that the rest may no longer complete the prefix.
      const std::span<const std::int32_t> untried = live_entries(frame.next, frame.end, frame.live);
      spent += 2 * untried.size();
      const std::int64_t most = support_bound_(polygon_, untried, points_, static_cast<std::int64_t>(needed));
      if (most < static_cast<std::int64_t>(needed)) {
        leave_prefix();
        continue;
      }
      frame.retest_in = static_cast<std::size_t>(most) - needed + 1;
    }
    while (arena_[frame.next] < 0) ++frame.next;
    const std::int32_t q = arena_[frame.next++];
    --frame.live;
    if (frame.retest_in != kNoDepth) --frame.retest_in;
    const bool completes = frame.first_completes;
    frame.first_completes = false;
    // On the start's path, the entries before its next one hold no answer;
    // past that entry the path has left it (the entries that follow are
    // later still, and a deeper prefix leaves it when it is left).
    bool on_start = false;
    if (start_depth_ == chosen_.size()) [[unlikely]] {
      const std::int32_t from = start_[start_depth_];
      if (q < from) {
        ++spent;
        continue;
      }
      on_start = q == from && start_depth_ + 1 < start_.size();
    }
    if (needed == 1) {
      // The list holds only points that complete the prefix.
      chosen_.push_back(q);
      return result_ = stop(Result::kFound);
    }
    polygon_.add(points_[static_cast<std::size_t>(q)]);
    if (polygon_.size() == 3) ++epoch_;  // a new centroid
    // The child's list: the later entries that keep prefix + q convex.
    const std::size_t from = frame.next, to = frame.end;
    const std::size_t arena_mark = arena_.size(), killed_mark = killed_.size();
    std::size_t listed = 0;
    bool own = true;
    if (polygon_.size() >= 4 && !polygon_.changed_everywhere() && sorted_by_angle(spans_[frame.span])) {
      // Only the entries in the wedge that q changed may leave.
      const auto [dropped, looked_at] = drop_in_wedge(spans_[frame.span], from, to);
      spent += looked_at + 1;
      listed = frame.live - dropped;
      own = listed * shared_list_sparseness_ < to - from;
      if (own) revive(killed_mark);
    }
    std::size_t begin = from, end = to;
    if (own) {
      // Each entry is written as a list of its own, and each one dropped as
      // a position to mark dead, so that one pass serves either way: no
      // test of the arena's size per entry.
      spent += frame.live;
      spans_[frame.span].walked += to - from;
      arena_.resize(arena_mark + (to - from));
      killed_.resize(killed_mark + (to - from));
      std::int32_t* const list_begin = arena_.data() + arena_mark;
      std::int32_t* out = list_begin;
      std::size_t* dropped = killed_.data() + killed_mark;
      for (std::size_t i = from; i < to; ++i) {
        const std::int32_t r = arena_[i];
        if (r < 0) continue;
        const bool joins = polygon_.still_accepts(points_[static_cast<std::size_t>(r)]);
        *out = r;
        out += joins ? 1 : 0;
        *dropped = i;
        dropped += joins ? 0 : 1;
      }
      listed = static_cast<std::size_t>(out - list_begin);
      own = listed * shared_list_sparseness_ < to - from;
      if (own) {
        begin = arena_mark;
        end = arena_mark + listed;
        arena_.resize(end);
        killed_.resize(killed_mark);
      } else {
        arena_.resize(arena_mark);
        killed_.resize(static_cast<std::size_t>(dropped - killed_.data()));
        flip_marks(killed_mark);
      }
    }
    // The child's list as one span, made where a test needs it.
    std::span<const std::int32_t> list;
    bool made = false;
    const auto child_list = [&] {
      if (!made) list = live_entries(begin, end, listed);
      made = true;
      return list;
    };
    if (listed >= reduce_min_list_) {
      spent += listed;
      // The line is looked for on the first entries alone: most lists have
      // none, and then the rest is never read.
      head_.clear();
      for (std::size_t i = begin, first = line_looked_for_on(listed, reduce_most_off_, line_scored_on_);
           head_.size() < first; ++i) {
        if (arena_[i] >= 0) head_.push_back(arena_[i]);
      }
      if (line_of_nearly_all(points_, head_, reduce_most_off_, line_scored_on_)) {
        if (const std::optional<std::vector<std::int32_t>> kept =
                reduce_one_line(points_, child_list(), polygon_.corners(), reduce_most_off_, line_scored_on_)) {
          // A list of its own, at the arena's end.
          own = true;
          begin = arena_mark;
          arena_.resize(arena_mark + kept->size());
          std::copy(kept->begin(), kept->end(), arena_.begin() + static_cast<std::ptrdiff_t>(arena_mark));
          listed = kept->size();
          end = arena_mark + listed;
          made = false;
        }
      }
    }
    const auto enough = static_cast<std::int64_t>(needed - 1);  // points still needed after q
    bool hopeless = listed < needed - 1;
    if (!hopeless && listed == needed - 1) {
      // Every entry must join: prefix + q completes exactly when all of them
      // do together, and then in just one way.
      spent += listed;
      if (all_join(child_list())) {
        chosen_.push_back(q);
        chosen_.insert(chosen_.end(), list.begin(), list.end());
        return result_ = stop(Result::kFound);
      }
      hopeless = true;
    }
    // A polygon already shown to complete the prefix and q: no test needed.
    bool shown = !hopeless && (completes || witnessed(q, needed - 1));
    std::size_t retest_in = kNoDepth;
    if (!hopeless && !shown && polygon_.size() >= 2 && listed <= pocket_max_list_) {
      spent += listed;
      hopeless = pocket_bound_(polygon_, child_list(), points_, enough) < enough;
    }
    if (!hopeless && !shown && polygon_.size() >= 2 && listed > pocket_max_list_ && listed >= support_min_list_ &&
        listed <= support_most_ratio_ * (needed - 1)) {
      spent += listed;
      const std::int64_t most = support_bound_(polygon_, child_list(), points_, enough);
      hopeless = most < enough;
      if (!hopeless) {
        retest_in = static_cast<std::size_t>(most - enough) + 1;
        // The polygon behind the bound, where it is large enough, shows the
        // way down for as long as the search follows it.
        spent += listed;
        if (support_bound_.witness(child_list(), joined_) >= enough) {
          show(joined_, chosen_.size() + 1);
          shown = true;
        }
      }
    }
    if (!hopeless && !shown && listed <= exact_max_list_) {
      hopeless = completion_bound_(polygon_, child_list(), points_, enough) < enough;
      spent += completion_bound_.work() / 8;
      frame.cut += hopeless ? 1 : 0;
    }
    if (hopeless) {
      revive(killed_mark);
      arena_.resize(arena_mark);
      polygon_.remove_last();
      continue;
    }
    if (arena_.size() > most_listed_) [[unlikely]] {
      return result_ = stop(Result::kTooLarge);
    }
    chosen_.push_back(q);
    if (on_start) start_depth_ = chosen_.size();
    if (chosen_.size() > shown_for_ && off_witness_ == kNoDepth && witness_rank_[static_cast<std::size_t>(q)] < 0) {
      off_witness_ = chosen_.size();
    }
    deepest_ = std::max(deepest_, static_cast<std::int64_t>(chosen_.size()));
    const std::size_t spans_mark = spans_.size();
    const std::size_t span = own ? own_span(begin, end) : frame.span;
    frames_.push_back(
        {begin, end, begin, listed, span, spans_mark, arena_mark, killed_mark, retest_in, tried_ + spent});
  }
}

}  // namespace solver
