#include "missing_filter.h"

#include "cpu.h"
#include "missing_filter_kernels.h"

namespace generator {
namespace {

constexpr std::uint32_t kWordsPerBlock = (1u << MissingFilter::kBlockShift) / 64;

}  // namespace

std::size_t first_in_open_block_plain(const std::uint32_t* values, std::size_t count, const std::uint32_t* open) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t block = values[i] >> MissingFilter::kBlockShift;
    if ((open[block >> 5] >> (block & 31)) & 1) return i;
  }
  return count;
}

MissingFilter::MissingFilter(std::uint64_t* words, std::uint64_t value_count)
    : words_(words), value_count_(value_count), scan_(first_in_open_block_plain) {
#if defined(__x86_64__)
  if (cpu().avx512) scan_ = first_in_open_block_avx512;
#endif
  const std::uint64_t blocks = (value_count + (1u << kBlockShift) - 1) >> kBlockShift;
  open_.assign(static_cast<std::size_t>((blocks + 31) / 32), 0);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    if (!block_full(b)) open_[b >> 5] |= 1u << (b & 31);
  }
}

std::size_t MissingFilter::add_until(std::span<const std::uint32_t> values, std::uint64_t& missing) {
  std::size_t i = 0;
  while (missing > 0) {
    i += scan_(values.data() + i, values.size() - i, open_.data());
    if (i == values.size()) break;
    if (add_to_open_block(values[i])) --missing;
    ++i;
  }
  return i;
}

bool MissingFilter::block_full(std::uint32_t block) const {
  const std::uint64_t first_word = std::uint64_t{block} * kWordsPerBlock;
  for (std::uint32_t i = 0; i < kWordsPerBlock; ++i) {
    const std::uint64_t word = first_word + i;
    const std::uint64_t first_value = word * 64;
    if (first_value >= value_count_) break;  // past the range: nothing to miss
    const std::uint64_t valid =
        value_count_ - first_value >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (value_count_ - first_value)) - 1;
    if ((words_[word] & valid) != valid) return false;
  }
  return true;
}

bool MissingFilter::add_to_open_block(std::uint32_t v) {
  std::uint64_t& word = words_[v >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (v & 63);
  if ((word & bit) != 0) return false;
  word |= bit;
  const std::uint32_t block = v >> kBlockShift;
  if (block_full(block)) open_[block >> 5] &= ~(1u << (block & 31));
  return true;
}

}  // namespace generator
