#include "edge_order.h"

#include <algorithm>
#include <array>

namespace solver {
namespace {

constexpr std::uint32_t kQuadrantShift = 29;
constexpr std::uint32_t kKeyBits = 31;
// The key of the reverse edge: the quadrant two further on, the same angle
// within it.
constexpr std::uint32_t kReverse = std::uint32_t{1} << 30;

std::uint64_t pack(std::uint32_t key, std::uint32_t from, std::uint32_t to) {
  return std::uint64_t{key} << 32 | std::uint64_t{from} << 16 | to;
}
std::uint32_t key_of(std::uint64_t packed) { return static_cast<std::uint32_t>(packed >> 32); }
DirectedEdge edge_of(std::uint64_t packed) {
  return {static_cast<std::uint32_t>(packed >> 16) & 0xFFFFu, static_cast<std::uint32_t>(packed) & 0xFFFFu};
}

// Calls f(key, i, j) for every pair i < j, with the key of the edge i -> j.
template <class F>
void for_each_pair(std::span<const Point> points, F&& f) {
  const auto m = static_cast<std::uint32_t>(points.size());
  for (std::uint32_t i = 0; i < m; ++i) {
    const Point p = points[i];
    for (std::uint32_t j = i + 1; j < m; ++j) {
      const Point q = points[j];
      f(direction_key(std::int64_t{q.x} - p.x, std::int64_t{q.y} - p.y), i, j);
    }
  }
}

}  // namespace

std::uint32_t direction_key(std::int64_t dx, std::int64_t dy) {
  // Turned by a half turn into the upper half plane, then the quadrant there.
  const bool upper = dy > 0 || (dy == 0 && dx > 0);
  const std::int64_t x = upper ? dx : -dx;
  const std::int64_t y = upper ? dy : -dy;
  const bool second = x <= 0;
  const std::int64_t num = second ? -x : y;
  const std::int64_t den = second ? y - x : x + y;
  // Both below 2^34, so exact as doubles; the quotient is below 1.
  const double angle = static_cast<double>(num) / static_cast<double>(den);
  const auto fraction = static_cast<std::uint32_t>(angle * static_cast<double>(std::uint32_t{1} << kQuadrantShift));
  return (upper ? 0 : kReverse) | (second ? std::uint32_t{1} << kQuadrantShift : 0) | fraction;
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
  keyed_.clear();
  const std::uint32_t low = first_bin << kBinShift;
  const std::uint32_t span = (end_bin - first_bin) << kBinShift;
  // Unsigned wrap-around makes each range test one comparison.
  for_each_pair(points_, [&](std::uint32_t key, std::uint32_t i, std::uint32_t j) {
    if (key - low < span) keyed_.push_back(pack(key, i, j));
    const std::uint32_t back = key ^ kReverse;
    if (back - low < span) keyed_.push_back(pack(back, j, i));
  });
}

void EdgeOrder::sort_exactly() {
  // By key: least significant digit first, three digits of 11 bits.
  scratch_.resize(keyed_.size());
  for (int shift = 32; shift < 32 + 33; shift += 11) {
    std::array<std::size_t, 2049> start{};
    for (const std::uint64_t e : keyed_) ++start[((e >> shift) & 2047u) + 1];
    for (std::size_t d = 0; d < 2048; ++d) start[d + 1] += start[d];
    for (const std::uint64_t e : keyed_) scratch_[start[(e >> shift) & 2047u]++] = e;
    keyed_.swap(scratch_);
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
