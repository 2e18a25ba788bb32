// Where the time of one seqgen run goes: the MT19937 outputs alone (the
// draw floor), the binned rounds, the tail and the walk with the output, each
// with the form of each kernel it used; and each phase again with every
// other form of its kernels, the rest as chosen, against the plain forms.
//
//   seqgen_phases SEED N [--forms [STEP]]
//
// Prints one line a run: the kernels' forms, then seconds for each phase.
// Without --forms only the program's own choice and the plain forms run;
// with it, each form of every step (or of STEP: draw, scan, sift, enter,
// pick, digits, or stage: the rounds' line stage with each fill) in turn,
// the other steps as chosen. The plain run stages by the count.
// Writes the output to /dev/null.
#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "driver/arguments.h"
#include "kernels/kernel_table.h"
#include "output/layout.h"
#include "output/output.h"
#include "policy.h"
#include "sample/bitmap_sample.h"
#include "sample/sorted_sample.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <class Kernel>
const char* isa_of(std::span<const generator::Form<Kernel>> forms, Kernel kernel, const char* chosen) {
  for (const auto& form : forms) {
    if (form.kernel == kernel) return form.isa;
  }
  return chosen != nullptr ? chosen : "chosen";
}

struct Run {
  std::string name;
  generator::Kernels kernels;
  generator::RoundStage stage = generator::RoundStage::kFastest;
};

void measure(std::uint32_t seed, std::int32_t n, const Run& run, generator::Policy policy) {
  policy.round_stage = run.stage;
  const auto count = static_cast<std::uint64_t>(std::int64_t{n} + 2);
  generator::DrawStream stream(seed, run.kernels.draw);
  const int null = open("/dev/null", O_WRONLY);
  generator::Output out(null, policy.output_chunk, run.kernels.digits);
  double rounds = 0, tail = 0, walk = 0;
  const char* stage = "-";
  Clock::time_point start = Clock::now();
  if (count <= policy.sorted_sample_limit) {
    const generator::SortedSample sample(stream, static_cast<std::size_t>(count));
    rounds = since(start);
    start = Clock::now();
    generator::write_instance(n, sample, out);
  } else {
    const generator::BitmapSample sample(stream, count, run.kernels, policy);
    rounds = sample.rounds_seconds();
    tail = sample.tail_seconds();
    if (sample.round_stage() != nullptr) stage = sample.round_stage();
    start = Clock::now();
    generator::write_instance(n, sample, out);
  }
  out.flush();
  walk = since(start);
  const generator::ChosenForms chosen = generator::chosen_forms();
  std::printf(
      "%-34s draw %-10s scan %-10s sift %-10s enter %-20s pick %-30s digits %-18s stage %-7s "
      "rounds %8.3f s  tail %8.3f s  walk+output %7.3f s  outputs %llu\n",
      run.name.c_str(), isa_of(generator::draw_forms(), run.kernels.draw, chosen.draw),
      isa_of(generator::scan_forms(), run.kernels.scan, chosen.scan),
      isa_of(generator::sift_forms(), run.kernels.sift, chosen.sift),
      isa_of(generator::enter_forms(), run.kernels.enter, chosen.enter),
      isa_of(generator::pick_forms(), run.kernels.pick, chosen.pick),
      isa_of(generator::digits_forms(), run.kernels.digits, chosen.digits), stage, rounds, tail, walk,
      static_cast<unsigned long long>(stream.outputs_generated()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SEED N [--forms [STEP]]\n", argv[0]);
    return 2;
  }
  const std::uint32_t seed = generator::parse_seed(argv[1]);
  const std::optional<std::int32_t> n = generator::parse_count(argv[2]);
  if (!n) return 2;
  const bool forms = argc > 3 && std::strcmp(argv[3], "--forms") == 0;
  const std::string only = argc > 4 ? argv[4] : "";
  const generator::Policy policy;

  // The program's choice first, so that each trial decides on real work.
  std::vector<Run> runs = {{"chosen", generator::kernels()},
                           {"plain", generator::plain_kernels(), generator::RoundStage::kCount}};
  if (forms) {
    // Each form of each step, the other steps as chosen.
    const auto vary = [&](const char* step, auto forms_of, auto member) {
      if (!only.empty() && only != step) return;
      for (const auto& form : forms_of) {
        Run run{std::string(step) + " " + form.isa, generator::kernels()};
        run.kernels.*member = form.kernel;
        runs.push_back(run);
      }
    };
    vary("draw", generator::draw_forms(), &generator::Kernels::draw);
    vary("scan", generator::scan_forms(), &generator::Kernels::scan);
    vary("sift", generator::sift_forms(), &generator::Kernels::sift);
    vary("enter", generator::enter_forms(), &generator::Kernels::enter);
    vary("pick", generator::pick_forms(), &generator::Kernels::pick);
    vary("digits", generator::digits_forms(), &generator::Kernels::digits);
    // The rounds' line stage with each fill.
    if (only.empty() || only == "stage") {
      runs.push_back({"stage count", generator::kernels(), generator::RoundStage::kCount});
      runs.push_back({"stage pointer", generator::kernels(), generator::RoundStage::kPointer});
    }
  }
  for (const Run& run : runs) measure(seed, *n, run, policy);

  // The floor: the outputs the run generates, drawn and dropped, with each form.
  generator::DrawStream counting(seed, generator::kernels().draw);
  const auto count = static_cast<std::uint64_t>(std::int64_t{*n} + 2);
  if (count <= policy.sorted_sample_limit) {
    generator::SortedSample sample(counting, static_cast<std::size_t>(count));
  } else {
    generator::BitmapSample sample(counting, count, generator::kernels(), policy);
  }
  const std::uint64_t outputs = counting.outputs_generated();
  for (const auto& form : generator::draw_forms()) {
    const Clock::time_point start = Clock::now();
    generator::DrawStream stream(seed, form.kernel);
    std::uint32_t mix = 0;
    while (stream.outputs_generated() < outputs) {
      const std::span<const std::uint32_t> block = stream.block();
      mix ^= block.back();
      stream.take(block.size());
    }
    std::printf("draw floor, %-10s %10.3f s for %llu outputs (%u)\n", form.isa, since(start),
                static_cast<unsigned long long>(outputs), mix & 1u);
  }
  return 0;
}
