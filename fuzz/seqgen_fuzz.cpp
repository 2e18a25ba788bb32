// libFuzzer target: seqgen's arguments and, for small N, its whole output.
// The input is SEED, a line end, then N (each up to a NUL byte, as argv
// strings end there). Both are parsed by a plain reading of the lenient rule
// and compared with the generator's parser; for N up to kMaxChecked the bytes
// must equal those of the plain implementation of the tests.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "driver/arguments.h"
#include "driver/generate.h"
#include "kernels/kernel_table.h"
#include "output/output.h"
#include "policy.h"
#include "support/plain_seqgen.h"

namespace {

constexpr std::int64_t kMaxChecked = 3000;

struct Lenient {
  bool negative = false;
  std::string digits;  // without leading zeros
};

Lenient lenient(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::string_view(" \t\n\v\f\r").find(text[at]) != std::string_view::npos) ++at;
  Lenient out;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) out.negative = text[at++] == '-';
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (!out.digits.empty() || text[at] != '0') out.digits.push_back(text[at]);
    ++at;
  }
  return out;
}

std::uint32_t plain_seed(const std::string& text) {
  const Lenient l = lenient(text);
  std::uint32_t value = 0;
  for (const char c : l.digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return l.negative ? 0u - value : value;
}

std::optional<std::int32_t> plain_count(const std::string& text) {
  const Lenient l = lenient(text);
  if (l.digits.size() > 10) return std::nullopt;
  const std::int64_t magnitude = l.digits.empty() ? 0 : std::stoll(l.digits);
  const std::int64_t value = l.negative ? -magnitude : magnitude;
  if (value < -2 || value > 999999999) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string generated(std::uint32_t seed, std::int32_t n) {
  static const int fd = memfd_create("output", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) std::abort();
  {
    generator::Output out(fd, 64, generator::kernels().digits);
    generator::generate(seed, n, out, generator::kernels(), generator::Policy{});
  }
  std::string bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
  if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  if (split == std::string_view::npos) return 0;
  const auto argument = [](std::string_view part) { return std::string(part.substr(0, part.find('\0'))); };
  const std::string seed_text = argument(input.substr(0, split));
  const std::string count_text = argument(input.substr(split + 1));

  const std::uint32_t seed = generator::parse_seed(seed_text.c_str());
  const std::optional<std::int32_t> count = generator::parse_count(count_text.c_str());
  if (seed != plain_seed(seed_text) || count != plain_count(count_text)) std::abort();
  if (count && *count <= kMaxChecked && generated(seed, *count) != plain::seqgen(seed, *count)) std::abort();
  return 0;
}
