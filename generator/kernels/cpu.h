// What the processor offers beyond the baseline, for the kernels chosen at
// run time.
#pragma once

namespace generator {

struct CpuFeatures {
  bool avx2 = false;
  bool avx512 = false;        // AVX-512 F
  bool avx512_bits = false;   // AVX-512 F, BW and VBMI2, and PCLMULQDQ
  bool avx512_bytes = false;  // AVX-512 F, BW and VBMI
  bool avx512_count = false;  // AVX-512 F and VPOPCNTDQ
};

const CpuFeatures& cpu();

}  // namespace generator
