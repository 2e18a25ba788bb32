// Every threshold of the generator, with the reason for its value: which
// sampler and which loop runs when. None of them can change a byte of the
// output, only how soon it comes; the tests change them to force every path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

// How the binned rounds stage their draws (sample/line_stage.h): the faster
// of the two fills on this processor, or the one named.
enum class RoundStage { kFastest, kCount, kPointer };

struct Policy {
  // Counts up to this are kept in a sorted list (about 4.4 bytes a value);
  // above it in a bitmap of the whole range, whose 125 MB are then the
  // smaller.
  std::uint64_t sorted_sample_limit = 15'000'000;

  // The tail of a bitmap fill (bitmap_sample.h): values of the range still
  // absent at which the draws go one at a time through the tail filter.
  // From then on few enough blocks are open that most draws need no bitmap
  // access; while most blocks are open the filter is no help, so it is the
  // range's absent values that decide, not the count's missing ones. With
  // 2^23 absent, three blocks of 64 in five were closed, and a round of as
  // many draws costs more a draw than the filter: N = 999999998, whose
  // absent values are its missing ones plus one, took 0.98 of the time
  // with 2^23 as with 2^22 (three pinned pairs). It changes only the N
  // that end with fewer than 2^22 absent (N above 995805695): the others
  // reach tail_missing_below first.
  std::uint64_t tail_filter_from = std::uint64_t{1} << 23;
  // Missing values at which the tail begins however many are absent: a
  // smaller round leaves its bins so short that entering them meets the
  // slice line by line at random, where the filter, even with most blocks
  // open, costs less a draw (it fetches the bitmap ahead). About half of all
  // bins' room.
  std::uint64_t tail_missing_below = std::uint64_t{1} << 22;
  // Absent values at which the filter's blocks grow from 512 values to
  // 8192: the block summary (16 KB) then fits the first-level cache beside
  // the rest, and the word summary turns away most draws into an open
  // block that find nothing. With blocks of 4096 (32 KB, the whole cache)
  // the tail of N = 999999998 took 21.0 s against 20.2 s.
  std::uint64_t tail_coarse_from = std::uint64_t{1} << 14;
  // Absent values at which they grow to 2^22 values: a summary of 256 bits,
  // which the sift reads from a register rather than gathering from the
  // first-level cache (0.55 to 0.72 ns an output against 0.96 to 1.14, in
  // a loop of its own). The draws that pass it are tested against a
  // summary of blocks of 8192 before the word summary; with 128 absent,
  // two blocks of 2^22 in five are open. N = 999999998 took 0.95 of the
  // time from 32 absent (three pinned pairs), and from 128 0.98 of that.
  std::uint64_t tail_wide_from = 128;
  // Absent values above which the blocks hold 32 values rather than 512:
  // where the tail begins by missing values, millions of the range are
  // still absent and most blocks of 512 are open, so nearly every draw
  // would go on to the word summary; far fewer blocks of 32 are (from
  // 2^19 or 2^18 rather than 2^20, N = 999999998 took as long, within the
  // noise of single runs). Between the two, blocks of 512 keep their
  // summary (256 KB) within half the second-level cache, which those of
  // 256 filled (21.6 s against 21.0 s there).
  std::uint64_t tail_narrow_above = std::uint64_t{1} << 20;

  // The rounds' line stage: which fill keeps each destination's place is
  // chosen by a trial before the first round, each fill staging the same
  // stage_trial_values draws trial_calls times in turn, the best time of
  // each kept (the count where they tie within trial_margin). The two
  // differ by a third either way from one processor to the next (a byte
  // 1.7 against 3.2 ns a value on an AMD EPYC with AVX2, a pointer 0.9 to
  // 1.2 against 1.2 to 1.6 on one with AVX-512), and a trial of 4096 draws
  // tells them apart in well under a millisecond in all.
  RoundStage round_stage = RoundStage::kFastest;
  std::size_t stage_trial_values = 4096;

  // A bin (of up to 19456 draws) with more than this many values is entered
  // by its slice (the enter kernel), which touches most of the slice's 4096
  // cache lines anyway; a smaller one sets its bits one by one.
  std::size_t slice_entry_above = 4096;

  // The digits of ascending values (the digits kernel): where the values
  // lie close, several share their thousands, which are formatted once; a
  // little further apart, each value's digits are the last value's plus the
  // step; further still, every value is formatted afresh. The switches are
  // the mean steps at which the loops' costs cross.
  std::uint64_t dense_below_step = 48;
  std::uint64_t stepped_below_step = 512;

  // Bytes handed to each write(2), and asked of a pipe on standard output: a
  // reader then wakes once a chunk rather than once per 64 KiB.
  std::size_t output_chunk = std::size_t{1} << 20;

  // How the program picks each step's kernel (kernels/kernel_table.h): each
  // form the processor runs takes trial_calls of the step's first calls, in
  // turn, and the fastest by its best time a unit of work is kept, unless
  // the widest form is within trial_margin of it (a tie is no reason to
  // leave it). A call takes well under a millisecond, so the trial does;
  // the best of several interleaved calls is what noise cannot flip, and a
  // form slower by more than the margin is never kept.
  int trial_calls = 8;
  double trial_margin = 0.05;
};

}  // namespace generator
