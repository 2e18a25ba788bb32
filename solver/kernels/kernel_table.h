// The solver's kernels: the loops that run on vectors, each in a plain form
// and in forms for wider instruction sets, all giving the same results.
//
// | kernel      | what it computes                               | forms               |
// |-------------|------------------------------------------------|---------------------|
// | edge_keys   | direction keys of the edges from one point     | plain, AVX2, AVX-512 |
// | edge_records | one point's edge records of a key range       | plain, AVX2, AVX-512 |
// | pocket_row  | a pocket's candidates after one about its second corner | plain, AVX2, AVX-512 |
// | sweep_lanes | longest closed walks, sixteen roots a pass     | plain, AVX2, AVX-512 |
// | sweep_lanes_narrow | the same, thirty-two roots a pass       | plain, AVX2, AVX-512 |
// | sweep_through | the longest closed walk through each point   | plain, AVX2, AVX-512 |
// | sweep_through_narrow | the same, in 16-bit lanes; AVX-512: 32 roots | plain, AVX2, AVX-512 |
// | sweep_lanes_byte | sweep_lanes, sixty-four roots a pass in 8-bit lanes | plain, AVX2, AVX-512 |
// | sweep_through_byte | sweep_through, the same (plain, AVX2: 16-bit lanes) | plain, AVX2, AVX-512 |
// | sweep_lanes_byte_capped | whether a root closes a walk of up to 127 edges, 64 a pass | plain, AVX2, AVX-512 |
// | sweep_groups | each root's longest walk back from a root of its lane, 16 lanes, one pass | plain, AVX2, AVX-512 |
// | sweep_groups_narrow | the same in 32 16-bit lanes | plain, AVX2, AVX-512 |
// | sweep_groups_byte_capped | the same in 64 8-bit lanes that stop at 127 | plain, AVX2, AVX-512 |
//
// The plain forms are the reference; the tests compare every form the
// processor runs with it. The program takes the widest instruction set the
// processor runs, once, at the first call of kernels().
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

enum class Isa { kPlain, kAvx2, kAvx512 };

const char* name(Isa isa);

// The roots the sweep kernels take a pass, one a lane; the narrow lane
// kernel takes twice as many, where a sweep's walks have at most
// kNarrowLanesLongestWalk edges. A walk of increasing directions within
// one turn is convex, so it has at most as many edges as there are points:
// the points bound it where nothing tighter does.
inline constexpr int kRootsAPass = 16;
inline constexpr std::int32_t kNarrowLanesLongestWalk = (1 << 14) - 1;
// The through kernel's 16-bit lanes hold a walk in and a walk out added up,
// for walks of at most this many edges.
inline constexpr std::int32_t kShortLanesLongestWalk = (1 << 13) - 1;
// The byte kernels' 8-bit lanes hold walks of at most this many edges.
inline constexpr std::int32_t kByteLanesLongestWalk = 127;
// The longest walk of edges where nothing bounds it.
inline constexpr std::int32_t kUnknownWalk = std::numeric_limits<std::int32_t>::max();

// The instruction sets this processor runs, plain first.
std::span<const Isa> supported_isas();

// keys[j] = direction_key(to[j] - from) for j < count (kernels/direction_key.h).
using EdgeKeysKernel = void (*)(Point from, const Point* to, std::size_t count, std::uint32_t* keys);
// A range [first, end) of edge order keys (at most 2^31 + 1).
struct KeyRange {
  std::uint32_t first;
  std::uint64_t end;
};
// Writes to out[0, n), in order, the records keys[j] << 32 | sweep_edge(from,
// to[j], false) (kernels/sweep_edge.h) of the j < count whose keys[j] lie in
// `range`, and returns n; out has room for count records.
using EdgeRecordsKernel = std::size_t (*)(const std::uint32_t* keys, const std::int32_t* to, std::size_t count,
                                          std::uint32_t from, KeyRange range, std::uint64_t* out);

// Writes to to_out[0, n) and numbers_out[0, n), in order, to[j] and
// numbers[j] for the j < count with places[j] > place, and returns n; the
// outs have room for count entries.
using PocketRowKernel = std::size_t (*)(const std::int32_t* places, const Point* to, const std::int32_t* numbers,
                                        std::size_t count, std::int32_t place, Point* to_out,
                                        std::int32_t* numbers_out);

