// The tail filter: its summary of open blocks, the scan of a span, and the
// bitmap words fetched ahead.
#include "sample/missing_filter.h"

namespace generator {

MissingFilter::MissingFilter(std::uint64_t* words, std::uint64_t value_count, int block_shift, ScanKernel scan)
    : words_(words),
      value_count_(value_count),
      block_shift_(block_shift),
      block_words_((1u << block_shift) / 64),
      scan_(scan) {
  const std::uint64_t blocks = (value_count + (std::uint64_t{1} << block_shift) - 1) >> block_shift;
  open_.assign(static_cast<std::size_t>((blocks + 31) / 32), 0);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    if (!block_full(b)) open_[b >> 5] |= 1u << (b & 31);
  }
}

std::size_t MissingFilter::add_until(std::span<const std::uint32_t> values, std::uint64_t& missing) {
  // The draws that pass are gathered first, so that their bitmap words can
  // be fetched well ahead of their turn: one after the other, each would
  // wait a whole trip to memory, and 16 ahead still waited on most.
  constexpr std::size_t kAhead = 64;
  if (found_.size() < values.size() + 16) found_.resize(values.size() + 16);
  std::uint32_t* const found = found_.data();
  const std::uint32_t* const v = values.data();
  const std::size_t hits = scan_(v, values.size(), block_shift_, open_.data(), found);
  for (std::size_t h = 0; h < hits && h < kAhead; ++h) __builtin_prefetch(words_ + (v[found[h]] >> 6), 1);
  for (std::size_t h = 0; h < hits; ++h) {
    if (h + kAhead < hits) __builtin_prefetch(words_ + (v[found[h + kAhead]] >> 6), 1);
    if (add_to_open_block(v[found[h]]) && --missing == 0) return found[h] + 1;
  }
  return values.size();
}

bool MissingFilter::block_full(std::uint32_t block) const {
  const std::uint64_t first_word = std::uint64_t{block} * block_words_;
  for (std::uint32_t i = 0; i < block_words_; ++i) {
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
  const std::uint32_t block = v >> block_shift_;
  if (block_full(block)) open_[block >> 5] &= ~(1u << (block & 31));
  return true;
}

}  // namespace generator
