#include "sample.h"

#include <algorithm>
#include <array>
#include <new>

#include <sys/mman.h>

namespace generator {
namespace {

// Values are below 2^30; the bitmap is grouped by the top 8 of those bits,
// 512 KiB of bits to a group.
constexpr int kGroupShift = 22;
constexpr std::size_t kGroups = (kMaxValue >> kGroupShift) + 1;

// Draws a group's bin holds; all bins together take 23 MiB.
constexpr std::size_t kBinSize = 24576;

// LSD radix sort of values below 2^30: one pass counts all three 10-bit
// digits, three passes move the values; the result ends in `values` (the two
// vectors trade places).
void radix_sort(SortedSample::Values& values, SortedSample::Values& scratch) {
  const std::size_t count = values.size();
  scratch.resize(count);
  std::array<std::array<std::size_t, 1024>, 3> start{};
  for (const std::uint32_t v : values) {
    ++start[0][v & 1023u];
    ++start[1][(v >> 10) & 1023u];
    ++start[2][(v >> 20) & 1023u];
  }
  for (auto& digit : start) {
    std::size_t sum = 0;
    for (std::size_t& c : digit) {
      const std::size_t here = c;
      c = sum;
      sum += here;
    }
  }
  std::uint32_t* from = values.data();
  std::uint32_t* to = scratch.data();
  for (int pass = 0; pass < 3; ++pass) {
    std::array<std::size_t, 1024>& next = start[static_cast<std::size_t>(pass)];
    const int shift = 10 * pass;
    for (std::size_t i = 0; i < count; ++i) to[next[(from[i] >> shift) & 1023u]++] = from[i];
    std::swap(from, to);
  }
  values.swap(scratch);  // an odd number of passes: the result is in scratch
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
  Values fresh, scratch;
  while (values_.size() < count) {
    // Exactly as many draws as values are missing: a round never overshoots.
    fresh.resize(count - values_.size());
    draw_values(generator, fresh.data(), fresh.size());
    if (fresh.size() > 256) {
      radix_sort(fresh, scratch);
    } else {
      std::sort(fresh.begin(), fresh.end());
    }
    if (values_.empty()) {
      values_.swap(fresh);
    } else {
      // Merge from the back into the room after the values already held.
      std::size_t i = values_.size(), j = fresh.size();
      values_.resize(i + j);
      for (std::size_t w = values_.size(); j > 0;) {
        values_[--w] = i > 0 && values_[i - 1] > fresh[j - 1] ? values_[--i] : fresh[--j];
      }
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
