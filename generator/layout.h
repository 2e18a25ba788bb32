// The printed form of an instance: N, then the sorted values s0 < s1 < ...
// < s(N+1) with those of even rank first and those of odd rank after. After
// the second value printed, and after the last, comes a line end; a single
// space follows every other value.
#pragma once

#include <cstdint>

#include "output.h"

namespace generator {

template <class Sample>
void write_instance(std::int32_t n, const Sample& sample, Output& out) {
  out.put(n);
  out.put(' ');
  const std::int64_t last = std::int64_t{n} + 1;
  std::int64_t j = 0;
  const auto emit = [&](std::uint32_t value) {
    out.put(value, j == 1 || j == last ? '\n' : ' ');
    ++j;
  };
  sample.for_each_of_parity(0, emit);
  sample.for_each_of_parity(1, emit);
}

}  // namespace generator
