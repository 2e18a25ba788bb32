#include "sorted_sample.h"

#include <array>
#include <vector>

namespace generator {
namespace {

// The first round, sorted as it is drawn: one pass over a copy of the stream
// counts the values' top 10 bits, a second pass draws the same values straight
// into their buckets, and each bucket (a few thousand values) is radix-sorted
// by its two lower 10-bit digits in a small scratch buffer that stays in cache.
// Touches no memory beyond the values themselves.
void draw_sorted(DrawStream& stream, std::uint32_t* values, std::size_t count) {
  constexpr std::size_t kBuckets = 1024;
  const auto top = [](std::uint32_t v) { return v >> 20; };
  std::array<std::size_t, kBuckets + 1> begin{};
  DrawStream counting = stream;
  for (std::size_t left = count; left > 0;) {
    const std::span<const std::uint32_t> block = counting.block();
    const std::size_t used = std::min(left, block.size());
    for (std::size_t i = 0; i < used; ++i) ++begin[top(block[i]) + 1];
    counting.take(used);
    left -= used;
  }
  for (std::size_t b = 0; b < kBuckets; ++b) begin[b + 1] += begin[b];
  std::array<std::size_t, kBuckets> next;
  std::copy(begin.begin(), begin.end() - 1, next.begin());
  for (std::size_t left = count; left > 0;) {
    const std::span<const std::uint32_t> block = stream.block();
    const std::size_t used = std::min(left, block.size());
    for (std::size_t i = 0; i < used; ++i) values[next[top(block[i])]++] = block[i];
    stream.take(used);
    left -= used;
  }
  std::size_t largest = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) largest = std::max(largest, begin[b + 1] - begin[b]);
  std::vector<std::uint32_t> scratch(largest);
  for (std::size_t b = 0; b < kBuckets; ++b) {
    std::uint32_t* const first = values + begin[b];
    const std::size_t size = begin[b + 1] - begin[b];
    if (size <= 64) {
      std::sort(first, first + size);
      continue;
    }
    std::array<std::array<std::uint32_t, 1024>, 2> start{};
    for (std::size_t i = 0; i < size; ++i) {
      ++start[0][first[i] & 1023u];
      ++start[1][(first[i] >> 10) & 1023u];
    }
    for (auto& digit : start) {
      std::uint32_t sum = 0;
      for (std::uint32_t& c : digit) {
        const std::uint32_t here = c;
        c = sum;
        sum += here;
      }
    }
    for (std::size_t i = 0; i < size; ++i) scratch[start[0][first[i] & 1023u]++] = first[i];
    for (std::size_t i = 0; i < size; ++i) first[start[1][(scratch[i] >> 10) & 1023u]++] = scratch[i];
  }
}

}  // namespace

SortedSample::SortedSample(DrawStream& stream, std::size_t count) : values_(count) {
  std::uint32_t* const values = values_.data();
  draw_sorted(stream, values, count);
  const std::size_t first = static_cast<std::size_t>(std::unique(values, values + count) - values);
  // Later rounds are small: their new values are kept apart, sorted, and
  // merged with the first round's once at the end, so the large list moves
  // only once.
  std::vector<std::uint32_t> later, fresh, kept;
  while (first + later.size() < count) {
    // Exactly as many draws as values are missing: a round never overshoots.
    fresh.resize(count - first - later.size());
    stream.fill(fresh.data(), fresh.size());
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    // Drop what the first round holds (searching on from the last find).
    kept.clear();
    std::uint32_t* at = values;
    for (const std::uint32_t v : fresh) {
      at = std::lower_bound(at, values + first, v);
      if (at == values + first || *at != v) kept.push_back(v);
    }
    const std::size_t before = later.size();
    later.insert(later.end(), kept.begin(), kept.end());
    std::inplace_merge(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(before), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
  }
  // Merge from the back into the room after the first round's values.
  std::size_t i = first, j = later.size();
  for (std::size_t w = count; j > 0;) values[--w] = i > 0 && values[i - 1] > later[j - 1] ? values[--i] : later[--j];
  size_ = count;
}

}  // namespace generator