// The direction sweep (bounds/direction_sweep.h) for the roots listed in
// `roots` (ascending, each below `points`), sixteen roots a pass, each
// point's entry a vector of sixteen lanes, one lane a root; with corner >= 0
// every walk must pass that point. Stops before a batch once `enough` is
// reached or no later root can beat `best`, unless `largest` is given: then
// every root gets its pass and largest[r] the corners of root r's largest
// polygon (less than 3 where it has none). `edges` (kernels/sweep_edge.h)
// are consumed: left holding the edges that the last pass kept, as a later
// sweep of the later roots may take them.
//
// The edges below a batch's first root are dropped as the pass goes. A lane
// may still walk to a point below its own root (one of the batch's earlier
// roots), but such a walk never closes at its root: a closed walk whose
// directions increase within [d, d + 2 pi) has its root extreme along d
// among its points. So each lane gives exactly what a pass of its own would.
// Cost: one pass over the edges per sixteen roots, one vector maximum per
// step and layer. sweep_lanes_narrow gives the same, for walks of at most
// kNarrowLanesLongestWalk edges, with thirty-two roots a pass in the same
// vectors (16-bit lanes): where it stops early, it stops where sixteen a
// pass would, and leaves out the second sixteen's walks.
using SweepLanesKernel = std::int32_t (*)(std::vector<std::uint32_t>& edges, std::int32_t points,
                                          std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                          std::int32_t enough, std::span<std::int32_t> largest);

// What a pass of the through kernel may log: a pass that would log more
// than most_events rises of a walk's length is given up (some 40 bytes
// each in sixteen 16-bit lanes, 70 in sixteen 32-bit or thirty-two 16-bit
// lanes). Where the log is kept a segment of the pass's edges at a time,
// each segment holds at least segment_events rises and starts with a
// snapshot of every point's lanes; where those would take more than
// most_snapshot_bytes, every other one goes and the segments grow.
struct ThroughLog {
  std::size_t most_events;
  std::size_t segment_events;
  std::size_t most_snapshot_bytes;
};

// For the roots listed in `roots` (ascending, each below `points`), sixteen
// a pass: through[v] rises to the corners of the largest closed walk (the
// largest polygon with that root extreme, as sweep_lanes finds them) that
// passes v, for every v. Each pass goes forward over the edges, logging
// every rise of a point's walk lengths with its direction group, then
// backward, finding the longest walks back to the root; an edge v -> w
// joins the walk into v from before its group with the walk from w after
// it. A batch none of whose roots closes a walk of `enough` corners gets no
// backward pass and raises no entry, so every entry that reaches `enough`
// is as with enough = 0, which sweeps every batch back. False, with
// `through` incomplete, where a pass would log more than
// `limits.most_events` rises. `edges` are consumed. Cost: two passes over
// the edges per sixteen roots. sweep_through_narrow gives the same, for
// walks of at most kShortLanesLongestWalk edges, in 16-bit lanes: half the memory a
// point and an event, and the same passes and log; its AVX-512 form takes
// thirty-two roots a pass (AVX-512 BW) where more than sixteen are asked
// for (fewer take one pass of sixteen), and keeps the log a segment at a
// time (ThroughLog): the backward pass takes the last segment first, whose
// log the forward pass left, and sweeps each earlier one forward again from
// its snapshot, so that its log is in cache when the cursors step back
// through it, a third pass over the edges in all. Those thirty-two lanes
// halved the passes and took 0.8 to 0.95 of the time (Gaussian 5000
// points at k = 72, 490 roots: 4.4 to 5.3 s against 4.6 to 6.5), where the
// AVX2 form in thirty-two lanes took 2.5 times as long as in sixteen (six
// times while the lane maximum ran lane by lane, lanes.h).
using SweepThroughKernel = bool (*)(std::vector<std::uint32_t>& edges, std::int32_t points,
                                    std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                    std::int32_t enough, const ThroughLog& limits);

