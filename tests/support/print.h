// Readable test failures for the solver's point record.
#pragma once

#include <ostream>

#include "geometry/point.h"

namespace solver {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace solver
