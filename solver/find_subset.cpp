#include "find_subset.h"

#include <algorithm>
#include <limits>

#include "depth_bound.h"
#include "direction_bound.h"
#include "largest_convex.h"
#include "search.h"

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

}  // namespace

bool find_convex_subset(std::int32_t k, std::span<const Point> points, std::vector<std::int32_t>& chosen,
                        const Policy& policy) {
  chosen.clear();
  const auto n = static_cast<std::int64_t>(points.size());
  if (k < 3 || k > n) return search_subsets(k, points, chosen);
  const auto m = static_cast<std::uint64_t>(n);
  // A plain scan first: it settles the easy cases at once, with no lists to
  // build and no bound to compute, and wastes little where it does not.
  if (const std::optional<bool> found =
          scan_subsets_within(k, points, chosen, policy.scan_per_point * m + policy.scan_base)) {
    return *found;
  }
  // For k >= 3 the first list never holds a later copy of a point: it holds
  // no two copies, and swapping a later copy for the first gives an earlier
  // list. So repeated points are searched once, at their first place.
  if (const std::vector<std::int32_t> firsts = first_copies(points); firsts.size() < points.size()) {
    std::vector<Point> distinct;
    distinct.reserve(firsts.size());
    for (const std::int32_t i : firsts) distinct.push_back(points[static_cast<std::size_t>(i)]);
    const bool found = find_convex_subset(k, distinct, chosen, policy);  // no copies left: no deeper call
    for (std::int32_t& c : chosen) c = firsts[static_cast<std::size_t>(c)];
    return found;
  }
  if (degeneracy_bound(points) < k) return false;
  if (2 * std::int64_t{k} > n && depth_bound(points, k, policy.depth_bound_max_inside) < k) return false;
  if (n > policy.direction_bound_max_points) return search_subsets(k, points, chosen);
  if (SubsetSearch::memory_needed(k, n) > kListMemoryLimit) {
    // Lists would not fit (k near n): the bound, then the plain scan.
    if (direction_path_bound(points) < k) return false;
    return scan_subsets(k, points, chosen);
  }

  SubsetSearch search(k, points, policy.exact_max_list);
  const auto finish = [&](SubsetSearch::Result result) {
    if (result != SubsetSearch::Result::kFound) return false;
    chosen = search.chosen();
    return true;
  };
  SubsetSearch::Result result = search.run(m * m * policy.first_slice_per_pair + policy.slice_base);
  if (result != SubsetSearch::Result::kPaused) return finish(result);
  if (direction_path_bound(points) < k) return false;
  if (n <= policy.exact_bound_max_points) {
    result = search.run(m * m * m / policy.exact_slice_divisor + policy.slice_base);
    if (result != SubsetSearch::Result::kPaused) return finish(result);
    if (largest_convex_subset(points) < k) return false;
  }
  return finish(search.run(std::numeric_limits<std::uint64_t>::max()));
}

}  // namespace solver
