// The command line: SEED and N, both read by the lenient string-to-integer
// rule (leading white space, an optional sign, then decimal digits up to the
// first other character; no digits at all reads as 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace generator {

// Largest and smallest N: N + 2 values must fit in 0 ... 1000000000.
constexpr std::int64_t kMinCount = -2;
constexpr std::int64_t kMaxCount = 999'999'999;

// The seed: the number the digits spell, taken modulo 2^32, however long.
std::uint32_t parse_seed(const char* text);

// N, or nothing when the number the digits spell is outside kMinCount ...
// kMaxCount, however many digits it has.
std::optional<std::int32_t> parse_count(const char* text);

// The start of an argument for messages: its first 24 bytes, printable
// ASCII as it is and every other byte as \xHH.
std::string excerpt(const char* text);

}  // namespace generator
