// The sweep_lanes, sweep_lanes_narrow and sweep_lanes_byte kernels, and the
// sweep_groups ones (kernel_table.h), in their three forms: one loop over
// vectors of the compiler's, built for the default instruction set, AVX2
// and AVX-512 by function attributes, so that nothing built for the wider
// sets is shared with the rest of the program.
#include <algorithm>
#include <cstdint>

#include "kernels/kernel_forms.h"
#include "kernels/lanes.h"
#include "kernels/sweep_edge.h"

namespace solver {
namespace {

// Each point has kLayers vectors: one for the plain sweep; two for walks
// that must pass `corner` (before it, through it), where an edge into the
// corner moves a walk from the first layer to the second. Each edge is
// relaxed as it is read: within a group of one direction, the order puts an
// edge that leaves a point before those that enter it (order/equal_keys.h),
// so no walk takes two edges of one direction in a row.
//
// V is Lanes, NarrowLanes or ByteLanes. A pass takes a vector's lanes of roots, but
// the early stop and the best so far go sixteen roots at a time, so that
// both widths stop where sixteen a pass would, with the same result.
// Grouped (the sweep_groups kernels), one pass takes every root, root i in
// lane i mod the lanes, with no early stop.
template <class V, int kLayers, bool kCapped, bool kGrouped = false>
[[gnu::always_inline]] inline std::int32_t sweep_lanes(std::vector<std::uint32_t>& edge_list, std::int32_t points,
                                                       std::span<const std::int32_t> roots, std::int32_t corner,
                                                       std::int32_t best, std::int32_t enough,
                                                       std::span<std::int32_t> largest) {
  using Entry = LaneEntry<V>;
  constexpr std::size_t kStride = sizeof(V) / sizeof(Entry);
  constexpr auto kStep = static_cast<std::size_t>(kRootsAPass);  // roots a stop is decided for
  constexpr std::size_t kWidth = kStride * kLayers;              // entries a point
  constexpr Entry kNone = kNoWalk<V>;
  const std::size_t entries = kWidth * static_cast<std::size_t>(points);
  BasicLaneArray<Entry> longest_list(entries);
  Entry* const longest = longest_list.data();
  const V unreached = V{} + kNone;
  const auto through = static_cast<std::uint32_t>(corner);
  const int start_layer = kLayers == 1 ? 0 : 1;  // where a closed walk is read
  const bool every_root = !largest.empty();
  const auto stops_before = [&](std::size_t root) {
    return !every_root && (best >= enough || roots[root] + best >= points);
  };
  std::size_t live = edge_list.size();
  const std::size_t per_pass = kGrouped ? roots.size() : kStride;
  for (std::size_t batch = 0; batch < roots.size(); batch += per_pass) {
    if (!kGrouped && stops_before(batch)) break;
    const std::size_t lanes = std::min(per_pass, roots.size() - batch);
    std::fill(longest, longest + entries, kNone);
    for (std::size_t l = 0; l < lanes; ++l) {
      const std::int32_t r = roots[batch + l];
      // A root below the corner starts before it; the corner starts through itself.
      const std::size_t layer = kLayers == 2 && r == corner ? 1 : 0;
      longest[kWidth * static_cast<std::size_t>(r) + kStride * layer + l % kStride] = 0;
    }
    EdgePass pass{edge_list.data(), static_cast<std::uint32_t>(roots[batch])};
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e, from, to;
      if (!pass.keep(i, e, from, to)) continue;
      V step[kLayers];
      for (int layer = 0; layer < kLayers; ++layer) {
        const V at_from = load<V>(longest + kWidth * from + kStride * layer);
        if constexpr (kCapped) {
          step[layer] = capped_step(at_from);
        } else {
          step[layer] = at_from + 1;
        }
      }
      if constexpr (kLayers == 2) {
        if (to == through) [[unlikely]] {
          step[1] = larger_lanes(step[0], step[1]);
          step[0] = unreached;
        }
      }
      for (int layer = 0; layer < kLayers; ++layer) raise(longest + kWidth * to + kStride * layer, step[layer]);
    }
    live = pass.kept;
    for (std::size_t l = 0; l < lanes; ++l) {
      if (!kGrouped && l % kStep == 0 && l > 0 && stops_before(batch + l)) {
        edge_list.resize(live);
        return best;
      }
      const auto r = static_cast<std::size_t>(roots[batch + l]);
      // NOLINTNEXTLINE(bugprone-signed-char-misuse): 8-bit lanes hold signed lengths
      const std::int32_t closed = longest[kWidth * r + kStride * start_layer + l % kStride];
      if (every_root) largest[r] = closed;
      best = std::max(best, closed);
    }
  }
  edge_list.resize(live);
  return best;
}

// Each form is a template of its own, instantiated for each width and
// number of layers, so that each loop gets the registers to itself.
template <class V, int kLayers, bool kCapped = false, bool kGrouped = false>
[[gnu::noinline]] std::int32_t plain_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                          std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                          std::int32_t enough, std::span<std::int32_t> largest) {
  return sweep_lanes<V, kLayers, kCapped, kGrouped>(edges, points, roots, corner, best, enough, largest);
}
#if defined(__x86_64__)
template <class V, int kLayers, bool kCapped = false, bool kGrouped = false>
[[gnu::target("avx2"), gnu::noinline]] std::int32_t avx2_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                                              std::span<const std::int32_t> roots, std::int32_t corner,
                                                              std::int32_t best, std::int32_t enough,
                                                              std::span<std::int32_t> largest) {
  return sweep_lanes<V, kLayers, kCapped, kGrouped>(edges, points, roots, corner, best, enough, largest);
}
// 16-bit lanes take AVX-512 BW.
template <class V, int kLayers, bool kCapped = false, bool kGrouped = false>
[[gnu::target("avx512f,avx512bw"), gnu::noinline]] std::int32_t avx512_form(
    std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots, std::int32_t corner,
    std::int32_t best, std::int32_t enough, std::span<std::int32_t> largest) {
  return sweep_lanes<V, kLayers, kCapped, kGrouped>(edges, points, roots, corner, best, enough, largest);
}
#endif

