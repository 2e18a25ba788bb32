// A plain generator for the differential tests, written from the procedure
// as stated: std::mt19937, reject outputs above 4000000003, divide by 4,
// reject repeats through a hash set, sort, then lay out even ranks and odd
// ranks with a line end after the second value and after the last.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace plain {

// The drawn values in output order: even ranks, then odd ranks.
inline std::vector<std::int32_t> arranged(std::uint32_t seed, std::int32_t n) {
  std::mt19937 mt(seed);
  std::unordered_set<std::int32_t> seen;
  std::vector<std::int32_t> values;
  values.reserve(static_cast<std::size_t>(std::int64_t{n} + 2));
  for (std::int64_t i = 0; i < std::int64_t{n} + 2; ++i) {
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
  std::vector<std::int32_t> out;
  out.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); i += 2) out.push_back(values[i]);
  for (std::size_t i = 1; i < values.size(); i += 2) out.push_back(values[i]);
  return out;
}

// Whether a line end, not a space, follows position j of `count` values.
inline bool line_ends_after(std::size_t j, std::size_t count) { return j == 1 || j + 1 == count; }

// The whole output as text.
inline std::string seqgen(std::uint32_t seed, std::int32_t n) {
  const std::vector<std::int32_t> values = arranged(seed, n);
  std::string out = std::to_string(n) + " ";
  for (std::size_t j = 0; j < values.size(); ++j) {
    out += std::to_string(values[j]);
    out += line_ends_after(j, values.size()) ? "\n" : " ";
  }
  return out;
}

}  // namespace plain
