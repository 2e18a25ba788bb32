// The draw stream's blocks, fills and skips.
#include "draw/draw.h"

#include <algorithm>
#include <array>

namespace generator {

// Generates nothing until values are asked for: begin_ and end_ start equal, so the first block()
// refills. fill() and skip() then work through block() and take(), crossing block ends as needed.
DrawStream::DrawStream(std::uint32_t seed, DrawKernel kernel) : engine_(seed), kernel_(kernel) {}

void DrawStream::refill() {
  do {
    // A block may keep no value at all; it still counts in blocks_, and another is drawn so that
    // block() is never empty.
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
