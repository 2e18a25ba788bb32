#include "sorted_sample.h"

#include <array>
#include <vector>

#include "line_stage.h"

namespace generator {
namespace {

constexpr std::size_t kSortBuckets = 1024;
// Room for every bucket to start on a whole line.
constexpr std::size_t kSortSlack = kSortBuckets * kLine;

// The first round, sorted as it is drawn: one pass over a copy of the stream
// counts the values' top 10 bits, a second pass draws the same values straight
// into their buckets through a LineStage, and each bucket (a few thousand
// values) is radix-sorted by its two lower 10-bit digits in a small scratch
// buffer that stays in cache and written back without its repeats. Buckets
// start on whole cache lines (`values` has room for kSortSlack more values),
// and the list ends packed from the start of `values`. Touches no memory
// beyond the values themselves; returns how many distinct values there are.
std::size_t draw_sorted(DrawStream& stream, std::uint32_t* values, std::size_t count) {
  constexpr std::size_t kBuckets = kSortBuckets;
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
  std::array<std::size_t, kBuckets> end{};
  for (std::size_t b = 0; b < kBuckets; ++b) {
    end[b] = begin[b] + begin[b + 1];
    begin[b + 1] = (end[b] + kLine - 1) / kLine * kLine;
  }
  std::array<std::size_t, kBuckets> next;
  std::copy(begin.begin(), begin.end() - 1, next.begin());
  {
    LineStage<kBuckets> staged;
    for (std::size_t left = count; left > 0;) {
      const std::span<const std::uint32_t> block = stream.block();
      const std::size_t used = std::min(left, block.size());
      for (std::size_t i = 0; i < used; ++i) {
        const std::uint32_t v = block[i];
        const std::size_t b = top(v);
        if (const std::uint32_t* line = staged.add(b, v)) {
          stream_line(values + next[b], line);
          next[b] += kLine;
        }
      }
      stream.take(used);
      left -= used;
    }
    streamed_lines_done();
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const std::span<const std::uint32_t> rest = staged.take_rest(b);
      std::copy(rest.begin(), rest.end(), values + next[b]);
    }
  }
  std::size_t largest = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) largest = std::max(largest, end[b] - begin[b]);
  std::vector<std::uint32_t> scratch(largest);
  std::size_t distinct = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    std::uint32_t* const first = values + begin[b];
    const std::size_t size = end[b] - begin[b];
    if (size <= 64) {
      std::sort(first, first + size);
    } else {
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
    // Buckets share no value, so repeats sit within one. The write never
    // passes the read, and a value no later read needs.
    std::uint32_t previous = ~std::uint32_t{0};
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint32_t v = first[i];
      values[distinct] = v;
      distinct += v != previous ? 1 : 0;
      previous = v;
    }
  }
  return distinct;
}

// The first position in the ascending [from, end) that is not below v, by
// doubling steps from `from`: the searched values are ascending too, so each
// search starts where the last ended and is short.
const std::uint32_t* gallop(const std::uint32_t* from, const std::uint32_t* end, std::uint32_t v) {
  std::size_t step = 1;
  const std::uint32_t* low = from;
  while (static_cast<std::size_t>(end - low) > step && low[step] < v) {
    low += step;
    step *= 2;
  }
  return std::lower_bound(low, std::min(end, low + step + 1), v);
}

}  // namespace

SortedSample::SortedSample(DrawStream& stream, std::size_t count) : values_(count + kSortSlack) {
  const std::uint32_t* const values = values_.data();
  first_ = draw_sorted(stream, values_.data(), count);
  // Later rounds are small: their new values are kept apart, sorted, each
  // with its place among the first round's.
  std::vector<std::uint32_t> fresh, kept, merged;
  std::vector<std::size_t> kept_at, merged_at;
  while (first_ + later_.size() < count) {
    // Exactly as many draws as values are missing: a round never overshoots.
    fresh.resize(count - first_ - later_.size());
    stream.fill(fresh.data(), fresh.size());
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    // Drop what the first round holds.
    kept.clear();
    kept_at.clear();
    const std::uint32_t* at = values;
    for (const std::uint32_t v : fresh) {
      at = gallop(at, values + first_, v);
      if (at == values + first_ || *at != v) {
        kept.push_back(v);
        kept_at.push_back(static_cast<std::size_t>(at - values));
      }
    }
    // Merge with the earlier rounds' values, dropping what they hold.
    merged.clear();
    merged_at.clear();
    std::size_t i = 0, j = 0;
    while (i < later_.size() || j < kept.size()) {
      if (j == kept.size() || (i < later_.size() && later_[i] < kept[j])) {
        merged.push_back(later_[i]);
        merged_at.push_back(later_at_[i++]);
      } else {
        if (i < later_.size() && later_[i] == kept[j]) ++i;
        merged.push_back(kept[j]);
        merged_at.push_back(kept_at[j++]);
      }
    }
    later_.swap(merged);
    later_at_.swap(merged_at);
  }
}

}  // namespace generator
