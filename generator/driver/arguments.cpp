// The lenient reading of SEED and N.
#include "driver/arguments.h"

namespace generator {
namespace {

// Skips white space, takes an optional sign and reads digits up to the first other byte, so "12x"
// reads as 12 and text without digits as 0. One pass keeps the number in two forms: parse_seed
// uses the one that wraps, parse_count the one that saturates and is then checked against the
// range.
struct Lenient {
  bool negative = false;
  std::uint32_t low_bits = 0;   // magnitude modulo 2^32
  std::uint64_t magnitude = 0;  // saturates at kSaturated
};

constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

Lenient parse_lenient(const char* p) {
  Lenient v;
  while (is_space(*p)) ++p;
  if (*p == '+' || *p == '-') v.negative = *p++ == '-';
  for (; *p >= '0' && *p <= '9'; ++p) {
    const auto digit = static_cast<std::uint32_t>(*p - '0');
    v.low_bits = v.low_bits * 10u + digit;
    // Below 2^40 another digit cannot overflow 64 bits, and a saturated value stays too large for
    // a count however many digits follow.
    v.magnitude = v.magnitude >= kSaturated ? kSaturated : v.magnitude * 10 + digit;
  }
  return v;
}

}  // namespace

std::uint32_t parse_seed(const char* text) {
  const Lenient v = parse_lenient(text);
  // Unsigned negation wraps, so "-1" gives 4294967295.
  return v.negative ? 0u - v.low_bits : v.low_bits;
}

std::optional<std::int32_t> parse_count(const char* text) {
  const Lenient v = parse_lenient(text);
  const std::int64_t value =
      v.negative ? -static_cast<std::int64_t>(v.magnitude) : static_cast<std::int64_t>(v.magnitude);
  if (value < kMinCount || value > kMaxCount) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string excerpt(const char* text) {
  // Printable ASCII as it is, every other byte as \xHH.
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr std::size_t kLength = 24;
  std::string out;
  std::size_t shown = 0;
  for (const char* p = text; *p != '\0'; ++p, ++shown) {
    // The limit counts bytes of the text, not of the escaped result: 24 bytes come back whole, a
    // 25th turns into "...".
    if (shown == kLength) return out + "...";
    // Without the cast, bytes from 0x80 up could be negative and index outside kHex.
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace generator
