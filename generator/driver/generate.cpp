// The choice of sampler, and the instance written from it.
#include "driver/generate.h"

#include "draw/draw.h"
#include "output/layout.h"
#include "sample/bitmap_sample.h"
#include "sample/sorted_sample.h"

namespace generator {

void generate(std::uint32_t seed, std::int32_t n, Output& out, const Kernels& kernels, const Policy& policy) {
  DrawStream stream(seed, kernels.draw);
  // The least n, -2, gives a count of 0; anything below it would wrap to a huge unsigned count.
  const auto count = static_cast<std::uint64_t>(std::int64_t{n} + 2);
  // A count equal to the limit still takes the sorted form; either sample is a temporary that
  // lives until write_instance returns.
  if (count <= policy.sorted_sample_limit) {
    write_instance(n, SortedSample(stream, static_cast<std::size_t>(count)), out);
  } else {
    write_instance(n, BitmapSample(stream, count, kernels, policy), out);
  }
  out.flush();
}

}  // namespace generator
