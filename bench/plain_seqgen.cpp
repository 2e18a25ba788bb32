// The generator done plainly, as a baseline: std::mt19937, a hash set to
// reject repeats, std::sort (the plain implementation the tests compare
// with), and iostreams for the output.
#include "support/plain_seqgen.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "Usage: " << argv[0] << " SEED N\n";
    return -1;
  }
  const auto seed = static_cast<std::uint32_t>(std::atoi(argv[1]));
  const int n = std::atoi(argv[2]);
  std::ios::sync_with_stdio(false);
  std::cout << n << ' ';
  const std::vector<std::int32_t> values = plain::arranged(seed, n);
  for (std::size_t j = 0; j < values.size(); ++j) {
    std::cout << values[j] << (plain::line_ends_after(j, values.size()) ? '\n' : ' ');
  }
  return 0;
}
