// The bounded draw: values from 0 to 1000000000, every value equally likely,
// taken from an MT19937 stream by one rule. An output r is kept when
// r <= 4000000003 and gives the value r / 4; larger outputs are thrown away.
//
// DrawStream is the only source of values for every sampler. It regenerates
// the state a block of 624 outputs at a time with the fastest kernel the
// processor runs (AVX-512, AVX2, or plain code), chosen at run time, and
// keeps the block's values. Every kernel gives the same values (tests compare
// each one the machine can run with std::mt19937 and the rule).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "draw/mt19937.h"
#include "kernels/draw_kernels.h"

namespace generator {

// Values run from 0 to kMaxValue.
inline constexpr std::uint32_t kMaxValue = 1'000'000'000;
inline constexpr std::uint64_t kValueCount = std::uint64_t{kMaxValue} + 1;

enum class Kernel { kPlain, kAvx2, kAvx512 };

const char* name(Kernel kernel);

// The kernels this processor can run, plain first.
std::span<const Kernel> supported_kernels();

// The fastest of them.
Kernel best_kernel();

class DrawStream {
 public:
  explicit DrawStream(std::uint32_t seed, Kernel kernel = best_kernel());

  // The next value (draw_value).
  std::uint32_t next() {
    if (begin_ == end_) refill();
    return values_[begin_++];
  }

  // The values of the current block not yet taken (never empty); take() says
  // how many of them were used.
  std::span<const std::uint32_t> block() {
    if (begin_ == end_) refill();
    return {values_ + begin_, end_ - begin_};
  }
  void take(std::size_t used) { begin_ += used; }

  // The next `count` values.
  void fill(std::uint32_t* out, std::size_t count);
  // Passes over the next `count` values.
  void skip(std::size_t count);

  // MT19937 outputs generated so far (whole blocks).
  std::uint64_t outputs_generated() const { return blocks_ * Mt19937::kWords; }

 private:
  void refill();

  Mt19937 engine_;
  std::size_t (*kernel_)(std::uint32_t*, std::uint32_t*);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t blocks_ = 0;
  alignas(64) std::uint32_t values_[kKernelOutput];
};

// One value of the stream.
inline std::uint32_t draw_value(DrawStream& stream) { return stream.next(); }

}  // namespace generator
