// The sorted sample: the first round bucketed as it is drawn, the second
// drawn ahead and placed among it, the later rounds merged in the walk.
#include "sample/sorted_sample.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "sample/line_stage.h"

namespace generator {
namespace {

// Buckets by the top 10 of the values' 30 bits (the last one only partly used).
constexpr std::size_t kSortBuckets = (kMaxValue >> 20) + 1;

// Room in each bucket: its expected share of `count` values, eight standard
// deviations and a little more, in whole lines, so that overflow is rare.
std::size_t bucket_room(std::size_t count) {
  const double share = static_cast<double>(count) * static_cast<double>(1u << 20) / static_cast<double>(kValueCount);
  const auto room = static_cast<std::size_t>(share + 8 * std::sqrt(share)) + 64;
  return (room + kLine - 1) / kLine * kLine;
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

// The second round, drawn ahead of the first round's sort so that its values
// meet their buckets while those sit in cache: the draws are taken from a
// copy of the stream, as many as the second round will need but for a
// vanishing chance (the sample then falls back to a round of its own).
struct Lookahead {
  // (value << 32) | draw number, ascending, and where each bucket's draws start.
  std::vector<std::uint64_t> draws;
  std::array<std::size_t, kSortBuckets + 1> begin{};
  // For each draw: the number of the first round's distinct values below it,
  // and whether the first round holds it.
  std::vector<std::size_t> at;
  std::vector<std::uint8_t> held;

  Lookahead(DrawStream& stream, std::size_t size) : draws(size), at(size), held(size) {
    std::vector<std::uint32_t> drawn(size);
    stream.fill(drawn.data(), size);
    for (const std::uint32_t v : drawn) ++begin[(v >> 20) + 1];
    for (std::size_t b = 0; b < kSortBuckets; ++b) begin[b + 1] += begin[b];
    std::array<std::size_t, kSortBuckets> next;
    std::copy(begin.begin(), begin.end() - 1, next.begin());
    for (std::size_t i = 0; i < size; ++i) draws[next[drawn[i] >> 20]++] = std::uint64_t{drawn[i]} << 32 | i;
    for (std::size_t b = 0; b < kSortBuckets; ++b) {
      std::sort(draws.begin() + static_cast<std::ptrdiff_t>(begin[b]),
                draws.begin() + static_cast<std::ptrdiff_t>(begin[b + 1]));
    }
  }

  // Places the draws of bucket b among its distinct values [first, end) of
  // the list at `values`.
  void place(std::size_t b, const std::uint32_t* values, std::size_t first, std::size_t end) {
    const std::uint32_t* from = values + first;
    for (std::size_t k = begin[b]; k < begin[b + 1]; ++k) {
      const auto v = static_cast<std::uint32_t>(draws[k] >> 32);
      from = gallop(from, values + end, v);
      at[k] = static_cast<std::size_t>(from - values);
      held[k] = from != values + end && *from == v ? 1 : 0;
    }
  }
};

// The draws a second round is expected to need, with room for 8 standard
// deviations and more.
std::size_t lookahead_size(std::size_t count) {
  const double r = static_cast<double>(kValueCount);
  const double n = static_cast<double>(count);
  // Repeats among n uniform draws from r values.
  const double repeats = n + r * std::expm1(-n / r);
  return std::min(count, static_cast<std::size_t>(repeats + 8 * std::sqrt(repeats)) + 256);
}

// The first round, sorted as it is drawn: the values go straight into
// buckets by their top 10 bits, each bucket a fixed stretch of `values` with
// room for `room` values (far more than its expected share; what does not
// fit goes to `overflow`), through a LineStage. Then each bucket (a few
// thousand values) is radix-sorted by its two lower 10-bit digits in a small
// scratch buffer that stays in cache and written back without its repeats,
// so that the list ends packed from the start of `values`. Touches no memory
// beyond the values themselves; returns how many distinct values there are.
// With `ahead_size`, a copy of the stream goes on to draw the Lookahead,
// whose draws are placed bucket by bucket.
std::size_t draw_sorted(DrawStream& stream, std::uint32_t* values, std::size_t count, std::size_t room,
                        std::optional<Lookahead>& ahead, std::size_t ahead_size) {
  constexpr std::size_t kBuckets = kSortBuckets;
  const auto top = [](std::uint32_t v) { return v >> 20; };
  std::array<std::size_t, kBuckets> next;
  for (std::size_t b = 0; b < kBuckets; ++b) next[b] = b * room;
  std::vector<std::uint32_t> overflow;
  {
    LineStage<kBuckets> staged;
    for (std::size_t left = count; left > 0;) {
      const std::span<const std::uint32_t> block = stream.block();
      const std::size_t used = std::min(left, block.size());
      for (std::size_t i = 0; i < used; ++i) {
        const std::uint32_t v = block[i];
        const std::size_t b = top(v);
        if (const std::uint32_t* line = staged.add(b, v)) {
          if (next[b] + kLine <= (b + 1) * room) [[likely]] {
            stream_line(values + next[b], line);
            next[b] += kLine;
          } else {
            overflow.insert(overflow.end(), line, line + kLine);
          }
        }
      }
      stream.take(used);
      left -= used;
    }
    streamed_lines_done();
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const std::span<const std::uint32_t> rest = staged.take_rest(b);
      if (next[b] + rest.size() <= (b + 1) * room) {
        std::copy(rest.begin(), rest.end(), values + next[b]);
        next[b] += rest.size();
      } else {
        overflow.insert(overflow.end(), rest.begin(), rest.end());
      }
    }
  }
  // The stream now stands where the first round ends; a copy draws ahead.
  if (ahead_size > 0) {
    DrawStream copy = stream;
    ahead.emplace(copy, ahead_size);
  }
  // Each bucket's overflow, in order of buckets.
  std::sort(overflow.begin(), overflow.end());
  std::array<std::size_t, kBuckets + 1> spilled{};
  for (const std::uint32_t v : overflow) ++spilled[top(v) + 1];
  for (std::size_t b = 0; b < kBuckets; ++b) spilled[b + 1] += spilled[b];
  // Bucket b now holds values[b * room] up to values[next[b]].
  std::vector<std::uint32_t> joined;
  // The list is packed from the start of `values` as the buckets are sorted;
  // a bucket that overflowed holds more than its room, so then the list is
  // packed apart first, lest it run into buckets not yet sorted.
  PageArray<std::uint32_t> apart(overflow.empty() ? 0 : count);
  std::uint32_t* const packed = overflow.empty() ? values : apart.data();
  std::size_t largest = 0;
  for (std::size_t b = 0; b < kBuckets; ++b)
    largest = std::max(largest, next[b] - b * room + spilled[b + 1] - spilled[b]);
  std::vector<std::uint32_t> scratch(largest);
  std::size_t distinct = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    std::uint32_t* first = values + b * room;
    std::size_t size = next[b] - b * room;
    if (spilled[b + 1] > spilled[b]) {
      joined.assign(first, first + size);
      joined.insert(joined.end(), overflow.begin() + static_cast<std::ptrdiff_t>(spilled[b]),
                    overflow.begin() + static_cast<std::ptrdiff_t>(spilled[b + 1]));
      first = joined.data();
      size = joined.size();
    }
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
    // Buckets share no value, so repeats sit within one. Packed in place,
    // the write never passes the read and overwrites no value a later read
    // needs.
    const std::size_t bucket_first = distinct;
    std::uint32_t previous = ~std::uint32_t{0};
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint32_t v = first[i];
      packed[distinct] = v;
      distinct += v != previous ? 1 : 0;
      previous = v;
    }
    if (ahead) ahead->place(b, packed, bucket_first, distinct);
  }
  if (packed != values) std::copy(packed, packed + distinct, values);
  return distinct;
}

}  // namespace

