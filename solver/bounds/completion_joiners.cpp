// The candidates that lie on some completion of a prefix: the completion
// bound's pocket edges, swept forward and back for every root at once, from
// the first root that a plain pass finds a polygon large enough for.
#include <algorithm>

#include "bounds/completion_bound.h"
#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"

namespace solver {
namespace {

// Roots a plain pass of the dead check takes at once: a pass of the
// narrow kernels in 512 bits, as many as the ranking's own passes take; in
// 8-bit lanes, twice as many.
constexpr std::size_t kRootsAPlainBatch = 2 * static_cast<std::size_t>(kRootsAPass);
constexpr std::size_t kRootsAByteBatch = 2 * kRootsAPlainBatch;

}  // namespace

bool CompletionBound::joiners(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                              std::span<const Point> points, std::int64_t enough, std::vector<std::int32_t>& joined,
                              std::uint64_t most_steps) {
  joined.clear();
  work_ = candidates.size();
  steps_wanted_ = 0;
  if (polygon.size() < 2 || polygon.size() + candidates.size() > kMaxSweepPoints) return false;
  if (enough > static_cast<std::int64_t>(candidates.size())) return true;
  // A batch of roots costs a pass forward and one back, each logging its
  // rises, dearer than plain passes: counted as two, rankings of dead
  // prefixes before the table made Gaussian n = 1000 at k = L take 1.31 of
  // the earlier build's time, counted as six 1.06 (medians of 9 and 15
  // pairs).
  constexpr Passes kRanking{kRootsAPass, 6, 1};
  const Pockets pockets = order_pockets(polygon, candidates, points, enough, kRanking, {most_joiner_edges_, true},
                                        std::max(most_work_, most_steps), slice_edges_, bucket_from_edges_, most_steps);
  if (pockets.state == Pockets::kSkipped) return false;
  if (pockets.state == Pockets::kDecided) return true;  // no polygon is large enough
  roots_.clear();
  for (std::int32_t r = 0; r <= pockets.roots; ++r) {
    if (skip_[static_cast<std::size_t>(r)] == 0) roots_.push_back(r);
  }
  const std::int64_t needed = static_cast<std::int64_t>(polygon.size()) + enough;
  // One pass first: the longest walk from root to root often shows that no
  // polygon is large enough, where the ranking takes six for each batch of
  // roots (on 10^5 uniform points at k = 200 it showed it for 176 of 177
  // dead prefixes, of 8 to 22 corners, by 27 points at the median). Its
  // work still counts the ranking's steps, so that the rankings of the
  // prefixes above come when they did: counted as the pass alone, they
  // came later, and 10^6 uniform points at k = 275 took 1.13 of the time.
  // A large order comes in buckets, whose walk bounds as
  // well as the exact one nearly always (on 10^5 uniform points at k =
  // 200, within two points on every dead prefix): it is put in exact order
  // only where that walk leaves room.
  if (pockets.state == Pockets::kBucketed) {
    if (longest_root_walk_in_groups(sweep_, bucket_begin_, bucket_walk_orders(), pockets.total, roots_) < needed) {
      return true;
    }
    finish_buckets();
  }
  if (longest_root_walk(sweep_, pockets.total, roots_) < needed) return true;
  // The largest rankings give back their sort's memory before the sweep,
  // whose log then fits beside their edges within the run's limit: where
  // the room of the edges and of the sort's keys and scratch is more than
  // it is at keep_sort_most_edges_ edges with a slice's keys. Not before
  // the walk: after a dead prefix's, the next order took fresh memory
  // (10^6 uniform points at k = 275: 0.97 of the time, a peak of 387 MiB
  // rather than 408).
  const std::uint64_t kept_bytes = 4 * keep_sort_most_edges_ + 16 * slice_edges_;
  if (4 * sweep_.capacity() + 8 * (keys_.capacity() + scratch_.capacity()) > kept_bytes) {
    RadixScratch().swap(scratch_);
    decltype(keys_)().swap(keys_);
  }
  // Most prefixes that get this far are dead all the same (on 10^5 uniform
  // points at k = 192, each of the first nine), and a batch of roots costs
  // the ranking two passes that log their rises, and a third in segments,
  // where the largest polygon from each root takes one plain pass. So the
  // roots go a batch at a time through that pass first: a root whose
  // polygons are all too small changes no entry that reaches `needed`, and
  // only from the first batch with a large enough one are the roots ranked
  // (the ranking then sweeps back only the batches whose forward pass
  // closes a walk that long). Each pass drops the edges below its batch's
  // first root, as the ranking's own first pass from there would.
  // Where `needed` fits 8-bit lanes, so does the check, whatever the walks'
  // lengths: lanes that stop at 127 never fall below a completion's length.
  const std::int32_t walk = walk_bound(roots_.size(), needed, pockets.total, kShortLanesLongestWalk);
  const bool in_bytes = needed <= kByteLanesLongestWalk;
  const SweepLanesKernel check = in_bytes ? kernels().sweep_lanes_byte_capped : lanes_kernel(pockets.total, walk);
  const std::size_t check_batch = in_bytes ? kRootsAByteBatch : kRootsAPlainBatch;
  // The ranking starts where a batch of its own width would: in 8-bit
  // lanes the check's batch is twice that, and each root's polygon tells
  // which half to start from (from the first half where the second alone
  // holds one large enough, a ranking of 2 10^4 points at k = 126 logged
  // more rises in a pass than it may, and was given up).
  checked_.assign(static_cast<std::size_t>(pockets.total), 0);
  // Where the check takes more than one pass, one pass with several roots
  // to a lane comes first (sweep_groups): each root's entry is then the
  // longest walk back to it from a root of its lane, at least its largest
  // polygon, and a root whose entry falls short goes. Again while a pass
  // drops at least a check's batch of roots, which pays for it: with fewer
  // roots to a lane the walks back to them are shorter. On 2 10^4 uniform
  // points at k = 125, 8 of the 17 prefixes that took it were dead after
  // it, and the other 9 kept 862 roots (of 5379 in all 17), with passes
  // again while one dropped half the roots: 0.88 of the run's time in a
  // single run (one pass each, 0.90; a lane's roots next to each other
  // rather than apart, 0.94); again while one drops a batch, 3.4 s rather
  // than 6.6 (and as fast again while one drops an eighth or any).
  const SweepGroupsKernel groups = in_bytes ? kernels().sweep_groups_byte_capped : groups_kernel(pockets.total, walk);
  while (roots_.size() > check_batch) {
    const std::size_t had = roots_.size();
    groups(sweep_, pockets.total, roots_, checked_);
    std::erase_if(roots_, [&](std::int32_t r) { return checked_[static_cast<std::size_t>(r)] < needed; });
    if (roots_.empty()) return true;  // no root has a polygon large enough
    if (had - roots_.size() < check_batch) break;
  }
  const std::span<std::int32_t> checked = in_bytes ? std::span<std::int32_t>(checked_) : std::span<std::int32_t>();
  const auto m_wide = static_cast<std::int32_t>(polygon.size());
  const auto needed_wide = static_cast<std::int32_t>(needed);
  std::span<const std::int32_t> live = roots_;
  while (!live.empty()) {
    const std::span<const std::int32_t> batch = live.first(std::min(live.size(), check_batch));
    if (check(sweep_, pockets.total, batch, -1, m_wide, needed_wide, checked) >= needed) {
      std::size_t first = 0;
      while (in_bytes && checked_[static_cast<std::size_t>(batch[first])] < needed) ++first;
      live = live.subspan(first / kRootsAPlainBatch * kRootsAPlainBatch);
      break;
    }
    live = live.subspan(batch.size());
  }
  if (live.empty()) return true;  // no root has a polygon large enough
  // Made for its check alone, a live prefix is ranked all the same where
  // the ranking's passes over the edges left, for the roots left, are
  // within the steps allowed: the check has cut most of both (on 10^5
  // uniform points at k = 190, 0.54 of the time; 2 10^4 at k = 125, 0.71).
  // Otherwise the ranking waits for those steps.
  if (pockets.check_only) {
    const std::uint64_t sweeps = kRanking.for_roots(live.size(), kRanking.per_batch);
    const auto steps = static_cast<std::uint64_t>(static_cast<double>(sweep_.size() * (sweeps + 4)) *
                                                  pockets.steps_an_edge);  // as order_pockets counts them
    if (steps > std::max(most_work_, most_steps)) {
      steps_wanted_ = steps;
      return false;
    }
    work_ += sweep_.size() * sweeps;
  }
  through_.assign(static_cast<std::size_t>(pockets.total), 0);
  // A root whose polygons the table rules out has none of enough corners,
  // so the roots skipped change no entry that reaches it.
  if (!through_kernel(pockets.total, walk)(sweep_, pockets.total, live, through_, needed_wide, joiner_log_)) {
    return false;
  }
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    if (through_[static_cast<std::size_t>(number_[i])] >= needed) joined.push_back(placed_[i].index);
  }
  std::sort(joined.begin(), joined.end());
  return true;
}

}  // namespace solver
