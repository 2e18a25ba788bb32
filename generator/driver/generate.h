// seqgen from arguments to bytes: seed the stream, collect the first N + 2
// distinct values, and lay them out.
#pragma once

#include <cstdint>

#include "output/output.h"

namespace generator {

// Counts up to this use SortedSample (8 bytes a value); above it
// BitmapSample, whose 125 MB are then the smaller.
inline constexpr std::uint64_t kSortedSampleLimit = 15'000'000;

// Writes the instance for `seed` and N (kMinCount <= n <= kMaxCount) to out,
// choosing the sample's representation by size. Throws WriteError.
void generate(std::uint32_t seed, std::int32_t n, Output& out);

}  // namespace generator
