// How many points the solver reads first for a given subset size.
#pragma once

#include <cstdint>

namespace solver {

// Any 2^(k-2)+1 points with no three on a line hold a convex k-gon
// (Erdos-Szekeres), so for k = 3..6 the first 3, 5, 9 or 17 points are read and
// searched first. Lowers n to that count; other k leave n unchanged.
inline void cap_point_count(std::int32_t& n, std::int32_t k) {
  std::int32_t cap = 0;
  switch (k) {
    case 3:
      cap = 3;
      break;
    case 4:
      cap = 5;
      break;
    case 5:
      cap = 9;
      break;
    case 6:
      cap = 17;
      break;
    default:
      return;
  }
  if (cap < n) n = cap;
}

}  // namespace solver
