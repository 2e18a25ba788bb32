// The edge order: counting the keys, producing a chunk of key ranges, and
// sorting it.
#include "order/edge_order.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kernels/direction_key.h"
#include "kernels/kernel_table.h"
#include "order/equal_keys.h"
#include "order/radix_sort.h"

namespace solver {
namespace {

std::uint64_t pack(std::uint32_t key, std::uint32_t from, std::uint32_t to) {
  return std::uint64_t{key} << 32 | std::uint64_t{from} << 16 | to;
}
std::uint32_t key_of(std::uint64_t packed) { return static_cast<std::uint32_t>(packed >> 32) & kKeyMask; }

// Calls f(key, i, j) for every pair i < j, with the key of the edge i -> j.
template <class F>
void for_each_pair(std::span<const Point> points, F&& f) {
  const auto m = static_cast<std::uint32_t>(points.size());
  std::vector<std::uint32_t> keys(points.size());
  for (std::uint32_t i = 0; i < m; ++i) {
    kernels().edge_keys(points[i], points.data() + i + 1, m - i - 1, keys.data());
    for (std::uint32_t j = i + 1; j < m; ++j) f(keys[j - i - 1], i, j);
  }
}

}  // namespace

EdgeOrder::EdgeOrder(std::span<const Point> points, std::size_t capacity)
    : points_(points), bin_count_((std::size_t{1} << (kKeyBits - kBinShift)) + 1, 0), capacity_(capacity) {
  for_each_pair(points_, [this](std::uint32_t key, std::uint32_t, std::uint32_t) {
    ++bin_count_[key >> kBinShift];
    ++bin_count_[(key ^ kKeyReverse) >> kBinShift];
  });
}

bool EdgeOrder::next() {
  const auto bins = static_cast<std::uint32_t>(bin_count_.size() - 1);
  while (next_bin_ < bins && bin_count_[next_bin_] == 0) ++next_bin_;
  if (next_bin_ == bins) return false;
  std::uint32_t end = next_bin_;
  std::uint64_t held = 0;
  while (end < bins && (end == next_bin_ || held + bin_count_[end] <= capacity_)) held += bin_count_[end++];
  if (held > edges_.capacity()) {
    // Room for the largest piece to come, taken once where possible, and the
    // old room freed first, so that two never coexist.
    std::uint64_t left = 0;
    for (std::uint32_t b = next_bin_; b < bins; ++b) left += bin_count_[b];
    edges_ = {};
    edges_.reserve(static_cast<std::size_t>(std::max<std::uint64_t>(held, std::min<std::uint64_t>(capacity_, left))));
  }
  collect(next_bin_, end);
  next_bin_ = end;
  sort_exactly();
  return true;
}

void EdgeOrder::collect(std::uint32_t first_bin, std::uint32_t end_bin) {
  // Straight into place by bucket (their counts are known from the bins'),
  // then sorted bucket by bucket in cache.
  const std::uint32_t low = first_bin << kBinShift;
  const std::uint32_t span = (end_bin - first_bin) << kBinShift;
  bucket_shift_ = kBinShift;
  while (((span - 1) >> bucket_shift_) >= kBuckets) ++bucket_shift_;
  // Buckets are aligned to their size, so that a bucket's keys differ only
  // in their lower bucket_shift_ bits; the piece meets kBuckets + 1 of them
  // at most.
  const int bins_per_bucket = bucket_shift_ - kBinShift;
  const std::uint32_t first_bucket = first_bin >> bins_per_bucket;
  bucket_start_.assign(((end_bin - 1) >> bins_per_bucket) - first_bucket + 2, 0);
  for (std::uint32_t b = first_bin; b < end_bin; ++b) {
    bucket_start_[(b >> bins_per_bucket) - first_bucket + 1] += bin_count_[b];
  }
  for (std::size_t b = 1; b < bucket_start_.size(); ++b) bucket_start_[b] += bucket_start_[b - 1];
  edges_.resize(static_cast<std::size_t>(bucket_start_.back()));
  std::uint64_t* const out = edges_.data();
  std::vector<std::uint64_t> next(bucket_start_.begin(), bucket_start_.end() - 1);
  // Points sorted lower-left first: an edge from an earlier point to a later
  // one points into the upper half plane, its reverse into the lower, so a
  // piece within one half needs one test a pair. Unsigned wrap-around makes
  // each range test one comparison; the pairs that pass are gathered without
  // a branch, then placed.
  const bool upper = (first_bin << kBinShift) < kKeyReverse;
  const bool lower = ((end_bin << kBinShift) - 1) >= kKeyReverse;
  const auto m = static_cast<std::uint32_t>(points_.size());
  std::vector<std::uint32_t> keys(points_.size());
  std::vector<std::uint32_t> hits(points_.size());
  for (std::uint32_t i = 0; i < m; ++i) {
    const std::uint32_t count = m - i - 1;
    kernels().edge_keys(points_[i], points_.data() + i + 1, count, keys.data());
    for (int half = 0; half < 2; ++half) {
      if (!(half == 0 ? upper : lower)) continue;
      // The reverse of an upper edge has the key kKeyReverse further on.
      const std::uint32_t base = half == 0 ? low : low - kKeyReverse;
      std::size_t found = 0;
      for (std::uint32_t j = 0; j < count; ++j) {
        hits[found] = j;
        found += keys[j] - base < span ? 1 : 0;
      }
      for (std::size_t h = 0; h < found; ++h) {
        const std::uint32_t j = hits[h];
        const std::uint32_t key = half == 0 ? keys[j] : keys[j] ^ kKeyReverse;
        const std::uint32_t from = half == 0 ? i : i + 1 + j, to = half == 0 ? i + 1 + j : i;
        out[next[(key >> bucket_shift_) - first_bucket]++] = pack(key, from, to);
      }
    }
  }
}

void EdgeOrder::sort_exactly() {
  std::uint64_t* const packed = edges_.data();
  // Within a bucket only the key's lower bucket_shift_ bits differ.
  for (std::size_t bucket = 0; bucket + 1 < bucket_start_.size(); ++bucket) {
    std::uint64_t* const first = packed + bucket_start_[bucket];
    const auto size = static_cast<std::size_t>(bucket_start_[bucket + 1] - bucket_start_[bucket]);
    if (size <= 48) {
      std::sort(first, first + size);
      continue;
    }
    radix_sort_bits(first, size, scratch_, 32, 32 + bucket_shift_);
  }
  // Equal keys are near-equal directions: ordered exactly, and grouped where
  // they are equal, each group in the order its sweeps relax it.
  order_equal_keys(
      packed, edges_.size(), key_of,
      [this](std::uint64_t bits) {
        const OrderedEdge e(bits);
        return points_[e.to()] - points_[e.from()];
      },
      [](std::uint64_t bits) {
        const OrderedEdge e(bits);
        return std::pair{e.from(), e.to()};
      },
      std::uint64_t{1} << 63);
}

}  // namespace solver
