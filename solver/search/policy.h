// Every threshold of the solver, with the reason for its value: which stage
// runs when, for how long, and where a bound or a list is too dear to use.
// None of them can change an answer, only how soon it comes; the tests
// shrink them to force every stage and every branch on small instances.
#pragma once

#include <cstddef>
#include <cstdint>

namespace solver {

struct Policy {
  // The plain scan's candidate tests before anything else: scan_per_point *
  // n + scan_base, and at most scan_most. A few dozen tests a point settle
  // the easy cases (uniform points with small k) before any list, reduction
  // or bound costs anything. On 10^6 uniform points the scan settles k up
  // to 110 in some 2 10^6 tests, and none from 115 up in 3.2 10^7, which
  // took 1.7 s of the 3.5 s at k = 115 to 175 (3 10^5 points at k = 150:
  // 0.5 s of 1.4): so the scan stops at 2^22 tests (0.2 s).
  std::uint64_t scan_per_point = 32;
  std::uint64_t scan_base = 4096;
  std::uint64_t scan_most = std::uint64_t{1} << 22;

  // Up to this many points the direction-path bound runs: O(n^2 log n) while
  // the edges fit one chunk of the order, O(n^4 / chunk) beyond, so that
  // past this n it costs more than most searches it could end.
  std::int64_t direction_bound_max_points = 12000;
  // Up to this many points the exact table (largest_by_lowest_corner) runs
  // early: about n^3 / 3 sweep steps, sixteen roots a pass, and 4 bytes an
  // edge. Completion tests then wait for it (early_test_steps).
  std::int64_t exact_bound_max_points = 3000;
  // Up to this many points it runs late, once the direction-path bound has
  // not ended the search and a long slice more has not either: by then a
  // "No" is likely, and the table gives it (100 MB of edges at 5000 points,
  // 256 MB at 8000, where it takes some 13 s: uniform 8000 points answer k
  // = L + 1 in 15 s, L in 18 s and L - 3 in 23 s, with a 394 MB peak).
  // Until then the search runs as where no table follows.
  std::int64_t late_table_max_points = 8000;
  // Where a table comes and the sweeps' edge list (4 bytes an edge) takes at
  // most this many bytes, the list is made once, at the direction-path
  // bound, and kept for the table (which sweeps a copy) and the
  // through-point pass (sweep_edges.h): each would otherwise make its own,
  // some 0.45 s at 5000 points (128 MiB: up to 5793 points). The list is
  // held while the search runs between them, beside its tests; beyond this
  // it would hold 256 MB at 8000 points, and its copy as much.
  std::uint64_t shared_edges_most_bytes = std::uint64_t{1} << 27;
  // Edges the edge order holds at once, 8 bytes each, for the exact table
  // (whose own list of 4-byte edges is larger still) and for the
  // direction-path bound (which holds nothing else). Each chunk costs a scan
  // of all pairs, so fewer and larger chunks are faster.
  std::size_t table_order_capacity = std::size_t{1} << 22;
  std::size_t path_order_capacity = std::size_t{1} << 24;

  // For k above n / 2, the depth reduction weighs at most this many points
  // inside the hull: each costs O(n log n) a pass.
  std::size_t depth_bound_max_inside = 64;

  // Units of list-search work (candidate tests; a completion test counts an
  // eighth of its edge steps) before each bound, each a fair part of the
  // bound's own cost, so that a search the bound ends wastes little and one
  // that succeeds early never pays for the bound: n^2 / first_slice_divisor
  // before the direction-path bound where the exact table follows,
  // n^2 / last_bound_slice_divisor where the direction-path bound is the
  // last (all of its cost: nothing follows it), and n^3 /
  // exact_slice_divisor before the table; plus slice_base each.
  std::uint64_t first_slice_divisor = 8;
  std::uint64_t last_bound_slice_divisor = 1;
  std::uint64_t exact_slice_divisor = 256;
  std::uint64_t slice_base = 1000;
  // The slice before the table grows with n^3 as the table does, but the
  // table's roots a pass (thirty-two, in 16-bit lanes) make its steps
  // cheaper than the search's: past some 2500 points the slice would cost
  // more than the table itself. At 5000 points 2^26 units take about 3 s,
  // the table 4; with 2^27 (6 s) k = L + 1 took 10.6 s rather than 6.6
  // (Gaussian), and k = L ... L - 3 there and on uniform points 1 to 9 s
  // more each. (Those figures are from before the table's 8-bit lanes, in
  // which it takes 1.1 s on those Gaussian points; the slice before it
  // took 0.23 s there.)
  std::uint64_t exact_slice_most = std::uint64_t{1} << 26;

