// The decision behind every answer: is there a list of k points in strictly
// convex position, and which is the lexicographically first?
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace solver {

// When each stage runs, and for how long. The defaults are the program's;
// tests shrink them to force every stage on small instances.
struct Policy {
  // The plain scan's candidate tests: scan_per_point * n + scan_base.
  std::uint64_t scan_per_point = 32;
  std::uint64_t scan_base = 4096;
  // Up to this many points the direction-path bound runs: O(n^2 log n) time
  // while the edges fit one chunk, and O(n^4 / chunk) beyond (about 10 s at
  // n = 10^4 here, growing as n^4).
  std::int64_t direction_bound_max_points = 12000;
  // Up to this many points the exact bound (largest_by_lowest_corner) runs:
  // about n^3 / 3 steps, sixteen roots at a time, some 0.1 s at n = 1000,
  // 0.9 s at 2000 and 3 s at 3000 here.
  std::int64_t exact_bound_max_points = 3000;
  // For k above n / 2, the depth bound weighs at most this many points inside
  // the hull (each O(n log n), once per pass).
  std::size_t depth_bound_max_inside = 64;
  // Units of list-search work (candidate tests, some tens of nanoseconds
  // each; a completion test counts an eighth of its edge steps) before each
  // bound: n^2 / first_slice_divisor before the direction-path bound where
  // the exact one follows, n^2 / last_bound_slice_divisor where the
  // direction-path bound is the last, and n^3 / exact_slice_divisor before
  // the exact one (plus slice_base each), each a fair part of the bound's
  // cost (all of it where no bound follows: the direction-path bound takes
  // some 0.45 s at n = 5000, and n^2 units some 0.2 s).
  std::uint64_t first_slice_divisor = 8;
  std::uint64_t last_bound_slice_divisor = 1;
  std::uint64_t exact_slice_divisor = 256;
  std::uint64_t slice_base = 1000;
  // Where the exact bound follows, completion tests run up to this many
  // steps each until it is there, and up to their own limit after (a test
  // that costs more than the table is not worth it first). Where it does
  // not, they run up to their own limit from the start: a test skipped
  // there leaves the search in a dead subtree until the direction-path
  // bound, which ends nothing when k is below it.
  std::uint64_t early_test_steps = std::uint64_t{1} << 24;
  // Prefixes with at most this many candidates pass the exact completion
  // bound before the search enters them.
  std::size_t exact_max_list = 1u << 20;
  // A line with at most this many points off it keeps two points of each
  // run (line_reduction.h); so do the search's lists of at least
  // reduce_min_list entries.
  std::size_t line_most_off = 12;
  std::size_t reduce_min_list = 1024;
};

// The lexicographically first list of k strictly increasing indices into
// `points` whose points are all corners of their own hull, or nothing. The
// one entry that decides which engine and bound runs when, cheapest first:
// - k outside 3 .. n is settled here, so that no engine sees it;
// - the plain scan, for a few dozen candidate tests per point, which settles
//   most easy cases sooner than any bound or list could;
// - reductions that keep every point the first answer may hold: repeated
//   points once, at their first copy; a line with few points off it, two of
//   each run of its points (line_reduction.h); for k above n / 2, points
//   that would need too many others gone (depth_bound.h);
// - degeneracy_bound (O(n log n)): all on a line, a line and a few points,
//   few distinct points are answered without a further search;
// - the list search for a while, with the pocket bound and the exact
//   completion bound at each prefix, then direction_path_bound (O(n^2 log n),
//   about a sixth above the largest convex subset on random points): k above
//   it answers "No";
// - for small n, the list search for a while longer, then the exact
//   largest_by_lowest_corner (O(n^3)), which ends the search when k is above
//   every entry, and else lets each completion test sweep only the roots
//   whose entry reaches k (completion_bound.h);
// - otherwise the search goes on to its end.
// The pocket bound goes before the completion bound at each prefix: it is
// O(s log s) for s candidates where the exact test is O(s^2) at least, and
// it settles most dead prefixes of the search's early, loose levels. Each
// search slice costs a fair part of the bound after it, so a search that the
// bound ends wastes little, and one that succeeds early never pays for the
// bound. The bounds only ever stop a search that cannot succeed, so the
// answer is the search's own (verified by the differential tests).
std::optional<std::vector<std::int32_t>> find_convex_subset(std::int32_t k, std::span<const Point> points,
                                                            const Policy& policy = {});

}  // namespace solver
