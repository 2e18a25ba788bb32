// The sweep of direction_sweep.h for many roots at once: sixteen roots a
// pass over the edges, each point's entry a vector of sixteen lanes, one
// lane a root (AVX-512 or AVX2 where the processor has them, chosen when the
// program loads; plain vectors of the compiler's elsewhere).
//
// The edges below the batch's first root are dropped as the pass goes. A
// lane may still walk to a point below its own root (one of the batch's
// earlier roots), but such a walk never closes at its root: a closed walk
// whose directions increase within [d, d + 2 pi) has its root extreme along
// d among its points. So each lane gives exactly what a pass of its own
// would.
//
// Cost: one pass over the edges per sixteen roots, each step one vector
// maximum per layer. Verified against the one-root-a-pass sweep and plain
// enumeration in the tests (largest_by_lowest_corner, the completion bound).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace solver {

// As sweep_roots (corner < 0) or sweep_roots_through (corner >= 0), for the
// roots listed in `roots` (ascending, each below `points`), stopping before
// a batch once `enough` is reached or no later root can beat `best`, unless
// `largest` is given: then every root gets its pass and largest[r] the
// corners of root r's largest polygon.
std::int32_t sweep_roots_in_lanes(std::vector<std::uint32_t>& edges, std::int32_t points,
                                  std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                  std::int32_t enough, std::span<std::int32_t> largest);

}  // namespace solver
