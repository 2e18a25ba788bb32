// Prints the size of the largest subset in strictly convex position of an
// instance on standard input (n, k, then the points; k is ignored), and the
// seconds the computation took, for the benchmarks.
#include <chrono>
#include <cstdio>
#include <vector>

#include "bounds/largest_convex.h"
#include "input/instance_text.h"
#include "search/policy.h"

int main() {
  solver::TokenReader reader(0);
  std::int32_t n = 0, k = 0;
  if (reader.next(n) != solver::TokenReader::Status::kOk || reader.next(k) != solver::TokenReader::Status::kOk)
    return 1;
  std::vector<solver::Point> points;
  for (std::int32_t i = 0; i < n; ++i) points.push_back(solver::read_point(reader, i + 1, n, k));
  const auto start = std::chrono::steady_clock::now();
  const std::int32_t largest = solver::largest_convex_subset(points, solver::Policy{}.table_order_capacity);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d %.6f\n", largest, seconds);
  return 0;
}
