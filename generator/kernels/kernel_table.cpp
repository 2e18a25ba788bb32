// The processor's features, the forms each step has on it, and the choice.
#include "kernels/kernel_table.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>

#include "kernels/kernel_forms.h"
#include "kernels/twist.h"
#include "policy.h"

namespace generator {
namespace {

// What the processor offers beyond the baseline. The checks include the
// system's support for the wider registers.
struct Cpu {
  bool avx2 = false;
  bool avx2_bits = false;     // AVX2, POPCNT, PCLMULQDQ
  bool avx512 = false;        // F
  bool avx512_count = false;  // F, VPOPCNTDQ
  bool avx512_bits = false;   // F, BW, VBMI2, and PCLMULQDQ
  bool avx512_bytes = false;  // F, BW, VBMI
  Cpu() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    avx2 = __builtin_cpu_supports("avx2");
    avx2_bits = avx2 && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("pclmul");
    avx512 = __builtin_cpu_supports("avx512f");
    avx512_count = avx512 && __builtin_cpu_supports("avx512vpopcntdq");
    avx512_bits = avx512 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
                  __builtin_cpu_supports("pclmul");
    avx512_bytes = avx512 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#endif
  }
};

const Cpu& cpu() {
  static const Cpu features;
  return features;
}

// The forms of one step that the processor runs, plain first.
template <class Kernel, std::size_t kMost>
struct Forms {
  std::array<Form<Kernel>, kMost> forms{};
  std::size_t count = 0;
  void add(bool runs, const char* isa, Kernel kernel) {
    if (runs) forms[count++] = {isa, kernel};
  }
  std::span<const Form<Kernel>> all() const { return {forms.data(), count}; }
};

struct Table {
  Forms<DrawKernel, 3> draw;
  Forms<ScanKernel, 3> scan;
  Forms<SiftKernel, 3> sift;
  Forms<EnterKernel, 2> enter;
  Forms<PickKernel, 3> pick;
  Forms<DigitsKernel, 3> digits;
  Table() {
    draw.add(true, "plain", draw_block_plain);
    scan.add(true, "plain", in_open_blocks_plain);
    sift.add(true, "plain", sift_block_plain);
    enter.add(true, "plain", enter_bin_plain);
    pick.add(true, "plain", pick_parity_plain);
    digits.add(true, "plain", put_ascending_plain);
#if defined(__x86_64__)
    const Cpu& has = cpu();
    draw.add(has.avx2, "AVX2", draw_block_avx2);
    draw.add(has.avx512, "AVX-512 F", draw_block_avx512);
    scan.add(has.avx2, "AVX2", in_open_blocks_avx2);
    scan.add(has.avx512, "AVX-512 F", in_open_blocks_avx512);
    sift.add(has.avx2, "AVX2", sift_block_avx2);
    sift.add(has.avx512, "AVX-512 F", sift_block_avx512);
    enter.add(has.avx512_count, "AVX-512 F VPOPCNTDQ", enter_bin_avx512);
    pick.add(has.avx2_bits, "AVX2, POPCNT, PCLMULQDQ", pick_parity_avx2);
    pick.add(has.avx512_bits, "AVX-512 F BW VBMI2, PCLMULQDQ", pick_parity_avx512);
    digits.add(has.avx2, "AVX2", put_ascending_avx2);
    digits.add(has.avx512_bytes, "AVX-512 F BW VBMI", put_ascending_avx512);
#endif
  }
};

const Table& table() {
  static const Table forms;
  return forms;
}

}  // namespace

std::span<const Form<DrawKernel>> draw_forms() { return table().draw.all(); }
std::span<const Form<ScanKernel>> scan_forms() { return table().scan.all(); }
std::span<const Form<SiftKernel>> sift_forms() { return table().sift.all(); }
std::span<const Form<EnterKernel>> enter_forms() { return table().enter.all(); }
std::span<const Form<PickKernel>> pick_forms() { return table().pick.all(); }
std::span<const Form<DigitsKernel>> digits_forms() { return table().digits.all(); }

const Kernels& plain_kernels() {
  static const Kernels plain{draw_block_plain, in_open_blocks_plain, sift_block_plain,
                             enter_bin_plain,  pick_parity_plain,    put_ascending_plain};
  return plain;
}

std::size_t fastest_form(std::span<const double> seconds, double margin) {
  std::size_t fastest = 0;
  for (std::size_t i = 1; i < seconds.size(); ++i) {
    if (seconds[i] < seconds[fastest]) fastest = i;
  }
  const std::size_t widest = seconds.size() - 1;
  return seconds[widest] <= seconds[fastest] * (1 + margin) ? widest : fastest;
}

namespace {

// The trial of one step: its first calls go to each form in turn, timed,
// until each form has had its share; then the fastest is kept.
template <class Kernel>
class Trial {
 public:
  explicit Trial(std::span<const Form<Kernel>> forms) : forms_(forms) {
    best_.fill(std::numeric_limits<double>::infinity());
    if (forms_.size() == 1) chosen_ = &forms_[0];
  }

