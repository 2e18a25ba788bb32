// seqgen from arguments to bytes: seed the stream, collect the first N + 2
// distinct values, and lay them out.
#pragma once

#include <cstdint>

#include "output.h"

namespace generator {

// Writes the instance for `seed` and N (kMinCount <= n <= kMaxCount) to out,
// choosing the sample's representation by size. Throws WriteError.
void generate(std::uint32_t seed, std::int32_t n, Output& out);

}  // namespace generator
