// The first `count` distinct values of the bounded draw, for small counts:
// an ascending list, radix-sorted. Memory: about 4.4 bytes a value, plus 8
// for each of the few values of the later rounds.
//
// The output depends only on which values come first, not on their order, so
// values are drawn in rounds of exactly as many as are still missing: a round
// can add no more new values than it draws, so the run stops precisely at the
// count-th distinct value, as rejecting repeats one by one would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "draw/draw.h"
#include "sample/pages.h"

namespace generator {

// What tests change, to reach every path.
struct SortedTuning {
  // At most this many draws of the second round are drawn before the first
  // round is sorted (0: none; too few: the round is drawn on its own).
  std::size_t ahead = static_cast<std::size_t>(-1);
  // Values each bucket holds before the rest overflow; 0: the default.
  std::size_t bucket_room = 0;
};

class SortedSample {
 public:
  explicit SortedSample(DrawStream& stream, std::size_t count, const SortedTuning& tuning = {});

  // Calls f with ascending runs of the values at ranks parity, parity + 2, ...
  template <class F>
  void for_each_of_parity(int parity, F&& f) const;

 private:
  // The first round's distinct values, ascending.
  PageArray<std::uint32_t> values_;
  std::size_t first_ = 0;
  // The later rounds' values, ascending, and for each the number of the
  // first round's values below it: the full list is never built, the walk
  // merges the two as it goes.
  std::vector<std::uint32_t> later_;
  std::vector<std::size_t> later_at_;
};

template <class F>
void SortedSample::for_each_of_parity(int parity, F&& f) const {
  constexpr std::size_t kBatch = 1024;
  std::uint32_t batch[kBatch];
  std::size_t held = 0;
  const auto flush = [&] {
    f(std::span<const std::uint32_t>(batch, held));
    held = 0;
  };
  // Walks the first round's values from `from` to `to` in steps of two,
  // starting at the one whose rank in the full list has the wanted parity.
  std::size_t rank = 0;  // full-list rank of values_[from]
  std::size_t from = 0;
  const auto run_to = [&](std::size_t to) {
    std::size_t i = from + ((rank & 1) != static_cast<std::size_t>(parity) ? 1 : 0);
    while (i < to) {
      if (held == kBatch) flush();
      const std::size_t n = std::min(kBatch - held, (to - i + 1) / 2);
      const std::uint32_t* const from_i = values_.data() + i;
      std::uint32_t* const into = batch + held;
      for (std::size_t j = 0; j < n; ++j) into[j] = from_i[2 * j];
      held += n;
      i += 2 * n;
    }
    rank += to - from;
    from = to;
  };
  for (std::size_t j = 0; j < later_.size(); ++j) {
    run_to(later_at_[j]);
    if ((rank & 1) == static_cast<std::size_t>(parity)) {
      if (held == kBatch) flush();
      batch[held++] = later_[j];
    }
    ++rank;
  }
  run_to(first_);
  if (held > 0) flush();
}

}  // namespace generator
