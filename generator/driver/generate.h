// seqgen from arguments to bytes: seed the stream, collect the first N + 2
// distinct values, and lay them out.
#pragma once

#include <cstdint>

#include "kernels/kernel_table.h"
#include "output/output.h"
#include "policy.h"

namespace generator {

// Writes the instance for `seed` and N (kMinCount <= n <= kMaxCount) to out,
// with the given kernels, choosing the sample's representation by size.
// Throws WriteError.
void generate(std::uint32_t seed, std::int32_t n, Output& out, const Kernels& kernels, const Policy& policy);

}  // namespace generator
