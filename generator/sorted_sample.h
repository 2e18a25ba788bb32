// The first `count` distinct values of the bounded draw, for small counts:
// an ascending list, radix-sorted. Memory: about 8 bytes a value.
//
// The output depends only on which values come first, not on their order, so
// values are drawn in rounds of exactly as many as are still missing: a round
// can add no more new values than it draws, so the run stops precisely at the
// count-th distinct value, as rejecting repeats one by one would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "draw.h"
#include "pages.h"

namespace generator {

class SortedSample {
 public:
  SortedSample(DrawStream& stream, std::size_t count);

  // Calls f with ascending runs of the values at ranks parity, parity + 2, ...
  template <class F>
  void for_each_of_parity(int parity, F&& f) const {
    constexpr std::size_t kBatch = 1024;
    std::uint32_t batch[kBatch];
    for (std::size_t i = static_cast<std::size_t>(parity); i < size_;) {
      std::size_t held = 0;
      for (; held < kBatch && i < size_; i += 2) batch[held++] = values_[i];
      f(std::span<const std::uint32_t>(batch, held));
    }
  }

 private:
  PageArray<std::uint32_t> values_;
  std::size_t size_ = 0;
};

}  // namespace generator
