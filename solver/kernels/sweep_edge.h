// The edge list of the direction sweeps, and what every pass over it shares.
//
// An edge is 4 bytes: its ends in 15 bits each, and a flag on the first edge
// of each group of equal directions (the edge orders flag their groups the
// same way). A pass for roots r and up drops the edges that touch a point
// below r as it reads them, so that later passes read only what is left; the
// flag of a dropped edge that starts a group moves to the next edge kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace solver {

inline constexpr std::uint32_t kSweepEndBits = 15;
inline constexpr std::uint32_t kSweepEndMask = (1u << kSweepEndBits) - 1;
inline constexpr std::uint32_t kSweepStartsGroup = 1u << 31;
inline constexpr std::size_t kMaxSweepPoints = std::size_t{1} << kSweepEndBits;

inline std::uint32_t sweep_edge(std::uint32_t from, std::uint32_t to, bool starts_group) {
  return from | to << kSweepEndBits | (starts_group ? kSweepStartsGroup : 0);
}

// A walk's length where no walk arrives; low enough that adding the longest
// walk to it stays far below every real length.
inline constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::min() / 2;

// The larger of a and b without a branch: in a sweep which one wins is a
// coin toss, and a mispredicted branch costs more than the whole step.
[[gnu::always_inline]] inline std::int32_t larger(std::int32_t a, std::int32_t b) {
  const std::int32_t b_wins = -static_cast<std::int32_t>(b > a);
  return a ^ ((a ^ b) & b_wins);
}

// One pass over edges[0, live): calls step(starts_group, from, to) for each
// edge that touches no point below `first_kept`, compacts those to the front,
// and returns how many there are. Always inlined, so that the step's values
// stay in registers.
template <class Step>
[[gnu::always_inline]] inline std::size_t sweep_pass(std::uint32_t* edges, std::size_t live, std::uint32_t first_kept,
                                                     Step&& step) {
  std::size_t kept = 0;
  std::uint32_t carried_start = 0;
  for (std::size_t i = 0; i < live; ++i) {
    std::uint32_t e = edges[i];
    const std::uint32_t from = e & kSweepEndMask, to = (e >> kSweepEndBits) & kSweepEndMask;
    if (std::min(from, to) < first_kept) [[unlikely]] {
      carried_start |= e & kSweepStartsGroup;
      continue;
    }
    e |= carried_start;
    carried_start = 0;
    edges[kept++] = e;
    step((e & kSweepStartsGroup) != 0, from, to);
  }
  return kept;
}

}  // namespace solver
