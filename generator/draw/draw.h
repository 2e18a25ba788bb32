// The bounded draw: values from 0 to 1000000000, every value equally likely,
// taken from an MT19937 stream by one rule. An output r is kept when
// r <= 4000000003 and gives the value r / 4; larger outputs are thrown away.
//
// DrawStream is the only source of values for every sampler. It regenerates
// the state a block of 624 outputs at a time with a draw kernel
// (kernels/kernel_table.h) and keeps the block's values. Every form of the
// kernel gives the same values (the tests compare each one the machine runs
// with std::mt19937 and the rule).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "draw/mt19937.h"
#include "kernels/kernel_table.h"

namespace generator {

// Values run from 0 to kMaxValue.
inline constexpr std::uint32_t kMaxValue = 1'000'000'000;
inline constexpr std::uint64_t kValueCount = std::uint64_t{kMaxValue} + 1;

class DrawStream {
 public:
  DrawStream(std::uint32_t seed, DrawKernel kernel);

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

  // True when the values of the current block are all taken, so that the
  // next one comes from a fresh block.
  bool at_block_end() const { return begin_ == end_; }
  // The next block through a sift kernel rather than into values: writes to
  // `found` those of its values whose block `open` holds, sets `kept` to how
  // many values it has, and returns how many it wrote. Only at_block_end();
  // it stays so.
  std::size_t sift(SiftKernel kernel, int shift, const std::uint32_t* open, std::uint32_t* found, std::size_t& kept) {
    ++blocks_;
    return kernel(engine_.words(), shift, open, found, kept);
  }

  // MT19937 outputs generated so far (whole blocks).
  std::uint64_t outputs_generated() const { return blocks_ * Mt19937::kWords; }

 private:
  void refill();

  Mt19937 engine_;
  DrawKernel kernel_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t blocks_ = 0;
  alignas(64) std::uint32_t values_[kDrawOutput];
};

// The rule itself, one output at a time: the reference the draw kernels are
// held to.
inline std::uint32_t draw_value(Mt19937& generator) {
  for (;;) {
    const std::uint32_t r = generator();
    if (r <= kDrawLimit) return r / 4;
  }
}

}  // namespace generator
