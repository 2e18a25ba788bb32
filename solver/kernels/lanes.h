// Walk lengths as vectors of the compiler's, one lane a root, for the lane
// kernels (lane_sweep.cpp, through_sweep.cpp): sixteen 32-bit lanes, or
// 16-bit lanes where the points are few enough, or 8-bit ones where the
// walks are short enough; the helpers they share, and
// an array of such vectors that starts each on a cache line, so that no
// vector load spans two lines. Only the kernel files include this,
// and every helper is always inlined into their forms, so nothing here is
// built for one instruction set and called from another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"

namespace solver {

inline constexpr int kLanes = kRootsAPass;
inline constexpr std::size_t kLaneBytes = kLanes * sizeof(std::int32_t);

// In as many registers as the form's widest ones take, so that the lanes
// stay in registers.
__extension__ using Lanes = std::int32_t __attribute__((vector_size(kLaneBytes)));
// Twice the lanes in the same bytes, for sweeps whose walks have at most
// kNarrowLanesLongestWalk edges (kernel_table.h: never more than the
// points): lengths, and unreached ones raised along a walk, fit 16 bits.
__extension__ using NarrowLanes = std::int16_t __attribute__((vector_size(kLaneBytes)));
inline constexpr std::int16_t kNarrowUnreached = -(1 << 14);
static_assert(kNarrowUnreached + kNarrowLanesLongestWalk < 0);

// Sixteen 16-bit lanes, for the through kernel's sweeps whose walks have at
// most kShortLanesLongestWalk edges (and NarrowLanes, in its AVX-512 form):
// there a walk's length plus 1 plus an unreached one (raised along a walk)
// stays negative.
__extension__ using ShortLanes = std::int16_t __attribute__((vector_size(kLanes * sizeof(std::int16_t))));
static_assert(2 * kShortLanesLongestWalk + 1 + kNarrowUnreached < 0);

// Sixty-four 8-bit lanes in the same bytes, for sweeps whose walks have at
// most kByteLanesLongestWalk edges (the direction-path bound of their edges,
// sweep_edges.h): a length, and an unreached one raised along a walk, fit
// then; a walk in joined to a walk out is one walk too, so only two
// unreached ones added could leave the range, and are never added
// (through_sweep.cpp).
__extension__ using ByteLanes = std::int8_t __attribute__((vector_size(kLaneBytes)));
inline constexpr std::int8_t kByteUnreached = -128;
static_assert(kByteUnreached + kByteLanesLongestWalk < 0);

// A lane type's entry, and its length where no walk arrives.
template <class V>
using LaneEntry = std::remove_cvref_t<decltype(V{}[0])>;
template <class V>
inline constexpr LaneEntry<V> kNoWalk = sizeof(LaneEntry<V>) == sizeof(std::int32_t)   ? kUnreached
                                        : sizeof(LaneEntry<V>) == sizeof(std::int16_t) ? kNarrowUnreached
                                                                                       : kByteUnreached;

// Entries are plain int arrays, copied in and out. Vectors go by value
// between always-inlined helpers, so that they stay in registers; no call
// passes one, so the ABI that GCC notes for vectors wider than the
// baseline's registers never applies (-Wno-psabi on the kernel files).
template <class V>
[[gnu::always_inline]] inline V load(const LaneEntry<V>* at) {
  V v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
template <class V>
[[gnu::always_inline]] inline void store(LaneEntry<V>* at, V v) {
  std::memcpy(at, &v, sizeof v);
}
// The larger of a and b in each lane, without a branch. As a select: GCC
// takes the masked form for a lane maximum too, and where the target has no
// maximum of the vector's width (64 bytes under AVX2 or SSE) lowers that one
// lane by lane, where it splits a select into the halves it has. The lane
// sweep of 2000 Gaussian points, every point a root, in thirty-two 16-bit
// lanes took 1.38 s so in its AVX2 form and 1.37 in its plain one, and
// 0.13 and 0.19 s as a select (AVX-512: 0.13 either way).
template <class V>
[[gnu::always_inline]] inline V larger_lanes(V a, V b) {
  return b > a ? b : a;
}
template <class V>
[[gnu::always_inline]] inline void raise(LaneEntry<V>* at, V value) {
  store(at, larger_lanes(load<V>(at), value));
}
// Each lane's walk one edge longer, but a lane at kByteLanesLongestWalk
// stays there: 8-bit lanes of walks that may be longer hold at least the
// smaller of a length and that, where adding would wrap a long walk to a
// short one (sweep_lanes_byte_capped).
template <class V>
[[gnu::always_inline]] inline V capped_step(V v) {
  // A lane where the comparison holds is -1.
  return v - (v != V{} + static_cast<LaneEntry<V>>(kByteLanesLongestWalk));
}

// `size` entries, the first on a cache line: a vector's worth of spare
// entries in front leaves room to align it. No over-aligned allocation.
template <class T>
class BasicLaneArray {
 public:
  explicit BasicLaneArray(std::size_t size) : entries_(size + kPerLine) {
    const auto misalign = reinterpret_cast<std::uintptr_t>(entries_.data()) / sizeof(T) % kPerLine;
    data_ = entries_.data() + (kPerLine - misalign) % kPerLine;
  }
  T* data() { return data_; }

 private:
  static constexpr std::size_t kPerLine = kLaneBytes / sizeof(T);
  std::vector<T> entries_;
  T* data_;
};

}  // namespace solver
