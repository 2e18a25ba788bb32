// Sixteen walk lengths as one vector of the compiler's, for the lane
// kernels (lane_sweep.cpp, through_sweep.cpp): the helpers they share, and
// an array of such vectors that starts each on a cache line, so that no
// vector load spans two lines. Only the kernel files include this, and
// every helper is always inlined into their forms, so nothing here is built
// for one instruction set and called from another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernels/kernel_table.h"

namespace solver {

inline constexpr int kLanes = kRootsAPass;

// In as many registers as the form's widest ones take, so that the lanes
// stay in registers.
__extension__ using Lanes = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

// Entries are plain int arrays, copied in and out. Vectors go by value
// between always-inlined helpers, so that they stay in registers; no call
// passes one, so the ABI that GCC notes for vectors wider than the
// baseline's registers never applies (-Wno-psabi on the kernel files).
[[gnu::always_inline]] inline Lanes load(const std::int32_t* at) {
  Lanes v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void store(std::int32_t* at, Lanes v) { std::memcpy(at, &v, sizeof v); }
// The larger of a and b in each lane, without a branch.
[[gnu::always_inline]] inline Lanes larger_lanes(Lanes a, Lanes b) { return a ^ ((a ^ b) & (b > a)); }
[[gnu::always_inline]] inline void raise(std::int32_t* at, Lanes value) { store(at, larger_lanes(load(at), value)); }

// `size` ints, the first on a cache line: a lane of spare ints in front
// leaves room to align it. No over-aligned allocation.
class LaneArray {
 public:
  explicit LaneArray(std::size_t size) : ints_(size + kLanes) {
    const auto misalign = reinterpret_cast<std::uintptr_t>(ints_.data()) / sizeof(std::int32_t) % kLanes;
    data_ = ints_.data() + (kLanes - misalign) % kLanes;
  }
  std::int32_t* data() { return data_; }

 private:
  std::vector<std::int32_t> ints_;
  std::int32_t* data_;
};

}  // namespace solver
