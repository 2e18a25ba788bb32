// The solver done plainly, as a baseline: every k-subset in lexicographic
// order, each tested with the Graham scan, with the same cap and the same
// reading. It stops with status 3 after the given number of seconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/cap.h"
#include "geometry/hull.h"
#include "input/instance_text.h"

// Reads all n points first, then runs the search over the first capped points, and over all n only
// if that finds nothing and the cap had cut some off. The clock starts before the input is read,
// so the time limit covers the reading and both searches together. An empty index list stands for
// no subset found.
int main(int argc, char** argv) {
  const double limit = argc > 1 ? std::atof(argv[1]) : 1e30;
  const auto start = std::chrono::steady_clock::now();
  solver::TokenReader reader(0);
  std::int32_t n = 0, k = 0;
  reader.next(n);
  reader.next(k);
  std::int32_t capped = n;
  solver::cap_point_count(capped, k);
  std::vector<solver::Point> points;
  for (std::int32_t i = 0; i < n; ++i) points.push_back(solver::read_point(reader, i + 1, n, k));

  const auto search = [&](std::int32_t m) -> std::vector<std::int32_t> {
    if (k > m || k <= 0) return {};
    std::vector<std::int32_t> idx(static_cast<std::size_t>(k));
    for (std::int32_t i = 0; i < k; ++i) idx[static_cast<std::size_t>(i)] = i;
    for (std::uint64_t leaves = 0;; ++leaves) {
      // Accepted when the hull has as many points as the subset, so none of the k was dropped.
      if (solver::convex_hull(idx, points).size() == idx.size()) return idx;
      // The clock is read once in 65536 subsets, beginning with the first, to keep its cost out of
      // the loop.
      if ((leaves & 0xffff) == 0 &&
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit) {
        std::exit(3);
      }
      // Finds the rightmost index that can still grow; position pos can reach at most m - k + pos.
      // With m = 5 and k = 3, {0, 3, 4} stops at position 0 and becomes {1, 2, 3}.
      std::int32_t pos = k - 1;
      while (pos >= 0 && idx[static_cast<std::size_t>(pos)] == m - k + pos) --pos;
      if (pos < 0) return {};
      ++idx[static_cast<std::size_t>(pos)];
      for (std::int32_t j = pos + 1; j < k; ++j)
        idx[static_cast<std::size_t>(j)] = idx[static_cast<std::size_t>(j - 1)] + 1;
    }
  };
  std::vector<std::int32_t> chosen = search(capped);
  if (chosen.empty() && capped < n) chosen = search(n);
  std::string out = chosen.empty() ? "No\n" : "Yes\n";
  if (!chosen.empty()) {
    for (const solver::Point p : solver::convex_hull(chosen, points)) {
      solver::write_point(out, p);
      out += '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
