// The solver with its input read through iostreams instead of the chunked
// reader, to measure what the reader gains. Same search, same output.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "driver/cap.h"
#include "geometry/hull.h"
#include "input/instance_text.h"
#include "search/find_subset.h"

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::int32_t n = 0, k = 0;
  std::cin >> n >> k;
  std::int32_t capped = n;
  solver::cap_point_count(capped, k);
  std::vector<solver::Point> points;
  const auto read_until = [&](std::int32_t m) {
    while (static_cast<std::int32_t>(points.size()) < m) {
      solver::Point p;
      std::cin >> p.x >> p.y;
      points.push_back(p);
    }
  };
  read_until(capped);
  std::optional<std::vector<std::int32_t>> chosen = solver::find_convex_subset(k, points);
  if (!chosen && capped < n) {
    read_until(n);
    chosen = solver::find_convex_subset(k, points);
  }
  std::string out = chosen ? "Yes\n" : "No\n";
  if (chosen && !chosen->empty()) {
    for (const solver::Point p : solver::convex_hull(*chosen, points)) {
      solver::write_point(out, p);
      out += '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
