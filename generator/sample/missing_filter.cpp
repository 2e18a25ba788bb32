// The tail filter: its summaries of open blocks and open words, the scan of a
// span, and the bitmap words fetched ahead.
#include "sample/missing_filter.h"

#include <algorithm>

namespace generator {

MissingFilter::MissingFilter(std::uint64_t* words, std::uint64_t value_count, int block_shift, ScanKernel scan,
                             SiftKernel sift)
    : words_(words),
      value_count_(value_count),
      block_shift_(block_shift),
      block_words_(block_shift >= 6 ? (1u << block_shift) / 64 : 1),
      scan_(scan),
      sift_(sift) {
  const std::uint64_t word_count = (value_count + 63) / 64;
  const std::uint64_t blocks = (value_count + (std::uint64_t{1} << block_shift) - 1) >> block_shift;
  open_words_.assign(static_cast<std::size_t>((blocks * block_words_ + 31) / 32), 0);
  // 32 words to a summary word, without a branch: the pass reads the whole
  // bitmap, and at its speed.
  for (std::uint64_t first = 0; first < word_count; first += 32) {
    const std::uint64_t end = std::min(first + 32, word_count - 1);
    std::uint32_t bits = 0;
    for (std::uint64_t w = first; w < end; ++w)
      bits |= static_cast<std::uint32_t>(words_[w] != ~std::uint64_t{0}) << (w - first);
    open_words_[first >> 5] = bits;
  }
  const std::uint64_t last = word_count - 1;
  if (words_[last] != full_word(last)) open_words_[last >> 5] |= 1u << (last & 31);
  // The sift looks up the block of every output divided by 4, all below
  // 2^30; the blocks past the range stay closed.
  const std::uint64_t covered = std::max(blocks, (std::uint64_t{1} << 30) >> block_shift);
  if (block_shift >= kRegisterSummaryShift) {
    // Middle blocks lie within blocks, so their words are all in open_words_.
    const std::uint64_t middles = (value_count + (std::uint64_t{1} << kMiddleShift) - 1) >> kMiddleShift;
    open_middle_.assign(static_cast<std::size_t>((middles + 31) / 32), 0);
    for (std::uint64_t m = 0; m < middles; ++m) {
      if (!words_full(m * kMiddleWords, kMiddleWords)) open_middle_[m >> 5] |= 1u << (m & 31);
    }
  }
  if (block_shift < 6) {
    // Blocks within a word: open while any of their bits is clear. Where
    // most of the range is absent (a tail that begins by missing values)
    // nearly every word has open blocks, so the pass has no branch on the
    // bits: each word's clear bits are folded onto the first bit of their
    // block, and those bits are gathered into the summary.
    open_.assign(static_cast<std::size_t>((covered + 31) / 32), 0);
    const std::uint32_t per_word = 64u >> block_shift;
    std::uint64_t w = 0;
    if (block_shift == 5) {
      // Halves of words, sixteen words to a summary word: the loops unrolled
      // by a constant count, as fast as the bitmap is read. The last word,
      // which may be part of the range only, goes through the general pass.
      for (; w + 16 < word_count; w += 16) {
        std::uint32_t open = 0;
        for (int i = 0; i < 16; ++i) {
          const std::uint64_t bits = words_[w + i];
          open |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(bits) != ~0u) << (2 * i);
          open |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(bits >> 32) != ~0u) << (2 * i + 1);
        }
        open_[w >> 4] = open;
      }
    }
    for (; w < word_count; ++w) {
      std::uint64_t clear = ~(words_[w] | ~full_word(w));
      for (int fold = 1; fold < (1 << block_shift); fold <<= 1) clear |= clear >> fold;
      std::uint32_t open = 0;
      for (std::uint32_t i = 0; i < per_word; ++i)
        open |= static_cast<std::uint32_t>((clear >> (i << block_shift)) & 1) << i;
      const std::uint64_t b = w * per_word;
      open_[b >> 5] |= open << (b & 31);
    }
    return;
  }
  if (block_words_ == 1) {
    open_ = open_words_;  // a block is a word
    open_.resize(static_cast<std::size_t>((covered + 31) / 32), 0);
    return;
  }
  open_.assign(static_cast<std::size_t>((covered + 31) / 32), 0);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    if (!block_full(b)) open_[b >> 5] |= 1u << (b & 31);
  }
}

std::uint64_t MissingFilter::full_word(std::uint64_t w) const {
  const std::uint64_t first_value = w * 64;
  return value_count_ - first_value >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (value_count_ - first_value)) - 1;
}

