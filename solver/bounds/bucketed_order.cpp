// A ranking's edge order finished from its buckets. The fill (order_pockets)
// dealt each edge into the bucket of its turned key, in the order the rows
// made them, so each bucket holds its edges in that order; sorting each
// bucket stably by key, with ties put in order as one sort would, gives
// exactly the order that one stable sort of all the keys gives, since
// equal keys share a bucket and the buckets follow the keys.
//
// Cost: O(E) for E edges, each key made once more from the two points it
// joins (within 2^15 points, in cache), and each bucket, some thousands of
// edges at most where directions vary, sorted in cache. Memory: 8 bytes an
// edge of the largest bucket. Verified by the rankings' tests against a
// plain count, with orders in buckets, and by the differential tests of the
// search.
#include <algorithm>
#include <cstdint>
#include <span>

#include "bounds/completion_bound.h"
#include "kernels/direction_key.h"
#include "kernels/sweep_edge.h"
#include "order/radix_sort.h"

namespace solver {

void CompletionBound::finish_buckets() {
  std::uint32_t* const edges = sweep_.data();
  for (std::size_t b = 0; b < kBuckets; ++b) {
    const std::uint32_t begin = bucket_begin_[b], end = bucket_begin_[b + 1];
    if (end - begin == 1) edges[begin] |= kSweepStartsGroup;
    if (end - begin <= 1) continue;
    keys_.resize(end - begin);
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t e = edges[i];
      const Vec edge = coords_[(e >> kSweepEndBits) & kSweepEndMask] - coords_[e & kSweepEndMask];
      // Turned as turned_row_keys turns them, but for the edges just
      // before the cut, a turn later: those lie in the last bucket, all
      // with one key, which no bit below the bucket's tells apart.
      const std::uint32_t key = (direction_key(edge.x, edge.y) - cut_key_) & kKeyMask;
      keys_[i - begin] = std::uint64_t{key} << 32 | e;
    }
    // The keys agree above the bucket's bits.
    radix_sort_bits(keys_.data(), keys_.size(), scratch_, 32, 32 + kBucketShift);
    order_ties(ranked_);
    for (std::uint32_t i = begin; i < end; ++i) edges[i] = static_cast<std::uint32_t>(keys_[i - begin]);
  }
}

std::span<const GroupOrder> CompletionBound::bucket_walk_orders() {
  bucket_order_.assign(kBuckets, GroupOrder::kAny);
  if (!ranked_) return bucket_order_;
  // The raw key of a turned one; the last, a turn later, is the cut's own.
  const auto raw = [this](std::uint64_t turned) {
    return turned == kAllTurnedKeys - 1 ? cut_key_ : static_cast<std::uint32_t>(turned + cut_key_) & kKeyMask;
  };
  for (std::size_t b = 0; b < kBuckets; ++b) {
    const std::uint64_t first = std::uint64_t{b} << kBucketShift;
    const std::uint64_t last = std::min(first + (std::uint64_t{1} << kBucketShift), kAllTurnedKeys) - 1;
    // Keys rise with the direction from the x axis's (0) through its
    // reverse's (kKeyReverse): a bucket whose ends lie in one half lies in
    // it (one that passes the x axis from below ends in the other).
    const bool upper = raw(first) < kKeyReverse;
    if (upper != (raw(last) < kKeyReverse)) continue;
    bucket_order_[b] = upper ? GroupOrder::kListed : GroupOrder::kReversed;
  }
  return bucket_order_;
}

}  // namespace solver
