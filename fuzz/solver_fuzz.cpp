// libFuzzer target: the solver from bytes to answer, against the plain
// enumerator of the tests. The input is read once through the smallest buffer
// the reader allows (every token crosses refills) and once through the default
// one; both must give the reference answer, or all three must reject the input.
// Instances whose search would need more than kMaxPoints points are skipped.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/solve.h"
#include "support/brute_force.h"

namespace {

constexpr std::size_t kMaxPoints = 16;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Tokens and integers as the input format defines them, written plainly.
class PlainTokens {
 public:
  explicit PlainTokens(std::string_view text) : text_(text) {}

  // The next integer; nothing if the input ends or the token is not one.
  std::optional<std::int32_t> next() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
    const std::size_t start = at_;
    while (at_ < text_.size() && !is_space(text_[at_])) ++at_;
    std::string_view token = text_.substr(start, at_ - start);
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
      negative = token[0] == '-';
      token.remove_prefix(1);
    }
    if (token.empty()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : token) {
      if (c < '0' || c > '9') return std::nullopt;
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

struct Expected {
  bool rejected = false;
  std::optional<std::vector<solver::Point>> answer;
};

// The reference outcome, or nothing when the instance is too large to check.
std::optional<Expected> reference(std::string_view text) {
  PlainTokens tokens(text);
  const std::optional<std::int32_t> n = tokens.next();
  if (!n || *n < 0) return Expected{true, {}};
  const std::optional<std::int32_t> k = tokens.next();
  if (!k || *k < 0) return Expected{true, {}};
  std::size_t first = static_cast<std::size_t>(*n);
  if (*k >= 3 && *k <= 6) first = std::min<std::size_t>(first, (std::size_t{1} << (*k - 2)) + 1);
  std::vector<solver::Point> points;
  const auto read_up_to = [&](std::size_t count) {
    while (points.size() < count) {
      const std::optional<std::int32_t> x = tokens.next();
      const std::optional<std::int32_t> y = x ? tokens.next() : std::nullopt;
      if (!y) return false;
      points.push_back({*x, *y});
    }
    return true;
  };
  if (first > kMaxPoints) return std::nullopt;
  if (!read_up_to(first)) return Expected{true, {}};
  Expected expected;
  expected.answer = brute::first_convex(points, points.size(), *k);
  if (expected.answer || first == static_cast<std::size_t>(*n)) return expected;
  if (static_cast<std::size_t>(*n) > kMaxPoints) return std::nullopt;
  if (!read_up_to(static_cast<std::size_t>(*n))) return Expected{true, {}};
  expected.answer = brute::first_convex(points, points.size(), *k);
  return expected;
}

Expected solve_bytes(int fd, std::size_t buffer_size) {
  if (lseek(fd, 0, SEEK_SET) != 0) std::abort();
  solver::TokenReader reader(fd, buffer_size);
  try {
    const std::optional<solver::Answer> answer = solver::solve(reader);
    return Expected{false, answer ? std::optional(answer->corners) : std::nullopt};
  } catch (const solver::InputError&) {
    return Expected{true, {}};
  }
}

bool same(const Expected& a, const Expected& b) { return a.rejected == b.rejected && a.answer == b.answer; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Expected> expected = reference(text);
  if (!expected) return 0;
  static const int fd = memfd_create("instance", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  if (!same(solve_bytes(fd, 1), *expected) || !same(solve_bytes(fd, std::size_t{1} << 16), *expected)) {
    std::abort();
  }
  return 0;
}
