#include "sample.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <new>

namespace generator {
namespace {

// Values are below 2^30; the bitmap is grouped by the top 8 of those bits,
// 512 KiB of bits to a group.
constexpr int kGroupShift = 22;
constexpr std::size_t kGroups = (kMaxValue >> kGroupShift) + 1;

// Draws a group's bin holds; all bins together take 23 MiB.
constexpr std::size_t kBinSize = 24576;

// The first round of a sorted sample, sorted as it is drawn: one pass over a
// copy of the stream counts the values' top 10 bits, a second pass draws the
// same values straight into their buckets, and each bucket (a few thousand
// values) is radix-sorted by its two lower 10-bit digits in a small scratch
// buffer that stays in cache. Touches no memory beyond the values themselves.
void draw_sorted(Mt19937& generator, SortedSample::Values& values, std::size_t count) {
  constexpr std::size_t kBuckets = 1024;
  const auto top = [](std::uint32_t v) { return v >> 20; };
  std::array<std::size_t, kBuckets + 1> begin{};
  std::array<std::uint32_t, 4096> chunk;
  Mt19937 counting = generator;
  for (std::size_t left = count; left > 0;) {
    const std::size_t size = std::min(left, chunk.size());
    draw_values(counting, chunk.data(), size);
    for (std::size_t i = 0; i < size; ++i) ++begin[top(chunk[i]) + 1];
    left -= size;
  }
  for (std::size_t b = 0; b < kBuckets; ++b) begin[b + 1] += begin[b];
  std::array<std::size_t, kBuckets> next;
  std::copy(begin.begin(), begin.end() - 1, next.begin());
  values.resize(count);
  for (std::size_t left = count; left > 0;) {
    const std::size_t size = std::min(left, chunk.size());
    draw_values(generator, chunk.data(), size);
    for (std::size_t i = 0; i < size; ++i) values[next[top(chunk[i])]++] = chunk[i];
    left -= size;
  }
  std::size_t largest = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) largest = std::max(largest, begin[b + 1] - begin[b]);
  std::vector<std::uint32_t> scratch(largest);
  for (std::size_t b = 0; b < kBuckets; ++b) {
    std::uint32_t* const first = values.data() + begin[b];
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

constexpr std::size_t kBitmapBytes = kBitmapWords * sizeof(std::uint64_t);

}  // namespace

void BitmapSample::Unmap::operator()(std::uint64_t* p) const { munmap(p, kBitmapBytes); }

void draw_values(Mt19937& generator, std::uint32_t* out, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    std::size_t available = 0;
    const std::uint32_t* r = generator.block(available);
    std::size_t used = 0;
    for (; used < available && filled < count; ++used) {
      // Branch-free: about 7% of outputs are thrown away, at random.
      out[filled] = r[used] / 4;
      filled += r[used] <= kDrawLimit ? 1 : 0;
    }
    generator.consume(used);
  }
}

SortedSample::SortedSample(Mt19937& generator, std::size_t count) {
  draw_sorted(generator, values_, count);
  values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
  std::vector<std::uint32_t> fresh;
  while (values_.size() < count) {
    // Exactly as many draws as values are missing: a round never overshoots.
    fresh.resize(count - values_.size());
    draw_values(generator, fresh.data(), fresh.size());
    std::sort(fresh.begin(), fresh.end());
    // Merge from the back into the room after the values already held.
    std::size_t i = values_.size(), j = fresh.size();
    values_.resize(i + j);
    for (std::size_t w = values_.size(); j > 0;) {
      values_[--w] = i > 0 && values_[i - 1] > fresh[j - 1] ? values_[--i] : fresh[--j];
    }
    values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
  }
}

BitmapSample::BitmapSample(Mt19937& generator, std::uint64_t count) {
  // Fresh anonymous pages are zero, so the bitmap needs no clearing; huge
  // pages, where the system offers them, spare some 30000 page faults.
  void* const map = mmap(nullptr, kBitmapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  words_.reset(static_cast<std::uint64_t*>(map));
#ifdef MADV_HUGEPAGE
  madvise(map, kBitmapBytes, MADV_HUGEPAGE);
#endif
  if (count == kValueCount) {
    // Every value is wanted: the stream reaches each one eventually (MT19937
    // outputs every 32-bit word over its period), so the set is the whole
    // range whatever the seed.
    for (std::size_t i = 0; i < kBitmapWords; ++i) words_[i] = ~std::uint64_t{0};
    words_[kBitmapWords - 1] = (std::uint64_t{1} << (kValueCount % 64)) - 1;
    return;
  }

  // Draws are dealt into one bin per group as they come. A full bin is
  // entered into its group's bits while they sit in cache, a few draws to
  // every cache line. Each round draws exactly the number still missing.
  constexpr std::size_t kAhead = 16;
  std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> bins(kGroups * kBinSize + kAhead);
  std::array<std::uint32_t, kGroups> held{};
  std::uint64_t distinct = 0;
  const auto enter = [&](std::size_t group) {
    const std::uint32_t* bin = bins.data() + group * kBinSize;
    std::uint64_t added = 0;
    const std::size_t size = held[group];
    for (std::size_t i = 0; i < size; ++i) {
      // The group's words are likely not in cache yet: keep many misses in
      // flight at once.
      __builtin_prefetch(&words_[bin[i + kAhead] >> 6], 1, 0);
      std::uint64_t& word = words_[bin[i] >> 6];
      const std::uint64_t bit = std::uint64_t{1} << (bin[i] & 63u);
      added += (word & bit) == 0 ? 1 : 0;
      word |= bit;
    }
    held[group] = 0;
    distinct += added;
  };
  while (distinct < count) {
    std::uint64_t left = count - distinct;
    while (left > 0) {
      std::size_t available = 0;
      const std::uint32_t* r = generator.block(available);
      std::size_t used = 0;
      for (; used < available && left > 0; ++used) {
        if (r[used] > kDrawLimit) continue;
        const std::uint32_t v = r[used] / 4;
        const std::size_t group = v >> kGroupShift;
        bins[group * kBinSize + held[group]] = v;
        if (++held[group] == kBinSize) enter(group);
        --left;
      }
      generator.consume(used);
    }
    for (std::size_t group = 0; group < kGroups; ++group) enter(group);
  }
}

}  // namespace generator
