#include "missing_filter.h"

namespace generator {
namespace {

constexpr std::uint32_t kWordsPerBlock = (1u << MissingFilter::kBlockShift) / 64;

}  // namespace

MissingFilter::MissingFilter(std::uint64_t* words, std::uint64_t value_count)
    : words_(words), value_count_(value_count) {
  const std::uint64_t blocks = (value_count + (1u << kBlockShift) - 1) >> kBlockShift;
  open_.assign(static_cast<std::size_t>((blocks + 63) / 64), 0);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    if (!block_full(b)) open_[b >> 6] |= std::uint64_t{1} << (b & 63);
  }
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
  if (block_full(block)) open_[block >> 6] &= ~(std::uint64_t{1} << (block & 63));
  return true;
}

}  // namespace generator
