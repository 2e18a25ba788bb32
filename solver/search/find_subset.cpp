#include "search/find_subset.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "bounds/direction_bound.h"
#include "bounds/largest_convex.h"
#include "reduce/depth_reduction.h"
#include "reduce/line_reduction.h"
#include "search/search.h"

namespace solver {
namespace {

// The indices of the first copy of each distinct point, ascending.
std::vector<std::int32_t> first_copies(std::span<const Point> points) {
  std::vector<std::int32_t> order(points.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
  const auto at = [&](std::int32_t i) { return points[static_cast<std::size_t>(i)]; };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t a, std::int32_t b) { return lower_left_less(at(a), at(b)); });
  std::vector<std::int32_t> firsts;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || !(at(order[i]) == at(order[i - 1]))) firsts.push_back(order[i]);
  }
  std::sort(firsts.begin(), firsts.end());
  return firsts;
}

// The points at `kept` (ascending indices into `points`): a smaller instance
// whose first answer, mapped back, is the first answer of the whole.
struct Reduced {
  std::vector<std::int32_t> kept;
  std::vector<Point> points;
};

void keep_only(Reduced& reduced, std::span<const std::int32_t> kept) {
  std::vector<std::int32_t> indices;
  std::vector<Point> points;
  indices.reserve(kept.size());
  points.reserve(kept.size());
  for (const std::int32_t i : kept) {
    indices.push_back(reduced.kept[static_cast<std::size_t>(i)]);
    points.push_back(reduced.points[static_cast<std::size_t>(i)]);
  }
  reduced.kept = std::move(indices);
  reduced.points = std::move(points);
}

// The bounds and the search, on distinct points with 3 <= k <= n.
std::optional<std::vector<std::int32_t>> bounded_search(std::int32_t k, std::span<const Point> points,
                                                        const Policy& policy) {
  const auto n = static_cast<std::int64_t>(points.size());
  const auto m = static_cast<std::uint64_t>(n);
  const auto searched = [&](bool found, std::vector<std::int32_t>& chosen) -> std::optional<std::vector<std::int32_t>> {
    if (!found) return std::nullopt;
    return std::move(chosen);
  };
  std::vector<std::int32_t> chosen;
  if (SubsetSearch::memory_needed(k, n) > kListMemoryLimit) {
    // Lists would not fit (k near n): the plain scan for a while, the
    // bound, then the scan to its end.
    if (n > policy.direction_bound_max_points) return searched(scan_subsets(k, points, chosen), chosen);
    if (const std::optional<bool> found =
            scan_subsets_within(k, points, chosen, m * m / policy.first_slice_divisor + policy.slice_base)) {
      return searched(*found, chosen);
    }
    if (direction_path_bound(points) < k) return std::nullopt;
    return searched(scan_subsets(k, points, chosen), chosen);
  }

  SubsetSearch search(k, points, policy.exact_max_list, policy.reduce_min_list);
  const auto finish = [&](SubsetSearch::Result result) -> std::optional<std::vector<std::int32_t>> {
    if (result != SubsetSearch::Result::kFound) return std::nullopt;
    return search.chosen();
  };
  if (n > policy.direction_bound_max_points) return finish(search.run(std::numeric_limits<std::uint64_t>::max()));
  const bool table_follows = n <= policy.exact_bound_max_points;
  search.set_exact_work_limit(table_follows ? policy.early_test_steps : CompletionBound::kMostWork);
  SubsetSearch::Result result = search.run(
      m * m / (table_follows ? policy.first_slice_divisor : policy.last_bound_slice_divisor) + policy.slice_base);
  if (result != SubsetSearch::Result::kPaused) return finish(result);
  if (direction_path_bound(points) < k) return std::nullopt;
  if (table_follows) {
    // Completion tests stay small until the table is there: a large one
    // without it costs more than the table (the roots of a one-corner test
    // can number a quarter of the points).
    result = search.run(m * m * m / policy.exact_slice_divisor + policy.slice_base);
    if (result != SubsetSearch::Result::kPaused) return finish(result);
    const std::vector<std::int32_t> largest = largest_by_lowest_corner(points);
    if (*std::max_element(largest.begin(), largest.end()) < k) return std::nullopt;
    search.set_lowest_corners(largest);
  }
  search.set_exact_work_limit(CompletionBound::kMostWork);
  return finish(search.run(std::numeric_limits<std::uint64_t>::max()));
}

}  // namespace

std::optional<std::vector<std::int32_t>> find_convex_subset(std::int32_t k, std::span<const Point> points,
                                                            const Policy& policy) {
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
  if (const std::optional<bool> found =
          scan_subsets_within(k, points, chosen, policy.scan_per_point * m + policy.scan_base)) {
    if (!*found) return std::nullopt;
    return chosen;
  }

  // Reductions, each keeping every point that the first answer may hold:
  // - for k >= 3 the first list never holds a later copy of a point (it holds
  //   no two copies, and swapping a later copy for the first gives an earlier
  //   list), so repeated points are searched once, at their first place;
  // - a line with a few points off it keeps two of each run of its points;
  // - for k above n / 2, points that would need too many others gone to
  //   become corners go.
  Reduced reduced{first_copies(points), {}};
  for (const std::int32_t i : reduced.kept) reduced.points.push_back(points[static_cast<std::size_t>(i)]);
  {
    std::vector<std::int32_t> all(reduced.points.size());
    std::iota(all.begin(), all.end(), 0);
    if (const std::optional<std::vector<std::int32_t>> kept =
            reduce_one_line(reduced.points, all, {}, policy.line_most_off)) {
      keep_only(reduced, *kept);
    }
  }
  // After the line reduction, which keeps the largest subset's size too: on
  // a line with few points off it the bound's own reduction then has little
  // left to do.
  if (degeneracy_bound(reduced.points) < k) return std::nullopt;
  if (2 * std::int64_t{k} > static_cast<std::int64_t>(reduced.points.size())) {
    keep_only(reduced, depth_survivors(reduced.points, k, policy.depth_bound_max_inside));
  }
  if (static_cast<std::int64_t>(reduced.points.size()) < k) return std::nullopt;

  std::optional<std::vector<std::int32_t>> answer = bounded_search(k, reduced.points, policy);
  if (answer) {
    for (std::int32_t& c : *answer) c = reduced.kept[static_cast<std::size_t>(c)];
  }
  return answer;
}

}  // namespace solver
