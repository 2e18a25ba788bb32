// The one-root pass of the direction sweep, and the choice between it and
// the lane kernel.
#include "bounds/direction_sweep.h"

#include <algorithm>
#include <array>

#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"

namespace solver {
namespace {

// Root by root, the edges that touch a point before the root are dropped as
// the sweep passes over them, so root r sweeps only the edges among the
// points from r on (roots that are skipped are dropped with the next pass).
// The edges out of r come before those into it, and the latter may write
// r's entry: it then holds the largest polygon closed there.
//
// Each point has `kLayers` entries: one for the plain sweep; two for walks
// that must pass `corner` (before it, through it), where an edge into the
// corner moves a walk from the first layer to the second.
//
// Kept out of line, with few values live, so that the loop keeps them all in
// registers.
template <int kLayers>
[[gnu::noinline]] std::int32_t sweep(std::vector<std::uint32_t>& edge_list, std::int32_t points, std::int32_t roots,
                                     std::int32_t corner, std::int32_t best, std::int32_t enough,
                                     std::span<const std::uint8_t> skip) {
  constexpr auto kWidth = static_cast<std::size_t>(kLayers);
  // One entry past the points: where the sweep parks its first update.
  std::vector<std::int32_t> longest_list(kWidth * (static_cast<std::size_t>(points) + 1));
  std::int32_t* const longest = longest_list.data();
  // Updates of one direction wait until all of it is read, so that no chain
  // takes two edges of one direction in a row (a point on an edge). The
  // latest update waits in `held` until the next edge shows whether its
  // group goes on; longer groups wait in `pending`.
  struct Held {
    std::uint32_t to;
    std::array<std::int32_t, kWidth> value;
  };
  std::vector<Held> pending;
  const auto park = static_cast<std::uint32_t>(points);
  const auto through = static_cast<std::uint32_t>(corner);
  const auto apply = [longest](const Held& held) {
    for (std::size_t layer = 0; layer < kWidth; ++layer) {
      std::int32_t& slot = longest[kWidth * held.to + layer];
      slot = larger(slot, held.value[layer]);
    }
  };
  const std::size_t start_layer = kLayers == 1 ? 0 : 1;  // where a closed walk is read
  std::size_t live = edge_list.size();
  for (std::int32_t r = 0; r < roots && r + best < points && best < enough; ++r) {
    if (!skip.empty() && skip[static_cast<std::size_t>(r)] != 0) continue;
    std::fill(longest, longest + kWidth * (static_cast<std::size_t>(points) + 1), kUnreached);
    // A root below the corner starts before it; the corner starts through itself.
    longest[kWidth * static_cast<std::size_t>(r) + (kLayers == 2 && r == corner ? 1 : 0)] = 0;
    Held held{park, {}};
    held.value.fill(kUnreached);
    EdgePass pass{edge_list.data(), static_cast<std::uint32_t>(r)};
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e, from, to;
      if (!pass.keep(i, e, from, to)) continue;
      if ((e & kSweepStartsGroup) != 0) [[likely]] {
        apply(held);
        if (!pending.empty()) [[unlikely]] {
          for (const Held& p : pending) apply(p);
          pending.clear();
        }
      } else {
        pending.push_back(held);
      }
      held.to = to;
      for (std::size_t layer = 0; layer < kWidth; ++layer) held.value[layer] = longest[kWidth * from + layer] + 1;
      if (kLayers == 2 && to == through) [[unlikely]] {
        held.value[1] = std::max(held.value[0], held.value[1]);
        held.value[0] = kUnreached;
      }
    }
    live = pass.kept;
    apply(held);
    for (const Held& p : pending) apply(p);
    pending.clear();
    best = std::max(best, longest[kWidth * static_cast<std::size_t>(r) + start_layer]);
  }
  edge_list.resize(live);
  return best;
}

// The roots that get a pass, where a pass may serve several.
std::vector<std::int32_t> swept_roots(std::int32_t roots, std::span<const std::uint8_t> skip) {
  std::vector<std::int32_t> list;
  for (std::int32_t r = 0; r < roots; ++r) {
    if (skip.empty() || skip[static_cast<std::size_t>(r)] == 0) list.push_back(r);
  }
  return list;
}

std::int32_t sweep_any(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots, std::int32_t corner,
                       std::int32_t best, std::int32_t enough, const RootOptions& options) {
  if (!options.largest.empty() || (options.in_lanes && roots > 1)) {
    return lanes_kernel(points, options.longest_walk)(edges, points, swept_roots(roots, options.skip), corner, best,
                                                      enough, options.largest);
  }
  return sweep_roots_one_by_one(edges, points, roots, corner, best, enough, options.skip);
}

}  // namespace

std::int32_t sweep_roots(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots, std::int32_t best,
                         std::int32_t enough, const RootOptions& options) {
  return sweep_any(edges, points, roots, -1, best, enough, options);
}

std::int32_t sweep_roots_through(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots,
                                 std::int32_t corner, std::int32_t best, std::int32_t enough,
                                 const RootOptions& options) {
  return sweep_any(edges, points, roots, corner, best, enough, options);
}

std::int32_t sweep_roots_one_by_one(std::vector<std::uint32_t>& edges, std::int32_t points, std::int32_t roots,
                                    std::int32_t corner, std::int32_t best, std::int32_t enough,
                                    std::span<const std::uint8_t> skip) {
  if (corner < 0) return sweep<1>(edges, points, roots, -1, best, enough, skip);
  return sweep<2>(edges, points, roots, corner, best, enough, skip);
}

}  // namespace solver
