// The instruction sets the processor runs, and the kernels of each.
#include <array>

#include "kernels/kernel_forms.h"
#include "kernels/kernel_table.h"

namespace solver {

namespace {

// The byte slots hold the forms that were fastest for each set (8-bit lanes
// for the lane sweep, but for the through kernel only in AVX-512: its plain
// and AVX2 forms in 64 bytes a point took 1.5 and 2.5 times as long as in
// sixteen 16-bit lanes; kernel_table.h).
constexpr Kernels kPlain{edge_keys_plain,
                         edge_records_plain,
                         pocket_row_plain,
                         sweep_lanes_plain,
                         sweep_lanes_narrow_plain,
                         sweep_through_plain,
                         sweep_through_narrow_plain,
                         sweep_lanes_byte_plain,
                         sweep_through_narrow_plain,
                         sweep_lanes_byte_capped_plain,
                         sweep_groups_plain,
                         sweep_groups_narrow_plain,
                         sweep_groups_byte_capped_plain};
#if defined(__x86_64__)
constexpr Kernels kAvx2{edge_keys_avx2,
                        edge_records_avx2,
                        pocket_row_avx2,
                        sweep_lanes_avx2,
                        sweep_lanes_narrow_avx2,
                        sweep_through_avx2,
                        sweep_through_narrow_avx2,
                        sweep_lanes_byte_avx2,
                        sweep_through_narrow_avx2,
                        sweep_lanes_byte_capped_avx2,
                        sweep_groups_avx2,
                        sweep_groups_narrow_avx2,
                        sweep_groups_byte_capped_avx2};
constexpr Kernels kAvx512{edge_keys_avx512,
                          edge_records_avx512,
                          pocket_row_avx512,
                          sweep_lanes_avx512,
                          sweep_lanes_narrow_avx512,
                          sweep_through_avx512,
                          sweep_through_narrow_avx512,
                          sweep_lanes_byte_avx512,
                          sweep_through_byte_avx512,
                          sweep_lanes_byte_capped_avx512,
                          sweep_groups_avx512,
                          sweep_groups_narrow_avx512,
                          sweep_groups_byte_capped_avx512};
#endif

struct Supported {
  std::array<Isa, 3> isas{Isa::kPlain};
  std::size_t count = 1;
  Supported() {
#if defined(__x86_64__)
    // The checks include the system's support for the wider registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) isas[count++] = Isa::kAvx2;
    // The AVX-512 forms of the narrow lanes take 16-bit lanes (BW).
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) isas[count++] = Isa::kAvx512;
#endif
  }
};

}  // namespace

const char* name(Isa isa) {
  switch (isa) {
    case Isa::kPlain:
      return "plain";
    case Isa::kAvx2:
      return "AVX2";
    case Isa::kAvx512:
      return "AVX-512";
  }
  return "?";
}

std::span<const Isa> supported_isas() {
  static const Supported supported;
  return {supported.isas.data(), supported.count};
}

const Kernels& kernels_for(Isa isa) {
  switch (isa) {
#if defined(__x86_64__)
    case Isa::kAvx2:
      return kAvx2;
    case Isa::kAvx512:
      return kAvx512;
#endif
    default:
      return kPlain;
  }
}

const Kernels& kernels() {
  static const Kernels& chosen = kernels_for(supported_isas().back());
  return chosen;
}

}  // namespace solver
