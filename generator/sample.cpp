#include "sample.h"

#include <algorithm>
#include <array>
#include <new>

namespace generator {
namespace {

// Values are below 2^30; the bitmap is grouped by the top 8 of those bits,
// 512 KiB of bits to a group.
constexpr int kGroupShift = 22;
constexpr std::size_t kGroups = (kMaxValue >> kGroupShift) + 1;

// Draws per bitmap batch: bounds the two batch buffers at 16 MiB.
constexpr std::size_t kBatch = std::size_t{1} << 21;

// LSD radix sort of values below 2^30, three passes of 10 bits.
void radix_sort(std::uint32_t* data, std::size_t count, std::vector<std::uint32_t>& scratch) {
  scratch.resize(count);
  std::uint32_t* from = data;
  std::uint32_t* to = scratch.data();
  for (int shift = 0; shift < 30; shift += 10) {
    std::array<std::size_t, 1025> start{};
    for (std::size_t i = 0; i < count; ++i) ++start[((from[i] >> shift) & 1023u) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (std::size_t i = 0; i < count; ++i) to[start[(from[i] >> shift) & 1023u]++] = from[i];
    std::swap(from, to);
  }
  // Three passes leave the result in scratch.
  std::copy(from, from + count, data);
}

}  // namespace

void draw_values(Mt19937& generator, std::uint32_t* out, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    const std::uint32_t r = generator();
    // Branch-free: about 7% of outputs are thrown away, at random.
    out[filled] = r / 4;
    filled += r <= kDrawLimit ? 1 : 0;
  }
}

SortedSample::SortedSample(Mt19937& generator, std::size_t count) {
  std::vector<std::uint32_t> scratch;
  values_.reserve(count);
  while (values_.size() < count) {
    const std::size_t have = values_.size();
    values_.resize(count);
    draw_values(generator, values_.data() + have, count - have);
    if (count - have > 256) {
      radix_sort(values_.data() + have, count - have, scratch);
    } else {
      std::sort(values_.begin() + static_cast<std::ptrdiff_t>(have), values_.end());
    }
    std::inplace_merge(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(have), values_.end());
    values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
  }
}

BitmapSample::BitmapSample(Mt19937& generator, std::uint64_t count)
    : words_(static_cast<std::uint64_t*>(std::calloc(kBitmapWords, sizeof(std::uint64_t)))) {
  if (!words_) throw std::bad_alloc();
  if (count == kValueCount) {
    // Every value is wanted: the stream reaches each one eventually (MT19937
    // outputs every 32-bit word over its period), so the set is the whole
    // range whatever the seed.
    for (std::size_t i = 0; i < kBitmapWords; ++i) words_[i] = ~std::uint64_t{0};
    words_[kBitmapWords - 1] = (std::uint64_t{1} << (kValueCount % 64)) - 1;
    return;
  }

  std::vector<std::uint32_t> drawn(static_cast<std::size_t>(std::min<std::uint64_t>(count, kBatch)));
  std::vector<std::uint32_t> grouped(drawn.size());
  std::uint64_t distinct = 0;
  while (distinct < count) {
    const auto batch = static_cast<std::size_t>(std::min<std::uint64_t>(count - distinct, kBatch));
    draw_values(generator, drawn.data(), batch);

    std::array<std::size_t, kGroups + 1> start{};
    for (std::size_t i = 0; i < batch; ++i) ++start[(drawn[i] >> kGroupShift) + 1];
    for (std::size_t g = 1; g <= kGroups; ++g) start[g] += start[g - 1];
    for (std::size_t i = 0; i < batch; ++i) grouped[start[drawn[i] >> kGroupShift]++] = drawn[i];

    for (std::size_t i = 0; i < batch; ++i) {
      const std::uint32_t v = grouped[i];
      std::uint64_t& word = words_[v >> 6];
      const std::uint64_t bit = std::uint64_t{1} << (v & 63u);
      distinct += (word & bit) == 0 ? 1 : 0;
      word |= bit;
    }
  }
}

}  // namespace generator
