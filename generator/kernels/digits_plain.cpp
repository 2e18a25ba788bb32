// The plain form of the digits step (kernel_table.h): one of three loops by
// how far apart the values lie (policy.h), none with a division per digit.
#include <algorithm>
#include <cstring>

#include "kernels/decimal.h"
#include "kernels/decimal_counter.h"
#include "kernels/kernel_forms.h"
#include "policy.h"

namespace generator {
namespace {

// Values that share their thousands with their neighbours most of the time:
// those are formatted once per thousand, the rest come from a table.
char* put_dense(char* out, const std::uint32_t* values, std::size_t count) {
  std::uint32_t thousands = ~std::uint32_t{0};
  std::uint64_t thousands_digits = 0;
  std::size_t thousands_length = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = values[i];
    if (v / 1000 != thousands) {
      thousands = v / 1000;
      thousands_length = static_cast<std::size_t>(decimal::length(thousands));
      thousands_digits = decimal::eight_digits(thousands) >> (8 * (8 - thousands_length));
    }
    std::memcpy(out, &thousands_digits, 8);
    out += thousands_length;
    std::memcpy(out, decimal::kTriples.text.data() + 4 * std::size_t{v - thousands * 1000}, 4);
    out += 4;
  }
  return out;
}

// Values a short step apart: each value's digits are the last value's plus
// the step.
char* put_stepped(char* out, const std::uint32_t* values, std::size_t count) {
  decimal::Counter counter(values[0]);
  for (std::size_t i = 0; i < count; ++i) out = counter.step_to(values[i], out);
  return out;
}

// Values far apart, each formatted afresh, without a branch.
char* put_sparse(char* out, const std::uint32_t* values, std::size_t count) {
  // The values ascend, so the length of their thousands only grows.
  auto length = static_cast<std::uint32_t>(decimal::length(values[0] / 1000));
  std::uint64_t longer = decimal::kPowers[length];
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = values[i];
    const std::uint32_t thousands = v / 1000;
    while (thousands >= longer) longer = decimal::kPowers[++length];
    const std::uint64_t digits = decimal::eight_digits(thousands) >> (8 * (8 - length));
    std::memcpy(out, &digits, 8);
    out += length;
    std::memcpy(out, decimal::kTriples.text.data() + 4 * std::size_t{v - thousands * 1000}, 4);
    out += 4;
  }
  return out;
}

}  // namespace

std::size_t first_not_below(const std::uint32_t* values, std::size_t count, std::uint32_t v) {
  return static_cast<std::size_t>(std::lower_bound(values, values + count, v) - values);
}

char* put_ascending_plain(char* out, const std::uint32_t* values, std::size_t count) {
  constexpr Policy kPolicy;
  std::size_t i = 0;
  // Below 1000 there are no thousands to share (and no leading zeros).
  for (; i < count && values[i] < 1000; ++i) {
    out = decimal::write(out, values[i]);
    *out++ = ' ';
  }
  values += i;
  count -= i;
  if (count == 0) return out;
  const std::uint64_t span = values[count - 1] - values[0];
  if (span < kPolicy.dense_below_step * count) return put_dense(out, values, count);
  if (span < kPolicy.stepped_below_step * count) return put_stepped(out, values, count);
  return put_sparse(out, values, count);
}

}  // namespace generator