SortedSample::SortedSample(DrawStream& stream, std::size_t count, const SortedTuning& tuning) {
  const std::size_t room = tuning.bucket_room > 0 ? tuning.bucket_room : bucket_room(count);
  // The buckets, and the whole list packed at the end.
  values_ = PageArray<std::uint32_t>(std::max(count, kSortBuckets * room));
  const std::uint32_t* const values = values_.data();
  const std::size_t ahead_size = std::min(tuning.ahead, lookahead_size(count));
  std::optional<Lookahead> ahead;
  first_ = draw_sorted(stream, values_.data(), count, room, ahead, ahead_size);
  const std::size_t missing = count - first_;
  if (ahead && missing > 0 && missing <= ahead_size) {
    // The second round is the first `missing` draws ahead: keep those the
    // first round lacks, once each.
    for (std::size_t k = 0; k < ahead_size; ++k) {
      const std::uint64_t d = ahead->draws[k];
      const auto v = static_cast<std::uint32_t>(d >> 32);
      if ((d & 0xFFFFFFFFu) >= missing || ahead->held[k] != 0 || (!later_.empty() && later_.back() == v)) continue;
      later_.push_back(v);
      later_at_.push_back(ahead->at[k]);
    }
    stream.skip(missing);
  }
  ahead.reset();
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
