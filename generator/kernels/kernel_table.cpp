// The processor's features, the forms each step has on it, and the choice.
#include "kernels/kernel_table.h"

#include <array>
#include <cstddef>

#include "kernels/kernel_forms.h"

namespace generator {
namespace {

// What the processor offers beyond the baseline. The checks include the
// system's support for the wider registers.
struct Cpu {
  bool avx2 = false;
  bool avx512 = false;        // F
  bool avx512_count = false;  // F, VPOPCNTDQ
  bool avx512_bits = false;   // F, BW, VBMI2, and PCLMULQDQ
  bool avx512_bytes = false;  // F, BW, VBMI
  Cpu() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    avx2 = __builtin_cpu_supports("avx2");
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
  Forms<ScanKernel, 2> scan;
  Forms<EnterKernel, 2> enter;
  Forms<PickKernel, 2> pick;
  Forms<DigitsKernel, 2> digits;
  Table() {
    draw.add(true, "plain", draw_block_plain);
    scan.add(true, "plain", in_open_blocks_plain);
    enter.add(true, "plain", enter_bin_plain);
    pick.add(true, "plain", pick_parity_plain);
    digits.add(true, "plain", put_ascending_plain);
#if defined(__x86_64__)
    const Cpu& has = cpu();
    draw.add(has.avx2, "AVX2", draw_block_avx2);
    draw.add(has.avx512, "AVX-512 F", draw_block_avx512);
    scan.add(has.avx512, "AVX-512 F", in_open_blocks_avx512);
    enter.add(has.avx512_count, "AVX-512 F VPOPCNTDQ", enter_bin_avx512);
    pick.add(has.avx512_bits, "AVX-512 F BW VBMI2, PCLMULQDQ", pick_parity_avx512);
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
std::span<const Form<EnterKernel>> enter_forms() { return table().enter.all(); }
std::span<const Form<PickKernel>> pick_forms() { return table().pick.all(); }
std::span<const Form<DigitsKernel>> digits_forms() { return table().digits.all(); }

const Kernels& plain_kernels() {
  static const Kernels plain{draw_block_plain, in_open_blocks_plain, enter_bin_plain, pick_parity_plain,
                             put_ascending_plain};
  return plain;
}

const Kernels& kernels() {
  static const Kernels chosen{draw_forms().back().kernel, scan_forms().back().kernel, enter_forms().back().kernel,
                              pick_forms().back().kernel, digits_forms().back().kernel};
  return chosen;
}

}  // namespace generator
