#include "find_subset.h"

#include <limits>

#include "largest_convex.h"
#include "search.h"

namespace solver {
namespace {

// Above this many points the exact bound costs too much time and memory.
constexpr std::int64_t kExactBoundMaxPoints = 3000;

// The search gets n^3 / 256 units of work before the bound is computed: a
// unit (a candidate test, or a candidate's share of a pocket bound) costs
// some fifty steps of the bound's O(n^3) sweep, so a hopeless search wastes
// less than the bound itself takes.
std::uint64_t search_slice(std::int64_t n) {
  const auto m = static_cast<std::uint64_t>(n);
  return m * m * m / 256 + 1000;
}

// The plain scan's share: a few dozen tests per point.
std::uint64_t scan_slice(std::int64_t n) { return 32 * static_cast<std::uint64_t>(n) + 4096; }

}  // namespace

bool find_convex_subset(std::int32_t k, std::span<const Point> points, std::vector<std::int32_t>& chosen) {
  chosen.clear();
  const auto n = static_cast<std::int64_t>(points.size());
  if (k < 3 || k > n) return search_subsets(k, points, chosen);
  // A plain scan first: it settles the easy cases at once, with no lists to
  // build and no bound to compute, and wastes little where it does not.
  if (const std::optional<bool> found = scan_subsets_within(k, points, chosen, scan_slice(n))) return *found;
  if (degeneracy_bound(points) < k) return false;
  if (n > kExactBoundMaxPoints) return search_subsets(k, points, chosen);

  SubsetSearch search(k, points);
  SubsetSearch::Result result = search.run(search_slice(n));
  if (result == SubsetSearch::Result::kPaused) {
    if (largest_convex_subset(points) < k) return false;
    result = search.run(std::numeric_limits<std::uint64_t>::max());
  }
  if (result != SubsetSearch::Result::kFound) return false;
  chosen = search.chosen();
  return true;
}

}  // namespace solver
