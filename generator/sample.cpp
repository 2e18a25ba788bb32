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

// LSD radix sort of values below 2^30, three passes of 10 bits.
void radix_sort(std::uint32_t* data, std::size_t count, std::vector<std::uint32_t>& scratch) {
  scratch.resize(count);
  std::uint32_t* from = data;
  std::uint32_t* to = scratch.data();
  for (int shift = 0; shift < 30; shift += 10) {
    std::array<std::size_t, 1025> start{};
    for (std::size_t i = 0; i < count; ++i) ++start[((from[i] >> shift) & 1023u) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (std::size_t i = 0; i < count; ++i) to[start[(from[i] >> shift) & 1023u]++] = from[i];
    std::swap(from, to);
  }
  // Three passes leave the result in scratch.
  std::copy(from, from + count, data);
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
  std::vector<std::uint32_t> scratch;
  values_.reserve(count);
  while (values_.size() < count) {
    const std::size_t have = values_.size();
    values_.resize(count);
    draw_values(generator, values_.data() + have, count - have);
    if (count - have > 256) {
      radix_sort(values_.data() + have, count - have, scratch);
    } else {
      std::sort(values_.begin() + static_cast<std::ptrdiff_t>(have), values_.end());
    }
    std::inplace_merge(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(have), values_.end());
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
  std::vector<std::uint32_t> bins(kGroups * kBinSize + kAhead);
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
