// The bitmap fill: binned rounds, then the tail through the filter.
#include "sample/bitmap_sample.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "sample/line_stage.h"
#include "sample/missing_filter.h"

namespace generator {
namespace {

// Values are below 2^30; the bitmap is dealt into groups by the top 9 of those
// bits, 256 KiB of bits to a group: half the second-level cache of the
// smaller processors (512 KiB), so that a slice stays there while its bin
// streams through. Slices of 512 KiB filled that cache, where a bit set at
// random took 1.75 ns against 1.2 ns in 256 KiB; slices of 128 KiB need so
// many staged lines that staging is slower.
constexpr int kGroupShift = 21;
constexpr std::size_t kGroups = (kMaxValue >> kGroupShift) + 1;
constexpr std::size_t kGroupWords = std::size_t{1} << (kGroupShift - 6);

// Draws a group's bin holds; all bins together take 38 MiB, which with the
// bitmap keeps a run under 160 MiB. Every full bin costs one read and one
// write of its 256 KiB slice, and that traffic is most of a round's time:
// per draw it is the bitmap's size over all bins' room, so the bins take
// all the memory the run may spend. Draws reach their bin through a
// LineStage, kStaged at a time, so bins are whole, aligned lines.
constexpr std::size_t kBinSize = 19456;
constexpr std::size_t kStaged = 4 * kLine;
static_assert(kBinSize % kStaged == 0);

// Blocks of draws (624 outputs each) the tail sifts at a time: enough that
// fetching the bitmap ahead is seldom cut short, few enough that what they
// pass sits in cache.
constexpr std::size_t kTailBlocks = 32;

}  // namespace

BitmapSample::BitmapSample(DrawStream& stream, std::uint64_t count, const Kernels& kernels, const Policy& policy)
    : words_(kBitmapWords), kernels_(kernels) {
  if (count == kValueCount) {
    // Every value is wanted: the stream reaches each one eventually (MT19937
    // outputs every 32-bit word over its period), so the set is the whole
    // range whatever the seed.
    for (std::size_t i = 0; i < kBitmapWords; ++i) words_[i] = ~std::uint64_t{0};
    words_[kBitmapWords - 1] = (std::uint64_t{1} << (kValueCount % 64)) - 1;
    distinct_ = count;
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  fill_in_rounds(stream, count, policy);
  const Clock::time_point rounds_end = Clock::now();
  if (distinct_ < count) fill_tail(stream, count, policy);
  rounds_seconds_ = std::chrono::duration<double>(rounds_end - start).count();
  tail_seconds_ = std::chrono::duration<double>(Clock::now() - rounds_end).count();
}

void BitmapSample::fill_tail(DrawStream& stream, std::uint64_t count, const Policy& policy) {
  // One draw at a time, each tested against the filter first, as it is
  // drawn: the draws are never stored, and the stream is set back to just
  // past the draw that completes the count. While millions are absent, a
  // block is half a word (32 values): the sift reads their summary (4 MB,
  // in the last-level cache) about as fast as that of whole words (1.57 ns
  // an output against 1.53, in a loop of its own), and about half as many
  // of its draws go on to fetch their bitmap word from memory. N =
  // 999999998 took 0.986 of the time (three pinned pairs); blocks of 16
  // (8 MB) cost 2.45 ns an output, and of 8 (16 MB) 6.3.
  constexpr int kNarrow = 5;
  constexpr int kFine = 9;
  constexpr int kCoarse = 13;
  constexpr int kWide = kRegisterSummaryShift;
  std::optional<MissingFilter> filter;
  int shift = 0;
  std::uint64_t missing = count - distinct_;
  while (missing > 0) {
    const std::uint64_t absent = kValueCount - (count - missing);
    const int wanted = absent <= policy.tail_wide_from     ? kWide
                       : absent <= policy.tail_coarse_from ? kCoarse
                       : absent > policy.tail_narrow_above ? kNarrow
                                                           : kFine;
    if (wanted != shift) {
      filter.emplace(words_.data(), kValueCount, wanted, kernels_.scan, kernels_.sift);
      shift = wanted;
    }
    filter->add_drawn(stream, kTailBlocks, missing);
  }
  distinct_ = count;
}

namespace {

// Whether another binned round runs, `distinct` of `count` values in: not
// once the tail's thresholds are reached.
bool round_due(std::uint64_t distinct, std::uint64_t count, const Policy& policy) {
  return distinct < count && kValueCount - distinct > policy.tail_filter_from &&
         count - distinct > policy.tail_missing_below;
}

template <LineFill kFill>
using RoundLineStage = LineStage<kGroups, kStaged, kFill>;

// The best time, over `calls` runs, of staging `values` by their groups
// through a fresh stage of each fill in turn; the lines handed over are
// only summed.
std::array<double, 2> time_stage_fills(const std::vector<std::uint32_t>& values, int calls) {
  using Clock = std::chrono::steady_clock;
  const auto stage_all = [&](auto& stage) {
    std::uint32_t sum = 0;
    const Clock::time_point start = Clock::now();
    for (const std::uint32_t v : values) {
      if (const std::uint32_t* line = stage.add(v >> kGroupShift, v)) sum += line[0];
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    __asm__ volatile("" : : "r"(sum));
    return seconds;
  };
  std::array<double, 2> best{1e300, 1e300};
  const auto pointer = std::make_unique<RoundLineStage<LineFill::kPointer>>();
  const auto count = std::make_unique<RoundLineStage<LineFill::kCount>>();
  for (int call = 0; call < calls; ++call) {
    best[0] = std::min(best[0], stage_all(*pointer));
    best[1] = std::min(best[1], stage_all(*count));
  }
  return best;
}

}  // namespace

void BitmapSample::fill_in_rounds(DrawStream& stream, std::uint64_t count, const Policy& policy) {
  if (!round_due(distinct_, count, policy)) return;
  RoundStage stage = policy.round_stage;
  if (stage == RoundStage::kFastest) {
    // The trial stages draws of a copy of the stream, which it leaves as it
    // is: the choice changes no draw.
    DrawStream ahead = stream;
    std::vector<std::uint32_t> values(policy.stage_trial_values);
    ahead.fill(values.data(), values.size());
    const std::array<double, 2> best = time_stage_fills(values, policy.trial_calls);
    stage = fastest_form(best, policy.trial_margin) == 0 ? RoundStage::kPointer : RoundStage::kCount;
  }
  if (stage == RoundStage::kPointer) {
    fill_in_rounds_with<RoundLineStage<LineFill::kPointer>>(stream, count, policy);
  } else {
    fill_in_rounds_with<RoundLineStage<LineFill::kCount>>(stream, count, policy);
  }
}

template <class Stage>
void BitmapSample::fill_in_rounds_with(DrawStream& stream, std::uint64_t count, const Policy& policy) {
  // Draws are dealt into one bin per group as they come. A full bin is
  // entered into its group's bits while they sit in cache, a few draws to
  // every cache line. Each round draws exactly the number still missing.
  // The bins fill at about the same rate, so every bin entered in group
  // order whenever one fills was tried: as fast (N = 9.9 * 10^8, 1.00 in 3
  // pinned pairs), and 1.13 times as long with the next slice prefetched
  // while a bin's bits are set; a bin split by parts of 16 KiB of its slice
  // before its bits are set took 1.03.
  PageArray<std::uint32_t> bins(kGroups * kBinSize);
  round_stage_ = Stage::kFillKind == LineFill::kPointer ? "pointer" : "count";
  // On the stack, where it stays near the rest of the loop's data: on the
  // heap the same rounds took 1.04 times as long (N = 7 * 10^8, 10 pairs).
  Stage staged;
  std::array<std::uint32_t, kGroups> held{};
  std::uint64_t* const words = words_.data();
  const auto enter = [&](std::size_t group) {
    const std::uint32_t* bin = bins.data() + group * kBinSize;
    const std::size_t size = held[group];
    // A bin of many values touches most cache lines of its slice: the enter
    // kernel reads the slice in order, at the memory's full speed, rather
    // than line by line at random.
    const std::size_t first_word = group * kGroupWords;
    held[group] = 0;
    if (size > policy.slice_entry_above) {
      const std::size_t end = std::min(first_word + kGroupWords, kBitmapWords);
      distinct_ += kernels_.enter(words, bin, size, first_word, end);
    } else {
      // Few values: each sets its bit where it lies, the slice unread.
      distinct_ += plain_kernels().enter(words, bin, size, first_word, first_word);
    }
  };
  while (round_due(distinct_, count, policy)) {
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