template <class ValueOf>
std::size_t MissingFilter::enter_ahead(std::size_t hits, ValueOf value_of, std::uint64_t& missing) {
  // Where a block is wider than a bitmap word, most draws that pass land in
  // a word that misses nothing: each is first tested against its word's
  // bit in open_words_ (2 MB for the whole range, in the last-level cache),
  // so that only the rest fetch their word from memory. Its bits only
  // clear as values are entered, so the test passes every value that can
  // be missing.
  const bool gate = block_words_ > 1;
  std::size_t passed = hits;
  if (gate) {
    constexpr std::size_t kGateAhead = 16;
    if (gated_.size() < hits) gated_.resize(hits);
    passed = 0;
    const auto word_open = [&](std::uint32_t v) { return (open_words_[v >> 11] >> ((v >> 6) & 31)) & 1; };
    if (open_middle_.empty()) {
      for (std::size_t h = 0; h < hits; ++h) {
        if (h + kGateAhead < hits) __builtin_prefetch(open_words_.data() + (value_of(h + kGateAhead) >> 11));
        gated_[passed] = static_cast<std::uint32_t>(h);
        passed += word_open(value_of(h));
      }
    } else {
      // The middle summary first (in the first-level cache), then the
      // word summary for the few it passes, in place.
      for (std::size_t h = 0; h < hits; ++h) {
        const std::uint32_t m = value_of(h) >> kMiddleShift;
        gated_[passed] = static_cast<std::uint32_t>(h);
        passed += (open_middle_[m >> 5] >> (m & 31)) & 1;
      }
      std::size_t kept = 0;
      for (std::size_t i = 0; i < passed; ++i) {
        if (i + kGateAhead < passed) __builtin_prefetch(open_words_.data() + (value_of(gated_[i + kGateAhead]) >> 11));
        gated_[kept] = gated_[i];
        kept += word_open(value_of(gated_[i]));
      }
      passed = kept;
    }
  }
  const auto hit = [&](std::size_t i) -> std::size_t { return gate ? gated_[i] : i; };
  // The draws that pass are gathered first, so that their bitmap words can
  // be fetched well ahead of their turn: one after the other, each would
  // wait a whole trip to memory, and 16 ahead still waited on most.
  constexpr std::size_t kAhead = 64;
  for (std::size_t i = 0; i < passed && i < kAhead; ++i) __builtin_prefetch(words_ + (value_of(hit(i)) >> 6), 1);
  for (std::size_t i = 0; i < passed; ++i) {
    if (i + kAhead < passed) __builtin_prefetch(words_ + (value_of(hit(i + kAhead)) >> 6), 1);
    if (add_to_open_block(value_of(hit(i))) && --missing == 0) return hit(i) + 1;
  }
  return hits;
}

std::size_t MissingFilter::add_until(std::span<const std::uint32_t> values, std::uint64_t& missing) {
  if (found_.size() < values.size() + 16) found_.resize(values.size() + 16);
  const std::uint32_t* const found = found_.data();
  const std::uint32_t* const v = values.data();
  const std::size_t hits = scan_(v, values.size(), block_shift_, open_.data(), found_.data());
  const std::size_t entered = enter_ahead(
      hits, [&](std::size_t h) { return v[found[h]]; }, missing);
  return missing == 0 ? found[entered - 1] + 1 : values.size();
}

void MissingFilter::add_drawn(DrawStream& stream, std::size_t blocks, std::uint64_t& missing) {
  if (!stream.at_block_end()) {
    // The sift takes whole blocks.
    const std::span<const std::uint32_t> rest = stream.block();
    stream.take(add_until(rest, missing));
    return;
  }
  // Every block is sifted before any value is entered, as add_until scans
  // its span first; a block's summary bits only ever clear, so the values
  // found are all that can be missing.
  const DrawStream start = stream;
  if (sifted_.size() < blocks * kDrawOutput) {
    sifted_.resize(blocks * kDrawOutput);
    sifted_ends_.resize(blocks);
    blocks_kept_.resize(blocks);
  }
  std::size_t hits = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    hits += stream.sift(sift_, block_shift_, open_.data(), sifted_.data() + hits, blocks_kept_[b]);
    sifted_ends_[b] = hits;
  }
  const std::uint32_t* const found = sifted_.data();
  const std::size_t entered = enter_ahead(
      hits, [&](std::size_t h) { return found[h]; }, missing);
  if (missing > 0) return;
  // Back to the start, and on to the value that completed the count: past
  // the blocks before its own, then to its first place in its block (had
  // it come earlier there, that earlier draw would have been the one).
  const std::size_t block = static_cast<std::size_t>(
      std::lower_bound(sifted_ends_.begin(), sifted_ends_.begin() + static_cast<std::ptrdiff_t>(blocks), entered) -
      sifted_ends_.begin());
  std::size_t before = 0;
  for (std::size_t b = 0; b < block; ++b) before += blocks_kept_[b];
  stream = start;
  stream.skip(before);
  const std::span<const std::uint32_t> values = stream.block();
  const std::uint32_t last = found[entered - 1];
  stream.take(static_cast<std::size_t>(std::find(values.begin(), values.end(), last) - values.begin()) + 1);
}

bool MissingFilter::words_full(std::uint64_t first, std::uint32_t count) const {
  // Their bits of open_words_: a part of one of its words, or whole words
  // of it.
  if (count < 32) {
    const std::uint32_t bits = ((1u << count) - 1) << (first & 31);
    return (open_words_[first >> 5] & bits) == 0;
  }
  for (std::uint64_t i = first >> 5; i < (first + count) >> 5; ++i) {
    if (open_words_[i] != 0) return false;
  }
  return true;
}

bool MissingFilter::add_to_open_block(std::uint32_t v) {
  const std::uint32_t w = v >> 6;
  std::uint64_t& word = words_[w];
  const std::uint64_t bit = std::uint64_t{1} << (v & 63);
  if ((word & bit) != 0) return false;
  word |= bit;
  const std::uint64_t full = full_word(w);
  const std::uint32_t block = v >> block_shift_;
  if (block_shift_ < 6) {
    // A block within the word closes with its own bits.
    const std::uint64_t all = (std::uint64_t{1} << (1u << block_shift_)) - 1;
    const std::uint32_t first = (v & 63) >> block_shift_ << block_shift_;
    if ((((word | ~full) >> first) & all) == all) open_[block >> 5] &= ~(1u << (block & 31));
  }
  if (word != full) return true;
  open_words_[w >> 5] &= ~(1u << (w & 31));
  if (!open_middle_.empty()) {
    const std::uint32_t m = v >> kMiddleShift;
    if (words_full(std::uint64_t{m} * kMiddleWords, kMiddleWords)) open_middle_[m >> 5] &= ~(1u << (m & 31));
  }
  // A block of whole words closes with the last of them.
  if (block_shift_ >= 6 && block_full(block)) open_[block >> 5] &= ~(1u << (block & 31));
  return true;
}

}  // namespace generator
