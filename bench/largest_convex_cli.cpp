// Prints the size of the largest subset in strictly convex position of an
// instance on standard input (n, k, then the points; k is ignored), and the
// seconds the computation took, for the benchmarks: by the one-root-a-pass
// sweep (the yardstick the near-largest tables were set against), or with
// --lanes by the table of largest polygons by lowest corner, sixteen roots a
// pass.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bounds/largest_convex.h"
#include "input/instance_text.h"
#include "search/policy.h"

int main(int argc, char** argv) {
  const bool lanes = argc > 1 && std::string_view(argv[1]) == "--lanes";
  solver::TokenReader reader(0);
  std::int32_t n = 0, k = 0;
  if (reader.next(n) != solver::TokenReader::Status::kOk || reader.next(k) != solver::TokenReader::Status::kOk)
    return 1;
  std::vector<solver::Point> points;
  for (std::int32_t i = 0; i < n; ++i) points.push_back(solver::read_point(reader, i + 1, n, k));
  const auto start = std::chrono::steady_clock::now();
  std::int32_t largest = 0;
  if (lanes) {
    const std::vector<std::int32_t> table =
        solver::largest_by_lowest_corner(points, solver::Policy{}.table_order_capacity);
    largest = table.empty() ? 0 : *std::max_element(table.begin(), table.end());
  } else {
    largest = solver::largest_convex_subset(points, solver::Policy{}.table_order_capacity);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d %.6f\n", largest, seconds);
  return 0;
}
