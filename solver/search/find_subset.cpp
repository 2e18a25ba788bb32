// The order of the stages: the trivial k, the scan, the reductions, the
// first bound, and then the search with its later bounds.
#include "search/find_subset.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <utility>

#include "bounds/degeneracy_bound.h"
#include "bounds/direction_bound.h"
#include "bounds/largest_convex.h"
#include "bounds/sweep_edges.h"
#include "reduce/depth_reduction.h"
#include "reduce/first_copies.h"
#include "reduce/line_reduction.h"
#include "search/search.h"

namespace solver {
namespace {

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// The points at `kept` (ascending indices into `points`): a smaller instance
// whose first answer, mapped back, is the first answer of the whole.
struct Reduced {
  std::vector<std::int32_t> kept;
  std::vector<Point> points;
};

Reduced keeping(std::span<const Point> points, std::vector<std::int32_t> kept) {
  Reduced reduced{std::move(kept), {}};
  reduced.points.reserve(reduced.kept.size());
  for (const std::int32_t i : reduced.kept) reduced.points.push_back(points[static_cast<std::size_t>(i)]);
  return reduced;
}

// Indices into reduced.points, as indices into the points it was reduced
// from.
void map_back(std::vector<std::int32_t>& indices, const Reduced& reduced) {
  for (std::int32_t& i : indices) i = reduced.kept[static_cast<std::size_t>(i)];
}

// Narrows `reduced` to the points at `kept` (ascending indices into
// reduced.points).
void keep_only(Reduced& reduced, std::span<const std::int32_t> kept) {
  Reduced narrower = keeping(reduced.points, {kept.begin(), kept.end()});
  map_back(narrower.kept, reduced);
  reduced = std::move(narrower);
}

std::optional<std::vector<std::int32_t>> found(bool success, std::vector<std::int32_t>& chosen) {
  if (!success) return std::nullopt;
  return std::move(chosen);
}

// search.run(work), in slices with a report after each where one is asked
// for. A step may spend more than a slice has left, so each slice takes
// off what was spent, not what was asked: the search stops where one run
// would.
SubsetSearch::Result run(SubsetSearch& search, std::uint64_t work, std::int32_t k, const Policy& policy,
                         Progress* progress) {
  if (progress == nullptr) return search.run(work);
  const std::uint64_t start = search.tried();
  for (;;) {
    const std::uint64_t spent = search.tried() - start;
    const std::uint64_t slice = std::min(work - spent, policy.progress_every);
    const SubsetSearch::Result result = search.run(slice);
    if (result != SubsetSearch::Result::kPaused || search.tried() - start >= work) return result;
    progress->searching(search.depth(), search.deepest(), k, search.tried());
  }
}

void report(Progress* progress, const std::string& text) {
  if (progress != nullptr) progress->stage(text);
}

// Whether k is within the direction-path bound of the points. Where `shared`
// is given, the bound is read from the sweeps' edge list, which it receives
// for the exact sweeps after it.
bool path_bound_allows(std::int32_t k, std::span<const Point> points, const Policy& policy, Progress* progress,
                       std::optional<SweepEdges>* shared = nullptr) {
  report(progress, "direction-path bound");
  std::int64_t bound = 0;
  if (shared != nullptr) {
    // In the table's chunks, as the table made its own: at 5000 points the
    // list and the bound took 0.44 s so, where the bound alone in chunks of
    // path_order_capacity took 0.57.
    *shared = sweep_edges_of(points, policy.table_order_capacity);
    bound = (*shared)->longest_walk;
  } else {
    bound = direction_path_bound(points, policy.path_order_capacity);
  }
  report(progress, "direction-path bound: at most " + std::to_string(bound) + " points");
  return bound >= k;
}

// The indices of the points on some polygon of k corners, ascending, from
// the table by lowest corner (`roots` of its entries reach k: the only
// lowest corners of such a polygon); nothing where the pass gives up or
// keeps every point. The pass consumes `shared`, the sweeps' edges, where
// they were kept.
std::optional<std::vector<std::int32_t>> on_polygons_of(std::int32_t k, std::span<const Point> points,
                                                        std::span<const std::int32_t> largest, std::size_t roots,
                                                        std::optional<SweepEdges> shared, const Policy& policy,
                                                        Progress* progress) {
  report(progress, "the largest polygon through each point, from " + std::to_string(roots) + " lowest corners");
  std::vector<std::uint8_t> lowest(largest.size());
  for (std::size_t i = 0; i < largest.size(); ++i) lowest[i] = largest[i] >= k ? 1 : 0;
  const ThroughLog log = through_log(policy, policy.through_most_events);
  const std::optional<std::vector<std::int32_t>> through =
      shared ? largest_through_each(points, lowest, std::move(*shared), log)
             : largest_through_each(points, lowest, policy.table_order_capacity, log);
  if (!through) return std::nullopt;
  std::vector<std::int32_t> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if ((*through)[i] >= k) kept.push_back(static_cast<std::int32_t>(i));
  }
  report(progress, std::to_string(kept.size()) + " points lie on a polygon of " + std::to_string(k) + " corners");
  if (kept.size() == points.size()) return std::nullopt;
  return kept;
}

// `position`, where a search over a superset of `kept` stood (indices into
// that superset), as a position among the points at `kept` (ascending): up
// to its first entry that `kept` lacks, which becomes the first kept after
// it. Every subset of the kept points before it lies before `position`.
std::vector<std::int32_t> position_among(std::span<const std::int32_t> position, std::span<const std::int32_t> kept) {
  std::vector<std::int32_t> among;
  for (const std::int32_t i : position) {
    const auto at = std::lower_bound(kept.begin(), kept.end(), i);
    among.push_back(static_cast<std::int32_t>(at - kept.begin()));
    if (at == kept.end() || *at != i) break;
  }
  return among;
}

// search_subsets, once with the bounds, the table and the through-point
// reduction, and once on the points that reduction keeps, with `table`
// (their entries in the table it was made from) from the start, and from
// `start`, where the first search stood.
std::optional<std::vector<std::int32_t>> search_with_bounds(std::int32_t k, std::span<const Point> points,
                                                            const Policy& policy, Progress* progress,
                                                            std::span<const std::int32_t> table = {},
                                                            std::vector<std::int32_t> start = {}) {
  const auto n = static_cast<std::int64_t>(points.size());
  const auto m = static_cast<std::uint64_t>(n);
  const bool path_bound = n <= policy.direction_bound_max_points;
  std::vector<std::int32_t> chosen;
  // Where the lists would not fit, the plain scan for a while, the bound,
  // then the scan to its end.
  const auto scan = [&]() -> std::optional<std::vector<std::int32_t>> {
    report(progress, "plain scan (the candidate lists would not fit)");
    if (path_bound) {
      if (const std::optional<bool> done =
              scan_subsets(k, points, chosen, m * m / policy.first_slice_divisor + policy.slice_base, progress,
                           policy.progress_every)) {
        return found(*done, chosen);
      }
      if (!path_bound_allows(k, points, policy, progress)) return std::nullopt;
    }
    return found(*scan_subsets(k, points, chosen, kNoLimit, progress, policy.progress_every), chosen);
  };
  report(progress, "list search");
  SubsetSearch search(k, points, policy);
  const auto finish = [&](SubsetSearch::Result result) -> std::optional<std::vector<std::int32_t>> {
    if (result == SubsetSearch::Result::kTooLarge) return scan();
    if (result != SubsetSearch::Result::kFound) return std::nullopt;
    return search.chosen();
  };
  // With the table, completion tests run to the table's limit.
  const auto use_table = [&](std::span<const std::int32_t> largest) {
    search.set_lowest_corners(largest);
    report(progress, "list search, with the table");
    search.set_test_limits(policy.table_test_most_work, policy.table_test_most_edges);
  };
  if (!table.empty()) {
    // The points kept hold every corner of each polygon of k or more
    // corners, so their entries that reach k are exact for them too, and
    // the rest stay bounds: neither bound nor table to wait for.
    use_table(table);
    search.start_at(std::move(start));
    return finish(run(search, kNoLimit, k, policy, progress));
  }
  if (!path_bound) return finish(run(search, kNoLimit, k, policy, progress));
  const bool table_follows = n <= policy.exact_bound_max_points;
  // Made early (table_follows), or late, once the direction-path bound has
  // not ended the search and a long slice more has not either.
  const bool table_comes = table_follows || n <= policy.late_table_max_points;
  // Where a table comes, tests may hold as many edges as with it: until it
  // is there their steps are what bounds them.
  search.set_test_limits(table_follows ? policy.early_test_steps : policy.completion_most_work,
                         table_comes ? policy.table_test_most_edges : policy.completion_most_edges);
  // Rankings wait for the table where one comes, and for the points
  // through it where those come too: before them they mostly rank dead
  // prefixes, at some 60 ns an edge, that its entries or the pass cut at
  // once (uniform n = 5000 at k = L - 3: five rankings of dead prefixes
  // took 12.5 s before the pass).
  search.set_ranking(!table_comes);
  SubsetSearch::Result result =
      run(search,
          m * m / (table_follows ? policy.first_slice_divisor : policy.last_bound_slice_divisor) + policy.slice_base, k,
          policy, progress);
  if (result != SubsetSearch::Result::kPaused) return finish(result);
  // The sweeps' edges, made once for the bound, the table and the pass
  // where they are small enough to keep.
  std::optional<SweepEdges> shared;
  const bool share = table_comes && sweep_edges_bytes(points.size()) <= policy.shared_edges_most_bytes;
  if (!path_bound_allows(k, points, policy, progress, share ? &shared : nullptr)) return std::nullopt;
  if (table_comes) {
    // Completion tests stay small until the table is there: a large one
    // without it costs more than the table (the roots of a one-corner test
    // can number a quarter of the points).
    const std::uint64_t exact_slice = std::min(m * m * m / policy.exact_slice_divisor, policy.exact_slice_most);
    result = run(search, exact_slice + policy.slice_base, k, policy, progress);
    if (result != SubsetSearch::Result::kPaused) return finish(result);
    report(progress, "table of the largest polygon by lowest corner");
    const std::vector<std::int32_t> largest = shared ? largest_by_lowest_corner(points, SweepEdges(*shared))
                                                     : largest_by_lowest_corner(points, policy.table_order_capacity);
    const std::int32_t most = *std::max_element(largest.begin(), largest.end());
    report(progress, "table: the largest convex subset has " + std::to_string(most) + " points");
    if (most < k) return std::nullopt;
    use_table(largest);
    const auto roots = static_cast<std::size_t>(
        std::count_if(largest.begin(), largest.end(), [k](std::int32_t entry) { return entry >= k; }));
    const bool pass_comes = roots * policy.through_root_share <= points.size();
    // Only the through-point pass reads the kept edges again.
    if (!pass_comes) shared.reset();
    if (pass_comes) {
      // A slice with the table, a part of the through-point pass's cost
      // (below through_short_slice_from points as long as the slice before
      // the table too, where that is longer), so that a search about to
      // end pays little for the pass; where that does not end it, only
      // points on a polygon of k corners can be in the answer, and the
      // search starts again on them, where they are fewer.
      const std::uint64_t steps = through_each_steps(points.size(), roots);
      const std::uint64_t slice = n >= policy.through_short_slice_from
                                      ? steps / policy.through_short_slice_divisor
                                      : std::max(exact_slice, steps * policy.through_slice_per_step);
      result = run(search, slice + policy.slice_base, k, policy, progress);
      if (result != SubsetSearch::Result::kPaused) return finish(result);
      if (std::optional<std::vector<std::int32_t>> kept =
              on_polygons_of(k, points, largest, roots, std::move(shared), policy, progress)) {
        const Reduced reduced = keeping(points, std::move(*kept));
        std::vector<std::int32_t> kept_table;
        for (const std::int32_t i : reduced.kept) kept_table.push_back(largest[static_cast<std::size_t>(i)]);
        // The search on them goes on from where this one stands: the
        // subsets it has passed hold no answer, and the through-point pass
        // drops no point of one.
        std::optional<std::vector<std::int32_t>> answer =
            reduced.points.size() < static_cast<std::size_t>(k)
                ? std::nullopt
                : search_with_bounds(k, reduced.points, policy, progress, kept_table,
                                     position_among(search.position(), reduced.kept));
        if (answer) map_back(*answer, reduced);
        return answer;
      }
    }
  }
  // Past the table (where it was made), its limits stay.
  if (!table_comes) search.set_test_limits(policy.completion_most_work, policy.completion_most_edges);
  search.set_ranking(true);
  return finish(run(search, kNoLimit, k, policy, progress));
}

}  // namespace

