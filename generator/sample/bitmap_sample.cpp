#include "sample/bitmap_sample.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "kernels/cpu.h"
#include "kernels/popcount_kernels.h"
#include "sample/line_stage.h"
#include "sample/missing_filter.h"

namespace generator {
namespace {

// Values are below 2^30; the bitmap is dealt into groups by the top 8 of those
// bits, 512 KiB of bits to a group, which fits the second-level cache.
constexpr int kGroupShift = 22;
constexpr std::size_t kGroups = (kMaxValue >> kGroupShift) + 1;
constexpr std::size_t kGroupWords = std::size_t{1} << (kGroupShift - 6);

// Draws a group's bin holds; all bins together take 30 MiB, which with the
// bitmap keeps a run near 150 MiB. Every full bin costs one read and one
// write of its 512 KiB slice, so larger bins mean less memory traffic: at
// N = 9.9 * 10^8, bins of 32768 measured 0.85 of the time of bins of 24576
// (three pairs). Draws reach their bin through a LineStage, kStaged at a
// time, so bins are whole, aligned lines.
constexpr std::size_t kBinSize = 32768;
constexpr std::size_t kStaged = 4 * kLine;
static_assert(kBinSize % kStaged == 0);

// Draws the tail takes at a time: enough that fetching the bitmap ahead is
// seldom cut short, few enough to sit in cache.
constexpr std::size_t kTailDraws = 16384;

// Sets the bits of `size` values and returns how many were not set before.
// Out of line, so that the loop has the registers to itself (inlined into
// the drawing loop, it kept its word pointer and word on the stack).
[[gnu::noinline]] std::uint64_t set_bits(std::uint64_t* words, const std::uint32_t* values, std::size_t size) {
  std::uint64_t added = 0;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint64_t& word = words[values[i] >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (values[i] & 63u);
    added += (word & bit) == 0 ? 1 : 0;
    word |= bit;
  }
  return added;
}

// Sets the bits of `size` values, uncounted.
[[gnu::noinline]] void or_bits(std::uint64_t* words, const std::uint32_t* values, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) words[values[i] >> 6] |= std::uint64_t{1} << (values[i] & 63u);
}

BitmapSample::CountKernel fastest_count() {
#if defined(__x86_64__)
  if (cpu().avx512_count) return count_bits_avx512;
#endif
  return nullptr;
}

BitmapSample::PickKernel fastest_pick() {
#if defined(__x86_64__)
  if (cpu().avx512_bits) return pick_parity_avx512;
#endif
  return pick_parity_plain;
}

}  // namespace

std::size_t pick_parity_plain(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                              std::uint32_t* out) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i, base += 64) {
    const std::uint64_t w = words[i];
    // Bit j of prefix is the parity of bits 0..j of w, so w & prefix keeps
    // the values of even rank within the word (counting from 0), and
    // w & ~prefix those of odd rank; an odd carry turns them round.
    std::uint64_t prefix = w;
    prefix ^= prefix << 1;
    prefix ^= prefix << 2;
    prefix ^= prefix << 4;
    prefix ^= prefix << 8;
    prefix ^= prefix << 16;
    prefix ^= prefix << 32;
    std::uint64_t pick = w & (prefix ^ (0 - (carry & 1)));
    carry += static_cast<std::uint64_t>(std::popcount(w));
    const int picked = std::popcount(pick);
    // Four at a time, unconditionally; slots past `picked` are overwritten.
    for (int k = 0; k < picked; k += 4) {
      for (int u = 0; u < 4; ++u) {
        out[written + static_cast<std::size_t>(k + u)] = base + static_cast<std::uint32_t>(std::countr_zero(pick));
        pick &= pick - 1;
      }
    }
    written += static_cast<std::size_t>(picked);
  }
  return written;
}

BitmapSample::BitmapSample(DrawStream& stream, std::uint64_t count, const TailTuning& tail)
    : words_(kBitmapWords), pick_(fastest_pick()), count_(fastest_count()) {
  if (count == kValueCount) {
    // Every value is wanted: the stream reaches each one eventually (MT19937
    // outputs every 32-bit word over its period), so the set is the whole
    // range whatever the seed.
    for (std::size_t i = 0; i < kBitmapWords; ++i) words_[i] = ~std::uint64_t{0};
    words_[kBitmapWords - 1] = (std::uint64_t{1} << (kValueCount % 64)) - 1;
    distinct_ = count;
    return;
  }
  fill_in_rounds(stream, count, tail);
  if (distinct_ < count) fill_tail(stream, count, tail);
}

