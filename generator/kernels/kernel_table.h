// The generator's kernels: the loops that run on vectors, each in a plain
// form and in forms for wider instruction sets, all giving the same results.
//
// | step   | what it computes                                     | forms                                         |
// |--------|------------------------------------------------------|-----------------------------------------------|
// | draw   | a block of 624 MT19937 outputs, kept by the rule     | plain, AVX2, AVX-512 F                        |
// | scan   | the draws of a span that land in open tail blocks    | plain, AVX2, AVX-512 F                        |
// | sift   | a block drawn as by `draw`, and scanned as by `scan` | plain, AVX2, AVX-512 F                        |
// | enter  | a full bin's values set in its bitmap slice          | plain, AVX-512 F VPOPCNTDQ                    |
// | pick   | the values of one rank parity from bitmap words      | plain, AVX2 PCLMUL, AVX-512 F BW VBMI2 PCLMUL |
// | digits | ascending values in decimal, each and a space        | plain, AVX2, AVX-512 F BW VBMI                |
//
// The plain forms are the reference; the tests compare every form the
// processor runs with it. The program's kernels (kernels()) choose their
// form by speed: the first calls of each step go to each form the processor
// runs in turn, timed, and the fastest is kept from then on (policy.h says
// how many calls and how close a tie is). Every form gives the same
// results, so the trial's calls are the step's real work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace generator {

// Outputs above this are thrown away, so that each value from 0 to
// 1000000000 takes exactly four of the outputs kept; a kept output r gives
// the value r / 4.
inline constexpr std::uint32_t kDrawLimit = 4'000'000'003u;
// Room a draw kernel's `out` needs: vector forms store whole vectors past
// the last value kept.
inline constexpr std::size_t kDrawOutput = 624 + 16;

// Regenerates the 624 words of an MT19937 state in place, tempers them, and
// writes the values that the rule keeps to `out` (kDrawOutput of room), in
// stream order; returns how many it wrote.
using DrawKernel = std::size_t (*)(std::uint32_t* state, std::uint32_t* out);

// Writes to `found` the indices, in order, of those of `count` values whose
// block (value >> shift) has its bit set in `open` (bit b of word b / 32),
// and returns how many it wrote. `found` has room for `count` + 16.
using ScanKernel = std::size_t (*)(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                                   std::uint32_t* found);

// The draw and the scan in one pass, for the tail, where few draws pass:
// regenerates the 624 words of an MT19937 state in place and tempers them,
// and of the values that the rule keeps writes to `found` (kDrawOutput of
// room) those whose block has its bit set in `open`, in stream order. Sets
// `kept` to how many values the rule kept, and returns how many it wrote.
// `open` covers every value below 2^30, as any output divided by 4 is.
// (An output is kept exactly when its value r / 4 is at most 1000000000.)
static_assert(kDrawLimit % 4 == 3);
// From this block size on (2^22 values) the summary of all values below
// 2^30 has at most 256 bits.
inline constexpr int kRegisterSummaryShift = 22;
// The words of that summary for blocks of 2^shift values (shift at least
// kRegisterSummaryShift): eight, halving as the blocks double, at least
// one. Always inlined, as the kernels built for wider vectors use it.
[[gnu::always_inline]] constexpr int register_summary_words(int shift) {
  const int over = shift - kRegisterSummaryShift;
  return over >= 3 ? 1 : 8 >> over;
}
using SiftKernel = std::size_t (*)(std::uint32_t* state, int shift, const std::uint32_t* open, std::uint32_t* found,
                                   std::size_t& kept);

// Sets the bits of `size` values in `words`, all within words[first, end),
// and returns how many of them were not set before. For a bin that touches
// most of its slice's cache lines.
using EnterKernel = std::uint64_t (*)(std::uint64_t* words, const std::uint32_t* values, std::size_t size,
                                      std::size_t first, std::size_t end);

// For `count` bitmap words starting at value `base`, writes the values
// whose rank has the parity `carry` says (its lowest bit, counting the
// values of the earlier words), ascending, to `out`, and returns how many
// it wrote; `carry` then counts these words too. `out` has room for 32
// values a word and 32 more.
using PickKernel = std::size_t (*)(const std::uint64_t* words, std::size_t count, std::uint32_t base,
                                   std::uint64_t& carry, std::uint32_t* out);

// Writes the ascending values[0, count), each followed by a space, at `out`
// and returns the end; writes at most 11 bytes a value and 16 more.
using DigitsKernel = char* (*)(char* out, const std::uint32_t* values, std::size_t count);

template <class Kernel>
struct Form {
  const char* isa;  // "plain", or the instruction sets it needs
  Kernel kernel;
};

// Every form of each step that this processor runs, plain first.
std::span<const Form<DrawKernel>> draw_forms();
std::span<const Form<ScanKernel>> scan_forms();
std::span<const Form<SiftKernel>> sift_forms();
std::span<const Form<EnterKernel>> enter_forms();
std::span<const Form<PickKernel>> pick_forms();
std::span<const Form<DigitsKernel>> digits_forms();

struct Kernels {
  DrawKernel draw;
  ScanKernel scan;
  SiftKernel sift;
  EnterKernel enter;
  PickKernel pick;
  DigitsKernel digits;
};

// The plain forms of every step.
const Kernels& plain_kernels();

// The program's kernels: each step calls the form found fastest in its trial.
const Kernels& kernels();

// The form each step of kernels() has kept, by its instruction sets, or
// nullptr while its trial runs (for the benchmarks). The scan and the sift
// have a trial for each block size; these are the ones of blocks of 8192
// values.
struct ChosenForms {
  const char* draw;
  const char* scan;
  const char* sift;
  const char* enter;
  const char* pick;
  const char* digits;
};
ChosenForms chosen_forms();

// The trial's decision: of forms whose best times a unit of work are
// `seconds` (the widest last), the one to keep.
std::size_t fastest_form(std::span<const double> seconds, double margin);

}  // namespace generator
