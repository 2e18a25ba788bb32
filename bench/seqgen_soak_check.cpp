// Soak check for `seqgen SEED 999999999 | seqgen_soak_check`: the output is
// N, then every value of 0 ... 1000000000 exactly once, laid out as the even
// positions and then the odd ones, with line ends after the third number and
// at the end. Prints a one-line verdict; exits 1 if anything is off.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
  constexpr std::uint64_t kValues = 1000000001;
  std::vector<std::uint64_t> seen((kValues + 63) / 64);
  std::vector<char> buffer(std::size_t{1} << 20);
  std::uint64_t tokens = 0, repeats = 0, out_of_order = 0, newlines = 0, value = 0, previous = 0;
  bool in_number = false, bad_byte = false;
  const auto finish = [&] {
    if (tokens > 0) {  // token 0 is N
      if (value >= kValues || (seen[value / 64] >> (value % 64) & 1)) {
        ++repeats;
      } else {
        seen[value / 64] |= std::uint64_t{1} << (value % 64);
      }
      // Within the even run and within the odd run the values rise by 2.
      const std::uint64_t index = tokens - 1;
      if (index != 0 && index != (kValues + 1) / 2 && value != previous + 2) ++out_of_order;
      previous = value;
    }
    ++tokens;
    value = 0;
    in_number = false;
  };
  for (;;) {
    const ssize_t got = read(0, buffer.data(), buffer.size());
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      if (c >= '0' && c <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        in_number = true;
      } else if (c == ' ' || c == '\n') {
        if (in_number) finish();
        newlines += c == '\n';
      } else {
        bad_byte = true;
      }
    }
  }
  if (in_number) finish();
  std::uint64_t missing = 0;
  for (std::uint64_t v = 0; v < kValues; ++v) missing += (seen[v / 64] >> (v % 64) & 1) ? 0 : 1;
  const bool ok =
      tokens == kValues + 1 && repeats == 0 && missing == 0 && out_of_order == 0 && newlines == 2 && !bad_byte;
  std::printf("%s: %llu values, %llu missing, %llu repeated, %llu out of order, %llu line ends\n", ok ? "ok" : "FAILED",
              static_cast<unsigned long long>(tokens - 1), static_cast<unsigned long long>(missing),
              static_cast<unsigned long long>(repeats), static_cast<unsigned long long>(out_of_order),
              static_cast<unsigned long long>(newlines));
  return ok ? 0 : 1;
}