void BitmapSample::fill_tail(DrawStream& stream, std::uint64_t count, const TailTuning& tail) {
  // One draw at a time, each tested against the filter first. Draws are
  // taken many blocks at a time, and the stream is set back to just past the
  // draw that completes the count.
  constexpr int kNarrow = 6;
  constexpr int kFine = 8;
  constexpr int kCoarse = 12;
  std::optional<MissingFilter> filter;
  int shift = 0;
  std::uint64_t missing = count - distinct_;
  std::vector<std::uint32_t> draws(kTailDraws);
  while (missing > 0) {
    const std::uint64_t absent = kValueCount - (count - missing);
    const int wanted = absent <= tail.coarse_from ? kCoarse : absent > tail.narrow_above ? kNarrow : kFine;
    if (wanted != shift) {
      filter.emplace(words_.data(), kValueCount, wanted);
      shift = wanted;
    }
    const DrawStream before = stream;
    stream.fill(draws.data(), draws.size());
    const std::size_t used = filter->add_until(draws, missing);
    if (used < draws.size()) {
      stream = before;
      stream.skip(used);
    }
  }
  distinct_ = count;
}

void BitmapSample::fill_in_rounds(DrawStream& stream, std::uint64_t count, const TailTuning& tail) {
  // Draws are dealt into one bin per group as they come. A full bin is
  // entered into its group's bits while they sit in cache, a few draws to
  // every cache line. Each round draws exactly the number still missing.
  PageArray<std::uint32_t> bins(kGroups * kBinSize);
  LineStage<kGroups, kStaged> staged;
  std::array<std::uint32_t, kGroups> held{};
  std::uint64_t* const words = words_.data();
  const auto enter = [&](std::size_t group) {
    const std::uint32_t* bin = bins.data() + group * kBinSize;
    const std::size_t size = held[group];
    // A full bin touches most cache lines of its slice: read the slice in
    // order first, at the memory's full speed, rather than line by line at
    // random.
    const std::size_t first_word = group * kGroupWords;
    held[group] = 0;
    if (size > kBinSize / 4) {
      const std::size_t end = std::min(first_word + kGroupWords, kBitmapWords);
      if (count_ != nullptr) {
        // The count before reads the slice in; the one after finds it there.
        const std::uint64_t before = count_(words + first_word, end - first_word);
        or_bits(words, bin, size);
        distinct_ += count_(words + first_word, end - first_word) - before;
        return;
      }
      std::uint64_t any = 0;
      for (std::size_t i = first_word; i < end; i += 8) any |= words[i];
      touched_ |= any;
    }
    distinct_ += set_bits(words, bin, size);
  };
  while (distinct_ < count && kValueCount - distinct_ > tail.filter_from && count - distinct_ > tail.missing_below) {
    for (std::uint64_t left = count - distinct_; left > 0;) {
      const std::span<const std::uint32_t> block = stream.block();
      const std::size_t used = left < block.size() ? static_cast<std::size_t>(left) : block.size();
      for (std::size_t i = 0; i < used; ++i) {
        const std::uint32_t v = block[i];
        const std::size_t group = v >> kGroupShift;
        if (const std::uint32_t* line = staged.add(group, v)) {
          stream_line<kStaged>(bins.data() + group * kBinSize + held[group], line);
          held[group] += kStaged;
          if (held[group] == kBinSize) {
            streamed_lines_done();
            enter(group);
          }
        }
      }
      stream.take(used);
      left -= used;
    }
    streamed_lines_done();
    for (std::size_t group = 0; group < kGroups; ++group) {
      const std::span<const std::uint32_t> rest = staged.take_rest(group);
      std::copy(rest.begin(), rest.end(), bins.data() + group * kBinSize + held[group]);
      held[group] += static_cast<std::uint32_t>(rest.size());
      enter(group);
    }
  }
}

}  // namespace generator
