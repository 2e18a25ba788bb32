// The first copy of each point, by a stable sort in lower-left order.
#include "reduce/first_copies.h"

#include <algorithm>

namespace solver {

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

}  // namespace solver
