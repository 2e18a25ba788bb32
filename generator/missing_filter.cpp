/*
 * Fills the gaps of a bitmap held by the caller, using a summary with one bit for each block that
 * still lacks a value. The constructor builds the summary from the bitmap as it stands, so bits
 * set earlier count. add_until then scans draws against the summary, and only the hits reach the
 * bitmap. A value that completes its block clears the summary bit, so later scans pass that block
 * over.
 */
#include "missing_filter.h"

#include "cpu.h"
#include "missing_filter_kernels.h"

namespace generator {
namespace {

constexpr std::uint32_t kWordsPerBlock = (1u << MissingFilter::kBlockShift) / 64;

}  // namespace

std::size_t in_open_blocks_plain(const std::uint32_t* values, std::size_t count, const std::uint32_t* open,
                                 std::uint32_t* found) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t block = values[i] >> MissingFilter::kBlockShift;
    found[written] = static_cast<std::uint32_t>(i);
    // A miss leaves written as it was, so the next index overwrites it: if only values 1 and 3 of
    // four hit, found ends as 1, 3.
    written += (open[block >> 5] >> (block & 31)) & 1;
  }
  return written;
}

MissingFilter::MissingFilter(std::uint64_t* words, std::uint64_t value_count)
    : words_(words), value_count_(value_count), scan_(in_open_blocks_plain) {
#if defined(__x86_64__)
  if (cpu().avx512) scan_ = in_open_blocks_avx512;
#endif
  // Rounded up, so a last, partial block has its bit too.
  const std::uint64_t blocks = (value_count + (1u << kBlockShift) - 1) >> kBlockShift;
  open_.assign(static_cast<std::size_t>((blocks + 31) / 32), 0);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    if (!block_full(b)) open_[b >> 5] |= 1u << (b & 31);
  }
}

std::size_t MissingFilter::add_until(std::span<const std::uint32_t> values, std::uint64_t& missing) {
  // The draws that pass are gathered first, so that their bitmap words can
  // be fetched several at a time ahead of their turn: one after the other,
  // each would wait a whole trip to memory.
  constexpr std::size_t kPart = 1024;
  constexpr std::size_t kAhead = 16;
  std::uint32_t found[kPart + 16];
  for (std::size_t start = 0; start < values.size() && missing > 0; start += kPart) {
    const std::uint32_t* part = values.data() + start;
    const std::size_t size = values.size() - start < kPart ? values.size() - start : kPart;
    const std::size_t hits = scan_(part, size, open_.data(), found);
    for (std::size_t h = 0; h < hits && h < kAhead; ++h) __builtin_prefetch(words_ + (part[found[h]] >> 6), 1);
    for (std::size_t h = 0; h < hits; ++h) {
      if (h + kAhead < hits) __builtin_prefetch(words_ + (part[found[h + kAhead]] >> 6), 1);
      // A hit may be a duplicate, or its block may have filled since the scan; only a newly set
      // bit lowers missing. The result counts the draws used, including this one: start 1024 and
      // index 5 give 1030.
      if (add_to_open_block(part[found[h]]) && --missing == 0) return start + found[h] + 1;
    }
  }
  return values.size();
}

bool MissingFilter::block_full(std::uint32_t block) const {
  const std::uint64_t first_word = std::uint64_t{block} * kWordsPerBlock;
  for (std::uint32_t i = 0; i < kWordsPerBlock; ++i) {
    const std::uint64_t word = first_word + i;
    const std::uint64_t first_value = word * 64;
    if (first_value >= value_count_) break;  // past the range: nothing to miss
    // With value_count_ 100, word 1 has 36 valid bits. A whole word is handled apart because
    // shifting by 64 is undefined.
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
