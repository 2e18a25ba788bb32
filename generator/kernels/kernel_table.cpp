#include "kernels/cpu.h"

namespace generator {

const CpuFeatures& cpu() {
  static const CpuFeatures features = [] {
    CpuFeatures f;
#if defined(__x86_64__)
    // The checks include the system's support for the wider registers.
    __builtin_cpu_init();
    f.avx2 = __builtin_cpu_supports("avx2");
    f.avx512 = __builtin_cpu_supports("avx512f");
    f.avx512_bits = f.avx512 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
                    __builtin_cpu_supports("pclmul");
    f.avx512_bytes = f.avx512 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    f.avx512_count = f.avx512 && __builtin_cpu_supports("avx512vpopcntdq");
#endif
    return f;
  }();
  return features;
}

}  // namespace generator
