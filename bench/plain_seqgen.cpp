// The generator done plainly, as a baseline: std::mt19937, a hash set to
// reject repeats, std::sort, and iostreams.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <unordered_set>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "Usage: " << argv[0] << " SEED N\n";
    return -1;
  }
  const auto seed = static_cast<std::uint32_t>(std::atoi(argv[1]));
  const int n = std::atoi(argv[2]);
  std::ios::sync_with_stdio(false);
  std::mt19937 mt(seed);
  std::unordered_set<std::int32_t> seen;
  std::vector<std::int32_t> values;
  values.reserve(static_cast<std::size_t>(n + 2));
  std::cout << n << ' ';
  for (int i = 0; i < n + 2; ++i) {
    for (;;) {
      std::uint32_t r = mt();
      while (r > 4000000003u) r = mt();
      const auto v = static_cast<std::int32_t>(r / 4);
      if (seen.insert(v).second) {
        values.push_back(v);
        break;
      }
    }
  }
  std::sort(values.begin(), values.end());
  std::vector<std::int32_t> arranged;
  arranged.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); i += 2) arranged.push_back(values[i]);
  for (std::size_t i = 1; i < values.size(); i += 2) arranged.push_back(values[i]);
  for (std::size_t j = 0; j < arranged.size(); ++j) {
    std::cout << arranged[j] << (j == 1 || j + 1 == arranged.size() ? '\n' : ' ');
  }
  return 0;
}