// sweep_lanes_byte and sweep_through_byte give the same as the kernels
// above, for edges whose walks have at most kByteLanesLongestWalk edges (a
// walk of increasing directions within one turn, from any start: the
// direction-path bound of the edges), in 8-bit lanes: sixty-four roots a
// pass, where they are asked for, in the 64 bytes of thirty-two 16-bit
// lanes. In 8-bit lanes the table of Gaussian 5000 points took 1.1 s rather
// than 2.0, and the through-point pass there (k = 72, 490 roots) 2.5 s
// rather than 4.1 (AVX-512, one run each); the lane sweep's table of 2000
// Gaussian points (all roots) 0.08 s in each form's 8-bit lanes, against
// 0.13 (AVX-512, AVX2) and 0.19 (plain) in 16-bit ones. The through
// kernel's plain and AVX2 forms in 64 bytes a point took 1.5 and 2.5 times
// as long as in sixteen 16-bit lanes, so its byte slot holds those there;
// sweep_through_byte takes at most thirty-two roots in its narrow form,
// one pass either way.
//
// sweep_lanes_byte_capped is sweep_lanes_byte for walks of any length, whose
// lanes stop at kByteLanesLongestWalk rather than wrap (lanes.h,
// capped_step): each entry is at least the smaller of its walk's length and
// that, and at most that, but may stand above the length where an
// unreached entry raised along a walk of more than 128 edges passes it. So
// its result is below an `enough` of at most kByteLanesLongestWalk only
// where no root closes a walk of `enough` corners (and exact where the
// walks fit 8-bit lanes): a check that a prefix is dead, in half the
// passes of thirty-two 16-bit lanes.

// For the roots listed in `roots` (ascending, each below `points`), in one
// pass: root i starts a walk in lane i mod the lanes (16 for sweep_groups,
// 32 for sweep_groups_narrow, 64 for sweep_groups_byte_capped, in every
// form), and largest[r] gets the longest walk that ends at r from any root
// of r's lane, as the pass relaxes them; returns the largest of those. The
// edges below roots[0] are dropped as the pass goes, and `edges` consumed
// as by sweep_lanes. Each root's largest polygon is a walk from it back to
// it, so largest[r] is at least its corners, and exactly those where r is
// alone in its lane: below `enough`, r has no polygon of `enough` corners.
// sweep_groups_narrow is for walks of at most kNarrowLanesLongestWalk
// edges; sweep_groups_byte_capped's lanes stop at kByteLanesLongestWalk as
// sweep_lanes_byte_capped's do, so that only an entry below an `enough` of
// at most that says so. Cost: one pass over the edges, where sweep_lanes
// takes one for each vector's lanes of roots.
using SweepGroupsKernel = std::int32_t (*)(std::vector<std::uint32_t>& edges, std::int32_t points,
                                           std::span<const std::int32_t> roots, std::span<std::int32_t> largest);

struct Kernels {
  EdgeKeysKernel edge_keys;
  EdgeRecordsKernel edge_records;
  PocketRowKernel pocket_row;
  SweepLanesKernel sweep_lanes;
  SweepLanesKernel sweep_lanes_narrow;
  SweepThroughKernel sweep_through;
  SweepThroughKernel sweep_through_narrow;
  SweepLanesKernel sweep_lanes_byte;
  SweepThroughKernel sweep_through_byte;
  SweepLanesKernel sweep_lanes_byte_capped;
  SweepGroupsKernel sweep_groups;
  SweepGroupsKernel sweep_groups_narrow;
  SweepGroupsKernel sweep_groups_byte_capped;
};

// The kernels built for `isa`, which the processor must run.
const Kernels& kernels_for(Isa isa);

// The program's kernels: those of the widest instruction set the processor
// runs.
const Kernels& kernels();

// The program's lane and through kernels for a sweep of `points` points
// whose walks have at most `longest_walk` edges (and at most one a point):
// the byte ones where the walks fit them (which fall back to the narrow
// ones where they have no form of their own, or few roots), else the
// narrow ones where the walks fit those (the same results).
inline SweepLanesKernel lanes_kernel(std::int32_t points, std::int32_t longest_walk) {
  const std::int32_t walk = std::min(points, longest_walk);
  if (walk <= kByteLanesLongestWalk) return kernels().sweep_lanes_byte;
  return walk <= kNarrowLanesLongestWalk ? kernels().sweep_lanes_narrow : kernels().sweep_lanes;
}
// The program's grouped kernel for such a sweep, for walks too long for
// 8-bit lanes.
inline SweepGroupsKernel groups_kernel(std::int32_t points, std::int32_t longest_walk) {
  return std::min(points, longest_walk) <= kNarrowLanesLongestWalk ? kernels().sweep_groups_narrow
                                                                   : kernels().sweep_groups;
}
inline SweepThroughKernel through_kernel(std::int32_t points, std::int32_t longest_walk) {
  const std::int32_t walk = std::min(points, longest_walk);
  if (walk <= kByteLanesLongestWalk) return kernels().sweep_through_byte;
  return walk <= kShortLanesLongestWalk ? kernels().sweep_through_narrow : kernels().sweep_through;
}

}  // namespace solver
