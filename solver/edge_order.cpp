#include "edge_order.h"

#include <algorithm>
#include <array>

#include "radix_sort.h"

namespace solver {
namespace {

constexpr std::uint32_t kQuadrantShift = 29;
constexpr std::uint32_t kKeyBits = 31;
// The key of the reverse edge: the quadrant two further on, the same angle
// within it.
constexpr std::uint32_t kReverse = std::uint32_t{1} << 30;
constexpr double kFractionScale = static_cast<double>(std::uint32_t{1} << kQuadrantShift);

std::uint64_t pack(std::uint32_t key, std::uint32_t from, std::uint32_t to) {
  return std::uint64_t{key} << 32 | std::uint64_t{from} << 16 | to;
}
std::uint32_t key_of(std::uint64_t packed) { return static_cast<std::uint32_t>(packed >> 32); }
DirectedEdge edge_of(std::uint64_t packed) {
  return {static_cast<std::uint32_t>(packed >> 16) & 0xFFFFu, static_cast<std::uint32_t>(packed) & 0xFFFFu};
}

// The key of the direction (dx, dy), not both zero. Differences of 32-bit
// coordinates are exact as doubles (below 2^33), and so are the numerator and
// denominator; their quotient is correctly rounded and below 1. Branch-free,
// so that the loop below vectorises.
inline std::uint32_t key_of_difference(double dx, double dy) {
  // Turned by a half turn into the upper half plane, then the quadrant there.
  const bool upper = dy > 0 || (dy == 0 && dx > 0);
  const double x = upper ? dx : -dx, y = upper ? dy : -dy;
  const bool second = x <= 0;
  const double num = second ? -x : y, den = second ? y - x : x + y;
  const auto fraction = static_cast<std::uint32_t>(static_cast<std::int32_t>(num / den * kFractionScale));
  return (upper ? 0 : kReverse) | (second ? std::uint32_t{1} << kQuadrantShift : 0) | fraction;
}

// The keys of the edges from p to q[0 .. count), built for the widest vectors the
// processor has, chosen when the program loads.
#if defined(__x86_64__) && defined(__linux__) && !defined(__clang__)
[[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
void keys_from(Point p, const Point* q, std::size_t count, std::uint32_t* keys) {
  const double px = p.x, py = p.y;
  for (std::size_t j = 0; j < count; ++j) keys[j] = key_of_difference(q[j].x - px, q[j].y - py);
}

// Calls f(key, i, j) for every pair i < j, with the key of the edge i -> j.
template <class F>
void for_each_pair(std::span<const Point> points, F&& f) {
  const auto m = static_cast<std::uint32_t>(points.size());
  std::vector<std::uint32_t> keys(points.size());
  for (std::uint32_t i = 0; i < m; ++i) {
    keys_from(points[i], points.data() + i + 1, m - i - 1, keys.data());
    for (std::uint32_t j = i + 1; j < m; ++j) f(keys[j - i - 1], i, j);
  }
}

}  // namespace

std::uint32_t direction_key(std::int64_t dx, std::int64_t dy) {
  return key_of_difference(static_cast<double>(dx), static_cast<double>(dy));
}

EdgeOrder::EdgeOrder(std::span<const Point> points, std::size_t capacity)
    : points_(points), bin_count_((std::size_t{1} << (kKeyBits - kBinShift)) + 1, 0), capacity_(capacity) {
  for_each_pair(points_, [this](std::uint32_t key, std::uint32_t, std::uint32_t) {
    ++bin_count_[key >> kBinShift];
    ++bin_count_[(key ^ kReverse) >> kBinShift];
  });
}

bool EdgeOrder::next() {
  const auto bins = static_cast<std::uint32_t>(bin_count_.size() - 1);
  while (next_bin_ < bins && bin_count_[next_bin_] == 0) ++next_bin_;
  if (next_bin_ == bins) return false;
  std::uint32_t end = next_bin_;
  std::uint64_t held = 0;
  while (end < bins && (end == next_bin_ || held + bin_count_[end] <= capacity_)) held += bin_count_[end++];
  keyed_.reserve(static_cast<std::size_t>(held));
  collect(next_bin_, end);
  next_bin_ = end;
  sort_exactly();
  return true;
}

void EdgeOrder::collect(std::uint32_t first_bin, std::uint32_t end_bin) {
  // Straight into place by bin (their counts are known), then sorted bin by
  // bin in cache.
  bin_start_.assign(end_bin - first_bin + 1, 0);
  for (std::uint32_t b = first_bin; b < end_bin; ++b) {
    bin_start_[b - first_bin + 1] = bin_start_[b - first_bin] + bin_count_[b];
  }
  keyed_.resize(static_cast<std::size_t>(bin_start_.back()));
  std::vector<std::uint64_t> next(bin_start_.begin(), bin_start_.end() - 1);
  const std::uint32_t low = first_bin << kBinShift;
  const std::uint32_t span = (end_bin - first_bin) << kBinShift;
  // Points sorted lower-left first: an edge from an earlier point to a later
  // one points into the upper half plane, its reverse into the lower, so a
  // piece within one half needs one test a pair. Unsigned wrap-around makes
  // each range test one comparison.
  const bool upper = (first_bin << kBinShift) < kReverse;
  const bool lower = ((end_bin << kBinShift) - 1) >= kReverse;
  const auto place = [&](std::uint32_t key, std::uint32_t from, std::uint32_t to) {
    keyed_[static_cast<std::size_t>(next[(key - low) >> kBinShift]++)] = pack(key, from, to);
  };
  for_each_pair(points_, [&](std::uint32_t key, std::uint32_t i, std::uint32_t j) {
    if (upper && key - low < span) place(key, i, j);
    const std::uint32_t back = key ^ kReverse;
    if (lower && back - low < span) place(back, j, i);
  });
}

void EdgeOrder::sort_exactly() {
  // Within a bin only the key's lower 15 bits differ: two digits of 8 bits,
  // least significant first, in a scratch buffer that stays in cache.
  for (std::size_t bin = 0; bin + 1 < bin_start_.size(); ++bin) {
    const auto first = keyed_.begin() + static_cast<std::ptrdiff_t>(bin_start_[bin]);
    const auto size = static_cast<std::size_t>(bin_start_[bin + 1] - bin_start_[bin]);
    if (size <= 48) {
      std::sort(first, first + static_cast<std::ptrdiff_t>(size));
      continue;
    }
    radix_sort_bits(&*first, size, scratch_, 32, 32 + 16);
  }
  // Equal keys are near-equal directions: ordered exactly, and grouped where
  // they are equal.
  const auto direction = [this](std::uint64_t packed) {
    const DirectedEdge e = edge_of(packed);
    return points_[e.to] - points_[e.from];
  };
  edges_.resize(keyed_.size());
  group_end_.assign(keyed_.size(), 1);
  for (std::size_t begin = 0; begin < keyed_.size();) {
    std::size_t end = begin + 1;
    while (end < keyed_.size() && key_of(keyed_[end]) == key_of(keyed_[begin])) ++end;
    if (end - begin > 1) {
      std::sort(keyed_.begin() + static_cast<std::ptrdiff_t>(begin), keyed_.begin() + static_cast<std::ptrdiff_t>(end),
                [&](std::uint64_t a, std::uint64_t b) { return direction_less(direction(a), direction(b)); });
      for (std::size_t i = begin; i + 1 < end; ++i) {
        group_end_[i] = direction_less(direction(keyed_[i]), direction(keyed_[i + 1])) ? 1 : 0;
      }
    }
    for (std::size_t i = begin; i < end; ++i) edges_[i] = edge_of(keyed_[i]);
    begin = end;
  }
}

}  // namespace solver