  // call(kernel) with the kept form, or with the next form of the trial,
  // `units` being the call's work (values, words) to weigh its time by. A
  // call of no units of the work the forms differ on goes to the widest
  // form and does not count.
  template <class Call>
  auto run(Call&& call, std::size_t units) {
    if (chosen_ != nullptr) [[likely]] {
      return call(chosen_->kernel);
    }
    if (units == 0) return call(forms_.back().kernel);
    const std::size_t form = calls_ % forms_.size();
    const auto start = std::chrono::steady_clock::now();
    auto result = call(forms_[form].kernel);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best_[form] = std::min(best_[form], seconds / static_cast<double>(units));
    constexpr Policy kPolicy;
    if (++calls_ == forms_.size() * static_cast<std::size_t>(kPolicy.trial_calls)) {
      chosen_ = &forms_[fastest_form(std::span<const double>(best_.data(), forms_.size()), kPolicy.trial_margin)];
    }
    return result;
  }

  const char* chosen() const { return chosen_ != nullptr ? chosen_->isa : nullptr; }

 private:
  std::span<const Form<Kernel>> forms_;
  std::array<double, 4> best_{};
  std::size_t calls_ = 0;
  const Form<Kernel>* chosen_ = nullptr;
};

Trial<DrawKernel>& draw_trial() {
  static Trial<DrawKernel> trial(draw_forms());
  return trial;
}
// The scan's and the sift's speed depend on the size of the summary, which
// its blocks' size sets: each size has a trial of its own.
template <class Kernel>
Trial<Kernel>& trial_by_shift(std::span<const Form<Kernel>> forms, int shift) {
  static std::array<std::optional<Trial<Kernel>>, 32> trials;
  std::optional<Trial<Kernel>>& trial = trials[static_cast<std::size_t>(shift) & 31];
  if (!trial) trial.emplace(forms);
  return *trial;
}
Trial<ScanKernel>& scan_trial(int shift) { return trial_by_shift(scan_forms(), shift); }
Trial<SiftKernel>& sift_trial(int shift) { return trial_by_shift(sift_forms(), shift); }
Trial<EnterKernel>& enter_trial() {
  static Trial<EnterKernel> trial(enter_forms());
  return trial;
}
Trial<PickKernel>& pick_trial() {
  static Trial<PickKernel> trial(pick_forms());
  return trial;
}
Trial<DigitsKernel>& digits_trial() {
  static Trial<DigitsKernel> trial(digits_forms());
  return trial;
}

std::size_t draw_chosen(std::uint32_t* state, std::uint32_t* out) {
  return draw_trial().run([&](DrawKernel kernel) { return kernel(state, out); }, twist::kWords);
}
std::size_t scan_chosen(const std::uint32_t* values, std::size_t count, int shift, const std::uint32_t* open,
                        std::uint32_t* found) {
  return scan_trial(shift).run([&](ScanKernel kernel) { return kernel(values, count, shift, open, found); }, count);
}
std::size_t sift_chosen(std::uint32_t* state, int shift, const std::uint32_t* open, std::uint32_t* found,
                        std::size_t& kept) {
  return sift_trial(shift).run([&](SiftKernel kernel) { return kernel(state, shift, open, found, kept); },
                               twist::kWords);
}
std::uint64_t enter_chosen(std::uint64_t* words, const std::uint32_t* values, std::size_t size, std::size_t first,
                           std::size_t end) {
  return enter_trial().run([&](EnterKernel kernel) { return kernel(words, values, size, first, end); }, size);
}
std::size_t pick_chosen(const std::uint64_t* words, std::size_t count, std::uint32_t base, std::uint64_t& carry,
                        std::uint32_t* out) {
  return pick_trial().run([&](PickKernel kernel) { return kernel(words, count, base, carry, out); }, count);
}
char* digits_chosen(char* out, const std::uint32_t* values, std::size_t count) {
  // The forms differ on values of nine digits only: a run weighs by those
  // (all of it, or none, but where a run crosses 10^8 or 10^9).
  const bool nine = count > 0 && values[0] >= 100'000'000 && values[count - 1] < 1'000'000'000;
  return digits_trial().run([&](DigitsKernel kernel) { return kernel(out, values, count); }, nine ? count : 0);
}

}  // namespace

const Kernels& kernels() {
  static const Kernels chosen{draw_chosen, scan_chosen, sift_chosen, enter_chosen, pick_chosen, digits_chosen};
  return chosen;
}

ChosenForms chosen_forms() {
  // The scan's and the sift's forms for the blocks the tail ends with (8192
  // values).
  return {draw_trial().chosen(),  scan_trial(13).chosen(), sift_trial(13).chosen(),
          enter_trial().chosen(), pick_trial().chosen(),   digits_trial().chosen()};
}

}  // namespace generator
