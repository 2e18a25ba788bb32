// The solver from input to answer: read n and k, read and search the capped
// points, and if that finds nothing read and search all n.
#pragma once

#include <optional>
#include <vector>

#include "geometry/point.h"
#include "input/instance_text.h"
#include "input/token_reader.h"
#include "search/progress.h"

namespace solver {

// Reads the instance and returns the first k points in strictly convex
// position, in the order they are printed (none for k = 0), or nothing if
// there are none. Reads no further than the answer needs. Throws InputError
// on bad input. Each stage reports to `progress`, where given.
std::optional<Answer> solve(TokenReader& reader, Progress* progress = nullptr);

}  // namespace solver
