// The solver's bounds with the program's own settings, for tests that call
// them directly.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "bounds/completion_bound.h"
#include "bounds/degeneracy_bound.h"
#include "bounds/direction_bound.h"
#include "bounds/largest_convex.h"
#include "geometry/point.h"
#include "search/policy.h"
#include "search/search.h"

namespace testing_support {

inline constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

inline std::int32_t largest_convex(std::span<const solver::Point> points) {
  return solver::largest_convex_subset(points, solver::Policy{}.table_order_capacity);
}

inline std::vector<std::int32_t> largest_by_lowest(std::span<const solver::Point> points) {
  return solver::largest_by_lowest_corner(points, solver::Policy{}.table_order_capacity);
}

inline std::int64_t path_bound(std::span<const solver::Point> points) {
  return solver::direction_path_bound(points, solver::Policy{}.path_order_capacity);
}

inline std::int64_t peel_bound(std::span<const solver::Point> points) {
  const solver::Policy policy;
  return solver::degeneracy_bound(points, policy.peel_sample, policy.peel_most_lines);
}

// The completion bound with the search's limits on tests and rankings, and
// its edge orders sorted in slices of about `slice_edges` edges (tests' and
// rankings' alike, where given), rankings' of more made in buckets.
inline solver::CompletionBound completion_bound(std::uint64_t slice_edges = 0) {
  solver::CompletionBound::Limits limits = solver::completion_limits(solver::Policy{});
  if (slice_edges != 0) limits.slice_edges = limits.test_slice_edges = limits.bucket_from_edges = slice_edges;
  return solver::CompletionBound(limits);
}

}  // namespace testing_support
