#include "draw/draw.h"

#include <algorithm>
#include <array>

#include "kernels/cpu.h"

namespace generator {
namespace {

using KernelFunction = std::size_t (*)(std::uint32_t*, std::uint32_t*);

KernelFunction function_of(Kernel kernel) {
  switch (kernel) {
#if defined(__x86_64__)
    case Kernel::kAvx2:
      return draw_block_avx2;
    case Kernel::kAvx512:
      return draw_block_avx512;
#endif
    default:
      return draw_block_plain;
  }
}

struct Supported {
  std::array<Kernel, 3> kernels{Kernel::kPlain};
  std::size_t count = 1;
  Supported() {
    if (cpu().avx2) kernels[count++] = Kernel::kAvx2;
    if (cpu().avx512) kernels[count++] = Kernel::kAvx512;
  }
};

const Supported& supported() {
  static const Supported s;
  return s;
}

}  // namespace

std::size_t draw_block_plain(std::uint32_t* state, std::uint32_t* out) {
  Mt19937::regenerate(state);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < Mt19937::kWords; ++i) {
    // Branch-free: about 7% of outputs are thrown away, at random.
    const std::uint32_t r = Mt19937::temper(state[i]);
    out[kept] = r / 4;
    kept += r <= kDrawLimit ? 1 : 0;
  }
  return kept;
}

const char* name(Kernel kernel) {
  switch (kernel) {
    case Kernel::kPlain:
      return "plain";
    case Kernel::kAvx2:
      return "AVX2";
    case Kernel::kAvx512:
      return "AVX-512";
  }
  return "?";
}

std::span<const Kernel> supported_kernels() { return {supported().kernels.data(), supported().count}; }

Kernel best_kernel() { return supported_kernels().back(); }

DrawStream::DrawStream(std::uint32_t seed, Kernel kernel) : engine_(seed), kernel_(function_of(kernel)) {}

void DrawStream::refill() {
  do {
    end_ = kernel_(engine_.words(), values_);
    ++blocks_;
  } while (end_ == 0);
  begin_ = 0;
}

void DrawStream::fill(std::uint32_t* out, std::size_t count) {
  while (count > 0) {
    const std::span<const std::uint32_t> values = block();
    const std::size_t used = std::min(count, values.size());
    std::copy_n(values.data(), used, out);
    take(used);
    out += used;
    count -= used;
  }
}

void DrawStream::skip(std::size_t count) {
  while (count > 0) {
    const std::size_t used = std::min(count, block().size());
    take(used);
    count -= used;
  }
}

}  // namespace generator