std::optional<std::vector<std::int32_t>> search_subsets(std::int32_t k, std::span<const Point> points,
                                                        const Policy& policy, Progress* progress) {
  return search_with_bounds(k, points, policy, progress);
}

std::optional<std::vector<std::int32_t>> find_convex_subset(std::int32_t k, std::span<const Point> points,
                                                            const Policy& policy, Progress* progress) {
  const auto n = static_cast<std::int64_t>(points.size());
  if (k < 0 || k > n) return std::nullopt;
  std::vector<std::int32_t> chosen;
  // Any one or two points count as corners, so the first list wins.
  if (k <= 2) {
    for (std::int32_t i = 0; i < k; ++i) chosen.push_back(i);
    return chosen;
  }
  const auto m = static_cast<std::uint64_t>(n);
  // A plain scan first: it settles the easy cases at once, with no lists to
  // build and no bound to compute, and wastes little where it does not.
  report(progress, "plain scan of " + std::to_string(n) + " points for k = " + std::to_string(k));
  if (const std::optional<bool> done =
          scan_subsets(k, points, chosen, std::min(policy.scan_per_point * m + policy.scan_base, policy.scan_most))) {
    return found(*done, chosen);
  }

  // Reductions, each keeping every point that the first answer may hold.
  report(progress, "reductions");
  Reduced reduced = keeping(points, first_copies(points));
  std::vector<std::int32_t> all(reduced.points.size());
  std::iota(all.begin(), all.end(), 0);
  const std::optional<std::vector<std::int32_t>> on_a_line =
      reduce_one_line(reduced.points, all, {}, policy.line_most_off, policy.line_scored_on);
  if (on_a_line) keep_only(reduced, *on_a_line);
  // The line reduction keeps the largest subset's size too, and leaves few
  // points, whose exact bound is cheap.
  const std::int64_t bound = on_a_line ? largest_convex_subset(reduced.points, policy.table_order_capacity)
                                       : degeneracy_bound(reduced.points, policy.peel_sample, policy.peel_most_lines);
  report(progress, std::to_string(reduced.points.size()) + " points kept" +
                       (on_a_line ? " of a line and a few off it; exact bound: " : "; degeneracy bound: ") +
                       std::to_string(bound) + " points at most");
  if (bound < k) return std::nullopt;
  if (2 * std::int64_t{k} > static_cast<std::int64_t>(reduced.points.size())) {
    keep_only(reduced, depth_survivors(reduced.points, k, policy.depth_bound_max_inside));
    report(progress, std::to_string(reduced.points.size()) + " points can be corners of " + std::to_string(k));
  }
  if (static_cast<std::int64_t>(reduced.points.size()) < k) return std::nullopt;

  std::optional<std::vector<std::int32_t>> answer = search_subsets(k, reduced.points, policy, progress);
  if (answer) map_back(*answer, reduced);
  return answer;
}

}  // namespace solver
