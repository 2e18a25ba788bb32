// The printed form of an instance: N, then the sorted values s0 < s1 < ...
// < s(N+1) with those of even rank first and those of odd rank after. After
// the second value printed, and after the last, comes a line end; a single
// space follows every other value.
#pragma once

#include <cstdint>
#include <span>

#include "output/output.h"

namespace generator {

// `sample` calls back with ascending runs of the values of each parity.
template <class Sample>
void write_instance(std::int32_t n, const Sample& sample, Output& out) {
  out.put(n);
  out.put(' ');
  std::uint64_t printed = 0;
  const auto emit = [&](std::span<const std::uint32_t> values) {
    // The second value ends the first line.
    while (printed < 2 && !values.empty()) {
      out.put(values.front(), printed == 1 ? '\n' : ' ');
      values = values.subspan(1);
      ++printed;
    }
    out.put_ascending(values);
    printed += values.size();
  };
  sample.for_each_of_parity(0, emit);
  sample.for_each_of_parity(1, emit);
  if (printed > 0) out.end_line();
}

}  // namespace generator
