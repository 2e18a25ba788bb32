#include "direction_sweep.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace solver {
namespace {

// The larger of a and b without a branch: in the sweep which one wins is a
// coin toss, and a mispredicted branch costs more than the whole step.
inline std::int32_t larger(std::int32_t a, std::int32_t b) {
  const std::int32_t b_wins = -static_cast<std::int32_t>(b > a);
  return a ^ ((a ^ b) & b_wins);
}

}  // namespace

// Root by root, the edges that touch the previous root are dropped as the
// sweep passes over them, so root r sweeps only the edges among the points
// from r on. The edges out of r come before those into it (see the header),
// and the latter may write r's entry: it then holds the largest polygon
// closed there.
//
// Kept out of line, with few values live, so that the loop keeps them all in
// registers.
[[gnu::noinline]] std::int32_t sweep_roots(std::vector<std::uint32_t>& edge_list, std::int32_t points,
                                           std::int32_t roots, std::int32_t best, std::int32_t enough) {
  constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::min() / 2;
  // One entry past the points: where the sweep parks its first update.
  std::vector<std::int32_t> longest_list(static_cast<std::size_t>(points) + 1);
  std::int32_t* const longest = longest_list.data();
  std::uint32_t* const edges = edge_list.data();
  // Updates of one direction wait until all of it is read, so that no chain
  // takes two edges of one direction in a row (a point on an edge). The
  // latest update waits in (held_to, held_value) until the next edge shows
  // whether its direction goes on; longer directions wait in `pending`.
  std::vector<std::pair<std::uint32_t, std::int32_t>> pending;
  const auto park = static_cast<std::uint32_t>(points);
  std::size_t live = edge_list.size();
  for (std::int32_t r = 0; r < roots && r + best < points && best < enough; ++r) {
    std::fill(longest, longest + points + 1, kUnreached);
    longest[r] = 0;
    // No edge touches the parking entry, so for r = 0 nothing is dropped.
    const std::uint32_t dropped = r == 0 ? park : static_cast<std::uint32_t>(r - 1);
    std::size_t kept = 0;
    std::uint32_t carried_start = 0;
    std::uint32_t held_to = park;
    std::int32_t held_value = kUnreached;
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e = edges[i];
      const std::uint32_t from = e & kSweepEndMask, to = (e >> kSweepEndBits) & kSweepEndMask;
      if (from == dropped || to == dropped) [[unlikely]] {
        // The next edge kept in this direction starts it in its place.
        carried_start |= e & kSweepNewDirection;
        continue;
      }
      e |= carried_start;
      carried_start = 0;
      edges[kept++] = e;
      if ((e & kSweepNewDirection) != 0) [[likely]] {
        longest[held_to] = larger(longest[held_to], held_value);
        if (!pending.empty()) [[unlikely]] {
          for (const auto& [at, value] : pending) longest[at] = std::max(longest[at], value);
          pending.clear();
        }
      } else {
        pending.emplace_back(held_to, held_value);
      }
      held_to = to;
      held_value = longest[from] + 1;
    }
    longest[held_to] = larger(longest[held_to], held_value);
    for (const auto& [at, value] : pending) longest[at] = std::max(longest[at], value);
    pending.clear();
    best = std::max(best, longest[r]);
    live = kept;
  }
  return best;
}

[[gnu::noinline]] std::int32_t sweep_roots_through(std::vector<std::uint32_t>& edge_list, std::int32_t points,
                                                   std::int32_t roots, std::int32_t corner, std::int32_t best,
                                                   std::int32_t enough) {
  constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::min() / 2;
  // longest[2 p]: before the corner; longest[2 p + 1]: through it.
  std::vector<std::int32_t> longest_list(2 * (static_cast<std::size_t>(points) + 1));
  std::int32_t* const longest = longest_list.data();
  std::uint32_t* const edges = edge_list.data();
  struct Held {
    std::uint32_t to;
    std::int32_t before;
    std::int32_t through;
  };
  std::vector<Held> pending;
  const auto park = static_cast<std::uint32_t>(points);
  const auto through_corner = static_cast<std::uint32_t>(corner);
  const auto apply = [longest](const Held& held) {
    longest[2 * held.to] = larger(longest[2 * held.to], held.before);
    longest[2 * held.to + 1] = larger(longest[2 * held.to + 1], held.through);
  };
  std::size_t live = edge_list.size();
  for (std::int32_t r = 0; r < roots && r + best < points && best < enough; ++r) {
    std::fill(longest, longest + 2 * (points + 1), kUnreached);
    longest[2 * r + (r == corner ? 1 : 0)] = 0;
    const std::uint32_t dropped = r == 0 ? park : static_cast<std::uint32_t>(r - 1);
    std::size_t kept = 0;
    std::uint32_t carried_start = 0;
    Held held{park, kUnreached, kUnreached};
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e = edges[i];
      const std::uint32_t from = e & kSweepEndMask, to = (e >> kSweepEndBits) & kSweepEndMask;
      if (from == dropped || to == dropped) [[unlikely]] {
        carried_start |= e & kSweepNewDirection;
        continue;
      }
      e |= carried_start;
      carried_start = 0;
      edges[kept++] = e;
      if ((e & kSweepNewDirection) != 0) [[likely]] {
        apply(held);
        if (!pending.empty()) [[unlikely]] {
          for (const Held& p : pending) apply(p);
          pending.clear();
        }
      } else {
        pending.push_back(held);
      }
      held = {to, longest[2 * from] + 1, longest[2 * from + 1] + 1};
      if (to == through_corner) [[unlikely]] {
        held.through = std::max(held.before, held.through);
        held.before = kUnreached;
      }
    }
    apply(held);
    for (const Held& p : pending) apply(p);
    pending.clear();
    best = std::max(best, longest[2 * r + 1]);
    live = kept;
  }
  return best;
}

}  // namespace solver
