// The floor under a seqgen run: the time merely to draw the MT19937 outputs
// the run generates (with the fastest kernel), and to write as many bytes as
// it prints to /dev/null.
// Prints: outputs draw_seconds bytes write_seconds.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "draw/mt19937.h"
#include "driver/arguments.h"
#include "kernels/kernel_table.h"
#include "policy.h"
#include "sample/bitmap_sample.h"
#include "sample/sorted_sample.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SEED N BYTES\n", argv[0]);
    return 2;
  }
  const std::uint32_t seed = generator::parse_seed(argv[1]);
  const auto count = static_cast<std::uint64_t>(*generator::parse_count(argv[2]) + 2);
  const std::uint64_t bytes = std::strtoull(argv[3], nullptr, 10);

  // How many outputs the run generates (untimed).
  const generator::Policy policy;
  generator::DrawStream counting(seed, generator::kernels().draw);
  if (count <= policy.sorted_sample_limit) {
    generator::SortedSample sample(counting, count);
  } else {
    generator::BitmapSample sample(counting, count, generator::kernels(), policy);
  }
  const std::uint64_t outputs = counting.outputs_generated();

  auto start = std::chrono::steady_clock::now();
  generator::DrawStream stream(seed, generator::kernels().draw);
  std::uint32_t mix = 0;
  while (stream.outputs_generated() < outputs) {
    const std::span<const std::uint32_t> block = stream.block();
    mix ^= block.back();
    stream.take(block.size());
  }
  const double draw = seconds_since(start);

  const int null = open("/dev/null", O_WRONLY);
  std::vector<char> block(std::size_t{1} << 20, '7');
  start = std::chrono::steady_clock::now();
  for (std::uint64_t left = bytes; left > 0;) {
    const std::size_t n = left < block.size() ? static_cast<std::size_t>(left) : block.size();
    if (write(null, block.data(), n) < 0) return 1;
    left -= n;
  }
  const double written = seconds_since(start);
  std::printf("%llu %.6f %llu %.6f %u\n", static_cast<unsigned long long>(outputs), draw,
              static_cast<unsigned long long>(bytes), written, mix & 1u);
  return 0;
}