// The form with one layer for a plain sweep, two for walks through `corner`.
template <SweepLanesKernel kOneLayer, SweepLanesKernel kTwoLayers>
std::int32_t by_layers(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                       std::int32_t corner, std::int32_t best, std::int32_t enough, std::span<std::int32_t> largest) {
  return (corner < 0 ? kOneLayer : kTwoLayers)(edges, points, roots, corner, best, enough, largest);
}

// A grouped form: one layer, every root in one pass.
template <SweepLanesKernel kForm>
std::int32_t grouped(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                     std::span<std::int32_t> largest) {
  return kForm(edges, points, roots, -1, 0, 0, largest);
}

}  // namespace

std::int32_t sweep_groups_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<plain_form<Lanes, 1, false, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                       std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<plain_form<NarrowLanes, 1, false, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_byte_capped_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                            std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<plain_form<ByteLanes, 1, true, true>>(edges, points, roots, largest);
}
#if defined(__x86_64__)
std::int32_t sweep_groups_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<avx2_form<Lanes, 1, false, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                      std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<avx2_form<NarrowLanes, 1, false, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_byte_capped_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                           std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<avx2_form<ByteLanes, 1, true, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                 std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<avx512_form<Lanes, 1, false, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                        std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<avx512_form<NarrowLanes, 1, false, true>>(edges, points, roots, largest);
}
std::int32_t sweep_groups_byte_capped_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                             std::span<const std::int32_t> roots, std::span<std::int32_t> largest) {
  return grouped<avx512_form<ByteLanes, 1, true, true>>(edges, points, roots, largest);
}
#endif

std::int32_t sweep_lanes_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                               std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<plain_form<Lanes, 1>, plain_form<Lanes, 2>>(edges, points, roots, corner, best, enough, largest);
}
std::int32_t sweep_lanes_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                      std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                      std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<plain_form<NarrowLanes, 1>, plain_form<NarrowLanes, 2>>(edges, points, roots, corner, best, enough,
                                                                           largest);
}
std::int32_t sweep_lanes_byte_capped_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                           std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                           std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<plain_form<ByteLanes, 1, true>, plain_form<ByteLanes, 2, true>>(edges, points, roots, corner, best,
                                                                                   enough, largest);
}
std::int32_t sweep_lanes_byte_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                    std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                    std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<plain_form<ByteLanes, 1>, plain_form<ByteLanes, 2>>(edges, points, roots, corner, best, enough,
                                                                       largest);
}
#if defined(__x86_64__)
std::int32_t sweep_lanes_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                              std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                              std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx2_form<Lanes, 1>, avx2_form<Lanes, 2>>(edges, points, roots, corner, best, enough, largest);
}
std::int32_t sweep_lanes_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                     std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                     std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx2_form<NarrowLanes, 1>, avx2_form<NarrowLanes, 2>>(edges, points, roots, corner, best, enough,
                                                                         largest);
}
std::int32_t sweep_lanes_byte_capped_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                          std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                          std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx2_form<ByteLanes, 1, true>, avx2_form<ByteLanes, 2, true>>(edges, points, roots, corner, best,
                                                                                 enough, largest);
}
std::int32_t sweep_lanes_byte_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                   std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                   std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx2_form<ByteLanes, 1>, avx2_form<ByteLanes, 2>>(edges, points, roots, corner, best, enough,
                                                                     largest);
}
std::int32_t sweep_lanes_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx512_form<Lanes, 1>, avx512_form<Lanes, 2>>(edges, points, roots, corner, best, enough, largest);
}
std::int32_t sweep_lanes_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                       std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                       std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx512_form<NarrowLanes, 1>, avx512_form<NarrowLanes, 2>>(edges, points, roots, corner, best, enough,
                                                                             largest);
}
std::int32_t sweep_lanes_byte_capped_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                            std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                            std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx512_form<ByteLanes, 1, true>, avx512_form<ByteLanes, 2, true>>(edges, points, roots, corner, best,
                                                                                     enough, largest);
}
std::int32_t sweep_lanes_byte_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                     std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                     std::int32_t enough, std::span<std::int32_t> largest) {
  return by_layers<avx512_form<ByteLanes, 1>, avx512_form<ByteLanes, 2>>(edges, points, roots, corner, best, enough,
                                                                         largest);
}
#endif

}  // namespace solver