  // Candidate lists hold at most this many indices (4 bytes each, 256 MiB):
  // where they would hold more, the plain scan runs instead, in O(k)
  // memory. The lists of all depths share their storage, some 2 n indices
  // in all (SubsetSearch::Frame), so they fit any k for up to some 3 10^7
  // points.
  std::uint64_t list_memory_limit = std::uint64_t{1} << 26;
  // A prefix's list shares its parent's storage where it keeps at least one
  // in shared_list_sparseness of the parent's untried entries, and has its
  // own where it keeps fewer (SubsetSearch::Frame): so the lists of all
  // depths hold at most 4 n / 3 entries, and a list that keeps nearly all
  // of its parent's (points near a convex curve) costs no copy.
  std::size_t shared_list_sparseness = 4;
  // Once passes over a list's storage have cost sort_by_angle_after times
  // a sort of it (s log2 s for s entries), it is sorted by angle about the
  // polygon's centroid, and a child that shares it tests only the entries
  // whose test its corner may have changed: near a convex curve, some four
  // in every m entries for m corners, rather than all. Like renting until
  // the rent has paid the price, this costs at most twice the passes where
  // the order is never used.
  std::uint64_t sort_by_angle_after = 1;
  // Prefixes with at most this many candidates pass the exact completion
  // bound before the search enters them.
  std::size_t exact_max_list = std::size_t{1} << 20;
  // Prefixes with at most this many candidates pass the pocket bound first:
  // its exact chains cost O(s^3) for a pocket of s (pocket_bound.h), and it
  // settles most dead prefixes of the search's early, loose levels.
  std::size_t pocket_max_list = 256;
  // Longer lists, from this many entries, pass the support bound instead
  // (support_bound.h), and its witness where it does not cut: it cuts the
  // prefixes whose corners lie deep among their candidates, where the lists
  // are not much longer than what is still needed. It costs some twenty
  // times the list's own filter (O(s log s)), so it runs only on lists of
  // at most support_most_ratio times the points still needed: on random
  // points near the largest subset it cut none at all, and on points of a
  // circle with points inside, lists of up to three times (three corners
  // inside take about a third of the circle). Its cycle is cut at one
  // corner into at most support_cut_ranges ranges, each a run of its path.
  std::size_t support_min_list = 257;
  std::size_t support_most_ratio = 4;
  std::size_t support_cut_ranges = 4;
  // Where the bound of those ranges still reaches what is needed, the
  // largest is halved, up to support_refine_paths runs more (two a
  // halving). Near a convex curve with points inside, the ranges' width
  // alone kept dead prefixes of two corners (9 10^4 points of a parabola
  // at k = 0.7 n: some 770 of them, 40 s against 2.5 s with two halvings);
  // more halvings cost the prefixes that complete more than they cut
  // (10^4 points at k = n / 2: up to 1.4 times the time with 32 runs,
  // within noise with 4).
  std::size_t support_refine_paths = 4;
  // A completion test holds its edges (4 bytes each once sorted, and 16
  // bytes each of a slice of at most completion_slice_edges while it is
  // sorted) and makes a pass over them for each root: above this many
  // edges, or this many steps, it is skipped (no cut). A one-corner test
  // sorts all its edges at once (20 bytes each), and is skipped above
  // one_corner_most_edges.
  std::uint64_t completion_most_edges = std::uint64_t{1} << 21;
  std::uint64_t completion_slice_edges = std::uint64_t{1} << 21;
  std::uint64_t one_corner_most_edges = std::uint64_t{1} << 21;
  std::uint64_t completion_most_work = std::uint64_t{1} << 30;
  // Once the table is there, tests of two or more corners run up to these
  // (and hold as many edges before it, where one comes): its entries leave
  // them few roots, and after the through-point pass the search on the
  // points kept mostly weighs prefixes of two corners, each dead one cut by
  // a test where a ranking would cost six times as much. Gaussian 5000
  // points at k = L - 3 ranked a dozen dead prefixes of two corners and
  // some 4 10^6 edges one after another, with tests of at most 2^21 edges
  // and 2^30 steps: 27 s (185 MB); with 2^23 edges and 2^32 steps they are
  // tested, 13 to 16 s (222 MB); with 2^22 edges, 16 s. Where no table
  // comes, larger tests only cost: 2^23 edges made 10^5 uniform points at k
  // = 150 take 1.8 times as long, and 2^32 steps 2 10^4 at k = 110 six
  // times (tests of prefixes that complete).
  std::uint64_t table_test_most_edges = std::uint64_t{1} << 23;
  std::uint64_t table_test_most_work = std::uint64_t{1} << 32;
  // An edge order takes 16 bytes an edge while its keys are sorted, and 4
  // once packed for the sweep: orders of more edges than this (128 MiB of
  // keys and scratch) are made and sorted a slice of keys at a time, after
  // a pass that counts the keys in each slice. Each slice computes every
  // key again: at 10^6 points, k = 250, where a ranking holds 2 10^7
  // edges, the run's peak came down from 476 MB to 315, as fast within
  // noise. With slices of 2^22 edges (280 MB there), Gaussian 10^5 points
  // at k = 150 took 1.08 of the time of one sort (3 pairs; 179 MB against
  // 257), with 2^23 0.94 (204 MB). Since orders of more than
  // order_bucket_from_edges come in buckets, no ranking is sliced with the
  // two as set; a slice still bounds the room a ranking's order doubles to.
  std::uint64_t order_slice_edges = std::uint64_t{1} << 23;
  // A ranking's order of more edges than this is made in buckets of nearly
  // equal directions instead (4 bytes an edge, two passes over the keys),
  // and walked from root to root by buckets before it is put in exact
  // order, only where that walk leaves room: dead prefixes, most of the
  // rankings at large n, then need no sort. Against slices (one pass over
  // the keys for each slice), 10^5 uniform points at k = 190 and 10^6 at
  // k = 275 took 0.83 and 0.84 of the time (5 pinned pairs); with buckets
  // from 2^18 edges (eight a bucket) rather than from 2^23, 2 10^4 at k =
  // 124 and Gaussian 10^5 at k = 150 a tenth less (single runs), with
  // peaks of 107 and 114 MB rather than 158 and 239. Below it, the count
  // and the finish of 2^15 buckets are more than the sort they save.
  std::uint64_t order_bucket_from_edges = std::uint64_t{1} << 18;
  // Once the table is there, the points of no polygon of k corners go
  // (largest_through_each) where at most one point in through_root_share
  // is the lowest corner of one: each such root costs about twice its share
  // of the table, and near the largest subset few points are. A pass that
  // would log more than through_most_events rises of a walk's length (some
  // 70 bytes each) is given up, and the points all stay.
  // The pass now costs some 20 times a table pass a root (4.7 s for 1015
  // roots of Gaussian 5000 points, the table 1.1 s for all 5000), and at
  // k = L - 4 and L - 5 it can cost more than the search it shortens (that
  // instance at k = 70 and 71: 8.4 and 6.3 s, with no pass 3.3 and 3.6).
  // But where it pays, it pays tenfold and more, at root shares up to 15 %:
  // on 78 rows of n = 1500 to 5000 at k = L - 3 ... L - 5 (every family),
  // lattice 1600 at L - 3 (244 roots) took 0.4 s with it and 11.5 s
  // without, Gaussian 2000 at L - 3 (183) 0.9 s and 25 s, uniform 5000 at
  // L - 5 (524) 5.1 s and none in 40 s; the rows it slowed lost at most
  // twice the time. One root in eight would drop the pass at the lattice.
  std::size_t through_root_share = 4;
  // Before that pass, the search runs with the table for
  // through_slice_per_step units an edge step of the pass
  // (through_each_steps), or as long as the slice before the table where
  // that is longer: a unit costs 2 to 11 ns, a step 20 to 50, so that a
  // search close to its end is slowed little by the pass. From
  // through_short_slice_from points on, one unit for every
  // through_short_slice_divisor steps, and no more: there the search that
  // the table has not ended mostly stays at its first few points until the
  // pass (Gaussian n = 2000, k = L - 3: 4.5 s with eight units a step,
  // against 1.8 s for the pass), and units cost more (at n = 5000 some 40
  // ns, a step 17). With a unit a step rather than eight, k = L - 3 ... L
  // at n = 1500 to 3000 took about a fifth less in all (Gaussian n = 2000
  // at L - 3 7.0 s against 11.3, at n = 3000 14 s against 20), and with no
  // slice but the one before the table (about a unit in four steps
  // there) as little; at n = 5000 a unit a step made the slice 37 s where
  // the pass took 16 (Gaussian, k = L - 2). Below it the two were as fast
  // in all, but single cases up to twice as slow either way at n = 500 and
  // 1000. Since the through kernel's steps came to some 5 ns at n = 5000
  // (16-bit lanes, relaxed as read), a unit in four steps made the slice
  // 2.5 times the pass there, and a unit in eight is used: Gaussian n =
  // 5000 at k = L - 2 takes 0.80 of the time, at L - 3 38 s rather than
  // 42; the k = L - 3 ... L rows of n = 1500 to 3000 stayed as fast in
  // all, the slowest of them 1.04 in pairs (uniform n = 2000, k = L); a
  // unit in sixteen made single rows at n = 3000 up to 1.36 slower.
  std::uint64_t through_slice_per_step = 8;
  std::int64_t through_short_slice_from = 1500;
  std::uint64_t through_short_slice_divisor = 8;
  std::size_t through_most_events = std::size_t{1} << 22;
  // The through kernel (and the rankings, which run it) keeps the log of
  // one segment of a pass's edges at a time, of at least
  // through_segment_events rises, so that the backward pass steps back
  // through it in cache, and sweeps each earlier segment forward again from
  // a snapshot of every point's lanes. The snapshots take at most
  // through_snapshot_bytes, beyond which the segments grow (kernel_table.h,
  // ThroughLog).
  std::size_t through_segment_events = std::size_t{1} << 14;
  std::size_t through_snapshot_bytes = std::size_t{1} << 25;
  // Once this many of a prefix's following points (with two or more
  // corners) have failed their completion test or run dry, the rest are
  // ranked in one sweep (CompletionBound::joiners): those on no completion
  // go, and the first left completes the prefix. A failing test sweeps
  // every root too, so the ranking gives up little more than its early
  // stop. It may hold more edges than a test (4 bytes each once sorted,
  // 256 MiB at most, and a slice being sorted: order_slice_edges), and log
  // up to narrow_most_events rises of a walk's length (some 70 bytes each,
  // 72 MB in all): it settles the prefix and all its following points at
  // once.
  // With 2^23 edges, uniform points (2 10^4 at k = 110) kept a dead prefix
  // of 9 10^6 edges and found no answer in 20 s, with 2^24 one in 2.1 s;
  // with 2^24, 10^6 points at k = 250 had a live prefix of 2 10^7 edges
  // and tested its following points one by one (no answer in 60 s), with
  // 2^25 they answer in 9 to 13 s. Narrowed at once where the test is
  // skipped as too large, prefixes that complete paid for it (10^6 points
  // at k = 175: 3.5 s against 3.0).
  // One failed following point is enough where the work under the prefix
  // since it was entered has reached live^2 / narrow_dear_cut_divisor for
  // its `live` untried entries (a ranking costs some live^2 / 4 to live^2
  // / 8): a subtree that dies slowly is likely followed by more. At 10^6
  // points and k = 250 a live prefix of 1.4 10^4 entries was left only
  // after two dead subtrees, each with rankings of its own: 3.7 s against
  // 7.9 (three pinned pairs). Ranked after any one cut, 2 10^4 uniform
  // points at k = 90 took 1.23 of the time and Gaussian 10^5 at k = 125
  // 1.11 (rankings of prefixes whose next point would have completed
  // them), but Gaussian 10^5 at k = 150 0.84 of the time with live^2 / 16;
  // with live^2 / 16 the first two took 1.01, and 10^6 points at k = 250 as
  // long as after any one cut; with live^2 / 4, 7.7 s there (one run).
  // A ranking's steps are bounded as a test's are (completion_most_work,
  // or table_test_most_work with the table), or by narrow_steps_per_unit
  // for each unit of work under the prefix so far, where that is more: a
  // test's steps count an eighth of a unit, so a ranking costs about as
  // much as the subtree has, and a search pays at most twice for the
  // rankings of prefixes that complete. A ranking skipped for its steps
  // alone is made once the work under its prefix pays for them: 10^5
  // uniform points at k = 190 then took 0.73 of the time (9.6 s, 5 pinned
  // pairs; a dead prefix of four corners, first too dear, had its children
  // ranked one by one), 2 10^4 at k = 125 ranks that prefix in 0.9 s but
  // still finds none in 90 s, and Gaussian 5000 at k = 70, Gaussian 10^5 at
  // k = 150 and uniform 3000 took 0.96 to 1.01. Since the rankings of more than
  // 8191 points take 16-bit lanes, with up to 2^26 edges so (2^25 before),
  // uniform 10^6 points answer k = 270 in 5.5 s and k = 275 in 11 s (none
  // in 30 s with the test's bound), 10^5 points k = 189 and 190 in 14 and
  // 16 s (none in 30 s), peaks up to 474 MB; the other rows of the large-n
  // table as fast. With four times the steps a unit, 10^5 points answered
  // k = 189 and 190 in 5.5 s, but Gaussian 10^5 points at k = 150 took 4.5
  // s against 2.0 (a live prefix ranked at length), with sixteen times 9.4
  // s, and 2 10^4 uniform points at k = 110 1.7 s against 0.55. Uniform
  // 2 10^4 points at k = 125 and 10^5 at k = 200 still find none in 30 s
  // either way. A ranking too dear for its steps is made as far as its
  // check all the same (each batch of roots in one plain pass, after the
  // walks) where the work under the prefix pays for the check alone: a
  // dead prefix then goes at once, not once the work has paid for the
  // whole ranking. Given the test's limit too, the check came first on live
  // prefixes: 2 10^4 uniform points at k = 110 took 2.3 times as long and
  // Gaussian 10^5 at k = 150 1.6 (single runs). Before the check had its
  // pass with several roots to a lane, and before a live prefix was ranked
  // where the check leaves few enough roots, checks of live prefixes made
  // 2 10^4 points at k = 124 take 1.49 of the time and 10^5 at k = 190 and
  // 191 1.10 and 1.13; now 1.07 at k = 124 (one order of 1.5 10^7 edges
  // more), 0.71 at k = 125 and 0.54 at 10^5 and k = 190 (pinned pairs).
  // A ranking gives back its sort's keys and scratch before its sweep where
  // they and the room of its edges take more than at
  // narrow_keep_sort_edges edges with a slice's keys (256 MiB), so that its
  // log fits beside its edges within a run of 512 MiB; the keys' room never
  // grows past a slice (room kept from a ranking of 2^26 edges beside keys
  // doubled past a slice took uniform 10^6 points at k = 280 and 300 to
  // 532 MiB within 30 s), and the room of the edges is kept from one order
  // to the next (at k = 280 to 300, 362 MiB within 60 s).
  std::size_t narrow_after_cuts = 2;
  std::size_t narrow_dear_cut_divisor = 16;
  std::uint64_t narrow_most_edges = std::uint64_t{1} << 26;
  std::size_t narrow_most_events = std::size_t{1} << 20;
  std::uint64_t narrow_steps_per_unit = 8;
  std::uint64_t narrow_keep_sort_edges = std::uint64_t{1} << 25;
  // Where the exact table follows, completion tests run up to this many
  // steps each until it is there, and up to their own limit after: a test
  // that costs more than the table is not worth it first. Where it does
  // not, they run up to their own limit from the start: a test skipped there
  // leaves the search in a dead subtree until the direction-path bound,
  // which ends nothing when k is below it.
  std::uint64_t early_test_steps = std::uint64_t{1} << 24;

  // A line with at most this many points off it keeps two points of each
  // run of its points (line_reduction.h), and the bound of what is left is
  // the exact one: the runs number O(off^2), so both stay cheap.
  std::size_t line_most_off = 12;
  // The search's lists of at least reduce_min_list entries, all but at most
  // reduce_most_off of them on one line, are reduced the same way, with the
  // prefix among the points off the line: below that size a list costs less
  // to search than to reduce.
  std::size_t reduce_min_list = 1024;
  std::size_t reduce_most_off = 32;
  // A line that holds all but a few of a list is found among the pairs of
  // its first entries (two of any most_off + 2 lie on it) and scored on its
  // first line_scored_on entries, where it beats every other line.
  std::size_t line_scored_on = 256;
  // The degeneracy bound peels off at most peel_most_lines lines, each found
  // among the pairs of the first peel_sample points left (that finds any
  // line that misses at most peel_sample - 2 of them) and scored on all.
  std::size_t peel_sample = 6;
  int peel_most_lines = 4;

  // Candidate tests between two reports of a search's progress, where one
  // is asked for (progress.h): some tens of milliseconds, so that a report
  // about once a second costs nothing measurable.
  std::uint64_t progress_every = std::uint64_t{1} << 20;
};

}  // namespace solver
