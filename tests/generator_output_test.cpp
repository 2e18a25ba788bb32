// Whole outputs: against a plain implementation of the procedure, against the
// reference vectors, and with both sample representations on one count.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "driver/arguments.h"
#include "driver/generate.h"
#include "kernels/decimal_counter.h"
#include "kernels/kernel_table.h"
#include "output/layout.h"
#include "output/output.h"
#include "policy.h"
#include "sample/bitmap_sample.h"
#include "sample/line_stage.h"
#include "sample/missing_filter.h"
#include "sample/sorted_sample.h"
#include "support/output_capture.h"
#include "support/plain_seqgen.h"

namespace {

using support::capture;
using support::generated;

std::uint32_t next_value(generator::DrawStream& stream) {
  std::uint32_t v = 0;
  stream.fill(&v, 1);
  return v;
}

constexpr std::uint64_t kNarrow = generator::Policy{}.tail_narrow_above;

// When the tail begins and how its filter is laid out.
struct TailCase {
  std::uint64_t filter_from, missing_below, coarse_from, narrow_above, wide_from = 0;
  generator::Policy policy() const {
    generator::Policy p;
    p.tail_wide_from = wide_from;
    p.tail_filter_from = filter_from;
    p.tail_missing_below = missing_below;
    p.tail_coarse_from = coarse_from;
    p.tail_narrow_above = narrow_above;
    return p;
  }
};

TEST(Generate, MatchesPlainProcedure) {
  const std::int32_t counts[] = {-2, -1, 0, 1, 2, 3, 4, 5, 10, 99, 1000, 31337, 100000};
  for (const char* seed_text : {"0", "-1", "4294967295", "5", "2026", "123456789"}) {
    const std::uint32_t seed = generator::parse_seed(seed_text);
    for (const std::int32_t n : counts) {
      ASSERT_EQ(generated(seed, n), plain::seqgen(seed, n)) << "seed " << seed_text << ", N " << n;
    }
  }
}

// Whatever form each step takes, the output is the same bytes: the plain
// forms, the program's own choice (decided by timing on the run's first
// calls), and each vector form alone among plain ones; through the bitmap
// and the tail too.
TEST(Generate, SameBytesWhateverTheKernels) {
  std::vector<generator::Kernels> sets = {generator::plain_kernels(), generator::kernels()};
  const auto vary = [&](auto forms, auto member) {
    for (const auto& form : forms) {
      generator::Kernels kernels = generator::plain_kernels();
      kernels.*member = form.kernel;
      sets.push_back(kernels);
    }
  };
  vary(generator::draw_forms(), &generator::Kernels::draw);
  vary(generator::scan_forms(), &generator::Kernels::scan);
  vary(generator::sift_forms(), &generator::Kernels::sift);
  vary(generator::enter_forms(), &generator::Kernels::enter);
  vary(generator::pick_forms(), &generator::Kernels::pick);
  vary(generator::digits_forms(), &generator::Kernels::digits);
  for (const std::int32_t n : {1000, 200000, 16'000'000}) {
    const std::string want = generated(11, n, generator::plain_kernels());
    for (std::size_t i = 1; i < sets.size(); ++i) {
      if (n > 1'000'000 && i > 2) break;  // the bitmap with the plain forms and the chosen ones
      ASSERT_TRUE(generated(11, n, sets[i]) == want) << "kernel set " << i << ", N " << n;
    }
  }
  // Every step has made its choice by now, and it is one of its forms.
  const generator::ChosenForms chosen = generator::chosen_forms();
  EXPECT_NE(chosen.draw, nullptr);
  EXPECT_NE(chosen.pick, nullptr);
  EXPECT_NE(chosen.digits, nullptr);
}

// The trial keeps the fastest form, and the widest where it is within the
// margin of the fastest.
TEST(KernelTrial, KeepsTheFastestUnlessTheWidestTies) {
  const struct {
    std::vector<double> seconds;
    std::size_t kept;
  } cases[] = {
      {{1.0}, 0},       {{1.0, 0.5}, 1},       {{0.5, 1.0}, 0},      {{1.0, 1.04}, 1},
      {{1.0, 1.06}, 0}, {{2.0, 0.96, 1.0}, 2}, {{2.0, 0.8, 1.0}, 1}, {{0.7, 0.9, 1.0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(generator::fastest_form(c.seconds, 0.05), c.kept) << c.seconds.size();
}

TEST(Generate, LayoutOfSmallCounts) {
  // The shape alone: which tokens go on which line.
  const auto shape = [](const std::string& text) {
    std::string s;
    bool in_token = false;
    for (const char c : text) {
      if (c == ' ' || c == '\n') {
        s += c == '\n' ? "|" : " ";
        in_token = false;
      } else if (!in_token) {
        s += "v";
        in_token = true;
      }
    }
    return s;
  };
  EXPECT_EQ(generated(9, -2), "-2 ");
  EXPECT_EQ(shape(generated(9, -1)), "v v|");
  EXPECT_EQ(shape(generated(9, 0)), "v v v|");
  EXPECT_EQ(shape(generated(9, 1)), "v v v|v|");
  EXPECT_EQ(shape(generated(9, 3)), "v v v|v v v|");
}

// The values of each parity, in order, as a sample hands them out.
template <class Sample>
std::vector<std::uint32_t> of_parity(const Sample& sample, int parity) {
  std::vector<std::uint32_t> values;
  sample.for_each_of_parity(parity, [&](std::span<const std::uint32_t> run) {
    EXPECT_TRUE(std::is_sorted(run.begin(), run.end()));
    values.insert(values.end(), run.begin(), run.end());
  });
  return values;
}

// Both representations hold the same values, whichever path the list takes,
// and the bitmap's even-odd walk agrees with the list's, whether the bitmap is filled in binned rounds only,
// through the tail filter only, or both; 12 million values fill every bin
// several times over.
TEST(Generate, SortedAndBitmapSamplesAgree) {
  for (const std::uint64_t count :
       {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{77}, std::uint64_t{200001}, std::uint64_t{12000000}}) {
    const auto seed = static_cast<std::uint32_t>(count);
    generator::DrawStream a(seed, generator::kernels().draw);
    const generator::SortedSample sorted(a, count);
    const std::uint32_t next = next_value(a);
    const std::vector<std::uint32_t> even = of_parity(sorted, 0), odd = of_parity(sorted, 1);
    ASSERT_EQ(even.size() + odd.size(), count);
    // The list's own paths: the second round in a round of its own (not
    // drawn ahead, or too few drawn ahead), and buckets too small for their
    // share (most values overflow).
    for (const generator::SortedTuning tuning :
         {generator::SortedTuning{0, 0}, generator::SortedTuning{8, 0},
          generator::SortedTuning{static_cast<std::size_t>(-1), 16}, generator::SortedTuning{0, 32}}) {
      if (count > 1000000) continue;
      generator::DrawStream c(seed, generator::kernels().draw);
      const generator::SortedSample variant(c, count, tuning);
      ASSERT_EQ(of_parity(variant, 0), even) << count << " ahead " << tuning.ahead << " room " << tuning.bucket_room;
      ASSERT_EQ(of_parity(variant, 1), odd) << count;
      EXPECT_EQ(next_value(c), next) << "the same draws consumed";
    }
    // The filter from the start (fine, coarse, narrow, wide, fine and then
    // coarse once half the count is in, all three in turn, or coarse and
    // then wide), never, once a third of the count is in, and once half of
    // it is missing.
    const std::uint64_t all = generator::kValueCount;
    for (const TailCase tail :
         {TailCase{all, 0, 0, all}, TailCase{all, 0, all, all}, TailCase{all, 0, 0, 0}, TailCase{all, 0, all, all, all},
          TailCase{all, 0, all, all, all - count / 2}, TailCase{all, 0, all - count / 2, all},
          TailCase{all, 0, all - count * 2 / 3, all - count / 3}, TailCase{0, 0, 0, kNarrow},
          TailCase{all - count / 3, 0, 0, kNarrow}, TailCase{0, count / 2, 0, kNarrow}}) {
      if (count > 1000000 && tail.filter_from != all - count / 3) continue;  // one mixed fill is enough here
      generator::DrawStream b(seed, generator::kernels().draw);
      const generator::BitmapSample bitmap(b, count, generator::kernels(), tail.policy());
      ASSERT_EQ(of_parity(bitmap, 0), even) << count << " tail " << tail.filter_from << ", " << tail.missing_below;
      ASSERT_EQ(of_parity(bitmap, 1), odd) << count << " tail " << tail.filter_from << ", " << tail.missing_below;
      // The tail stops at the exact draw; the rounds never draw past it.
      EXPECT_EQ(next_value(b), next) << "both consumed the same draws";
    }
  }
}

// Both fills of the line stage hand over each destination's values in
// order, whole lines at the moment the last value of one comes, and the
// rest when asked: against a plain list per destination, for lines of one
// cache line and of four, destinations hit at random and one hit always.
template <std::size_t kValues, generator::LineFill kFill>
void expect_stage_keeps_every_value_in_order(std::uint32_t seed) {
  constexpr std::size_t kDestinations = 37;
  generator::LineStage<kDestinations, kValues, kFill> stage;
  std::vector<std::vector<std::uint32_t>> want(kDestinations), got(kDestinations);
  std::mt19937 random(seed);
  for (std::uint32_t v = 0; v < 20000; ++v) {
    const std::size_t to = v % 5 == 0 ? 3 : random() % kDestinations;
    want[to].push_back(v);
    if (const std::uint32_t* line = stage.add(to, v)) {
      ASSERT_EQ(want[to].size() % kValues, 0u) << "handed over only when full";
      got[to].insert(got[to].end(), line, line + kValues);
    } else {
      ASSERT_NE(want[to].size() % kValues, 0u) << "a full line is handed over at once";
    }
  }
  for (std::size_t to = 0; to < kDestinations; ++to) {
    const std::span<const std::uint32_t> rest = stage.take_rest(to);
    got[to].insert(got[to].end(), rest.begin(), rest.end());
    EXPECT_EQ(got[to], want[to]) << "destination " << to;
    EXPECT_TRUE(stage.take_rest(to).empty()) << "the rest is taken once";
  }
}

TEST(LineStage, BothFillsHandOverEveryValueInOrder) {
  using generator::LineFill;
  expect_stage_keeps_every_value_in_order<generator::kLine, LineFill::kCount>(1);
  expect_stage_keeps_every_value_in_order<generator::kLine, LineFill::kPointer>(1);
  expect_stage_keeps_every_value_in_order<4 * generator::kLine, LineFill::kCount>(2);
  expect_stage_keeps_every_value_in_order<4 * generator::kLine, LineFill::kPointer>(2);
}

// The rounds with each fill of their line stage, and with the fill the
// trial keeps, fill the same bitmap and consume the same draws.
TEST(BitmapSample, EveryRoundStageGivesTheSameSample) {
  const std::uint64_t count = 16'000'000;
  generator::DrawStream a(5, generator::kernels().draw);
  const generator::SortedSample sorted(a, count);
  const std::uint32_t next = next_value(a);
  const std::vector<std::uint32_t> even = of_parity(sorted, 0), odd = of_parity(sorted, 1);
  const struct {
    generator::RoundStage stage;
    const char* kept;  // nullptr: either
  } cases[] = {{generator::RoundStage::kCount, "count"},
               {generator::RoundStage::kPointer, "pointer"},
               {generator::RoundStage::kFastest, nullptr}};
  for (const auto& c : cases) {
    generator::Policy policy;
    policy.round_stage = c.stage;
    generator::DrawStream b(5, generator::kernels().draw);
    const generator::BitmapSample bitmap(b, count, generator::kernels(), policy);
    ASSERT_NE(bitmap.round_stage(), nullptr);
    if (c.kept != nullptr) {
      EXPECT_STREQ(bitmap.round_stage(), c.kept);
    } else {
      EXPECT_TRUE(std::string(bitmap.round_stage()) == "count" || std::string(bitmap.round_stage()) == "pointer");
    }
    ASSERT_EQ(of_parity(bitmap, 0), even) << bitmap.round_stage();
    ASSERT_EQ(of_parity(bitmap, 1), odd) << bitmap.round_stage();
    EXPECT_EQ(next_value(b), next) << bitmap.round_stage() << ": the trial draws from a copy";
  }
}

// The parity walk in every form the machine runs, against a plain reading
// of the bits, on words of every density.
TEST(BitmapSample, PickFormsAgree) {
  std::mt19937_64 rng(3);
  std::vector<std::uint64_t> words(3000);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const int density = static_cast<int>(i / 300);  // 0: empty ... 9: full
    std::uint64_t w = 0;
    for (int bit = 0; bit < 64; ++bit) w |= static_cast<std::uint64_t>(static_cast<int>(rng() % 9) < density) << bit;
    words[i] = w;
  }
  for (int parity = 0; parity < 2; ++parity) {
    std::vector<std::uint32_t> want;
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (int bit = 0; bit < 64; ++bit) {
        if ((words[i] >> bit) & 1) {
          if (static_cast<int>(rank++ % 2) == parity) want.push_back(static_cast<std::uint32_t>(i * 64 + bit) + 640);
        }
      }
    }
    for (const auto& [name, kernel] : generator::pick_forms()) {
      std::vector<std::uint32_t> got(words.size() * 32 + 32);
      std::uint64_t carry = static_cast<std::uint64_t>(parity);
      std::size_t n = 0;
      // Uneven pieces, so that the carry crosses calls.
      for (std::size_t i = 0; i < words.size(); i += 7) {
        const std::size_t piece = std::min<std::size_t>(7, words.size() - i);
        n += kernel(words.data() + i, piece, static_cast<std::uint32_t>(i * 64) + 640, carry, got.data() + n);
      }
      got.resize(n);
      EXPECT_EQ(got, want) << name << " parity " << parity;
    }
  }
}

// A full bin entered in every form the machine runs, against setting and
// counting each bit: slices of every length up to a few vectors (the part
// past the last whole vector is masked), dense and sparse, values repeated
// and values already set.
TEST(BitmapSample, EnterFormsAgree) {
  std::mt19937_64 rng(5);
  for (const int density : {0, 1, 2}) {
    for (std::size_t words = 0; words <= 40; ++words) {
      std::vector<std::uint64_t> before(words + 6);
      for (std::uint64_t& w : before)
        w = density == 0 ? rng() & rng() & rng() : density == 1 ? rng() : ~std::uint64_t{0};
      std::vector<std::uint32_t> values;
      for (std::size_t i = 0; i < 3 * words; ++i)
        values.push_back(static_cast<std::uint32_t>(192 + rng() % (64 * words)));
      std::vector<std::uint64_t> want = before;
      std::uint64_t added = 0;
      for (const std::uint32_t v : values) {
        added += (want[v / 64] >> (v % 64) & 1) == 0 ? 1 : 0;
        want[v / 64] |= std::uint64_t{1} << (v % 64);
      }
      for (const auto& [name, kernel] : generator::enter_forms()) {
        std::vector<std::uint64_t> got = before;
        ASSERT_EQ(kernel(got.data(), values.data(), values.size(), 3, 3 + words), added) << name << ", " << words;
        ASSERT_EQ(got, want) << name << ", " << words;
      }
    }
  }
}

// The tail filter on a short range: every value entered once counts as
// missing exactly once, whatever the order and however often it repeats,
// and blocks close as they fill (the last one is cut short by the range),
// blocks within a word as well.
TEST(MissingFilter, MatchesAPlainSet) {
  for (const int shift : {3, 5, 6, 8, 12, 22}) {
    for (const std::uint64_t range : {std::uint64_t{1}, std::uint64_t{64}, std::uint64_t{300}, std::uint64_t{5000}}) {
      std::vector<std::uint64_t> words((range + 63) / 64 + 4, 0);
      std::mt19937 rng(static_cast<std::uint32_t>(range));
      std::set<std::uint32_t> held;
      // A few values in place before the filter starts.
      for (int i = 0; i < static_cast<int>(range / 3); ++i) {
        const auto v = static_cast<std::uint32_t>(rng() % range);
        words[v / 64] |= std::uint64_t{1} << (v % 64);
        held.insert(v);
      }
      generator::MissingFilter filter(words.data(), range, shift, generator::kernels().scan, generator::kernels().sift);
      for (int i = 0; i < static_cast<int>(8 * range); ++i) {
        const auto v = static_cast<std::uint32_t>(rng() % range);
        ASSERT_EQ(filter.add(v), held.insert(v).second) << shift << ", " << range << ": " << v;
      }
      for (std::uint32_t v = 0; v < range; ++v) ASSERT_EQ(filter.add(v), held.insert(v).second) << range << ": " << v;
      for (std::uint32_t v = 0; v < range; ++v) EXPECT_FALSE(filter.add(v));
      EXPECT_EQ(words[words.size() - 1], 0u) << "no bit past the range";
    }
  }
}

// add_until stops at the exact value that completes the count, as entering
// one value at a time would; with blocks of 32 and of 256 values, and with
// blocks of 2^22, whose words and blocks of 8192 close as they fill.
TEST(MissingFilter, StopsAtTheValueThatCompletesTheCount) {
  constexpr std::uint64_t kRange = 20000;
  std::mt19937 rng(8);
  std::vector<std::uint32_t> values(300000);
  for (std::uint32_t& v : values) v = static_cast<std::uint32_t>(rng() % kRange);
  for (const auto& [name, scan] : generator::scan_forms()) {
    for (const std::uint64_t wanted : {std::uint64_t{1}, std::uint64_t{5000}, std::uint64_t{19990}, kRange}) {
      for (const int shift : {5, 8, 22}) {
        std::vector<std::uint64_t> words(kRange / 64 + 1, 0);
        generator::MissingFilter filter(words.data(), kRange, shift, scan, generator::plain_kernels().sift);
        std::set<std::uint32_t> held;
        std::size_t expected_used = 0;
        while (held.size() < wanted) held.insert(values[expected_used++]);
        std::uint64_t missing = wanted;
        std::size_t used = 0;
        // Spans of all sizes, some longer than the filter takes at once.
        for (std::size_t at = 0; missing > 0 && at < values.size();) {
          const std::size_t size = std::min<std::size_t>(values.size() - at, 1 + rng() % 3000);
          const std::size_t taken = filter.add_until(std::span(values).subspan(at, size), missing);
          ASSERT_TRUE(taken == size || missing == 0) << name << " " << wanted;
          used += taken;
          at += taken;
        }
        EXPECT_EQ(missing, 0u) << name << " " << wanted << " shift " << shift;
        EXPECT_EQ(used, expected_used) << name << " " << wanted << " shift " << shift;
      }
    }
  }
}

// add_drawn, over the whole range, leaves the stream just past the draw
// that completes the count, whether it lies in the block at hand, in the
// first block sifted or many blocks on, and enters exactly the values that
// one draw at a time would have; in every sift form, at every block size.
TEST(MissingFilter, DrawnStopsJustPastTheDrawThatCompletesTheCount) {
  constexpr std::uint64_t kRange = generator::kValueCount;
  std::vector<std::uint64_t> words((kRange + 63) / 64, ~std::uint64_t{0});
  words.back() = (std::uint64_t{1} << (kRange % 64)) - 1;
  constexpr std::uint32_t kSeed = 5;
  std::vector<std::uint32_t> drawn(60000);
  {
    generator::DrawStream stream(kSeed, generator::plain_kernels().draw);
    stream.fill(drawn.data(), drawn.size());
  }
  // Absent: a few of the values drawn, in their first blocks and far on,
  // and values that may never come.
  std::mt19937 rng(23);
  std::set<std::uint32_t> absent;
  for (const std::size_t at : {std::size_t{0}, std::size_t{150}, std::size_t{151}, std::size_t{700}})
    absent.insert(drawn[at]);
  for (int i = 0; i < 40; ++i) absent.insert(drawn[rng() % drawn.size()]);
  for (int i = 0; i < 3000; ++i) absent.insert(static_cast<std::uint32_t>(rng() % kRange));
  for (const std::uint32_t v : absent) words[v / 64] &= ~(std::uint64_t{1} << (v % 64));
  for (const auto& form : generator::sift_forms()) {
    for (const int shift : {5, 6, 8, 12, 22}) {
      for (const std::size_t offset : {std::size_t{0}, std::size_t{100}}) {
        for (const std::uint64_t wanted : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{30}}) {
          // One draw at a time: where the count completes, and what it holds.
          std::set<std::uint32_t> found;
          std::size_t last = offset;
          for (; found.size() < wanted; ++last) {
            if (absent.count(drawn[last]) != 0) found.insert(drawn[last]);
          }
          generator::DrawStream stream(kSeed, generator::plain_kernels().draw);
          stream.skip(offset);
          generator::MissingFilter filter(words.data(), kRange, shift, generator::plain_kernels().scan, form.kernel);
          std::uint64_t missing = wanted;
          while (missing > 0) filter.add_drawn(stream, 8, missing);
          const std::string where = std::string(form.isa) + " shift " + std::to_string(shift) + " offset " +
                                    std::to_string(offset) + " wanted " + std::to_string(wanted);
          EXPECT_EQ(next_value(stream), drawn[last]) << where;
          for (const std::uint32_t v : absent) {
            const bool set = (words[v / 64] >> (v % 64)) & 1;
            EXPECT_EQ(set, found.count(v) != 0) << where << ": " << v;
            words[v / 64] &= ~(std::uint64_t{1} << (v % 64));
          }
        }
      }
    }
  }
}

// The scan in every form the machine runs passes the same draws, those whose
// block is open, on summaries from nearly closed to mostly open.
TEST(MissingFilter, ScanFormsAgree) {
  std::mt19937 rng(11);
  std::vector<std::uint32_t> values(100000);
  for (std::uint32_t& v : values) v = rng() % (std::uint32_t{1} << 25);
  std::vector<std::uint32_t> open(1 << 12);
  std::vector<std::uint32_t> found(3000 + 16);
  for (const std::uint32_t one_in : {50u, 3u, 1u}) {
    for (std::uint32_t& w : open) w = rng() % one_in == 0 ? static_cast<std::uint32_t>(rng()) : 0;
    for (std::size_t from = 0; from < values.size();) {
      const std::size_t count = std::min<std::size_t>(values.size() - from, 1 + rng() % 3000);
      const int shift = one_in == 1 ? 12 : 8;
      std::vector<std::uint32_t> want;
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t block = values[from + i] >> shift;
        if ((open[block >> 5] >> (block & 31)) & 1) want.push_back(static_cast<std::uint32_t>(i));
      }
      for (const auto& [name, kernel] : generator::scan_forms()) {
        const std::size_t hits = kernel(values.data() + from, count, shift, open.data(), found.data());
        ASSERT_EQ(std::vector<std::uint32_t>(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(hits)), want)
            << name << " at " << from;
      }
      from += count;
    }
  }
}

TEST(Generate, ReferenceVectors) {
  const std::filesystem::path dir = std::filesystem::path(VECTORS_DIR) / "seqgen";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no reference vectors at " << dir;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // seqgen_SEED_N.out
    const std::string stem = entry.path().stem().string();
    const auto first = stem.find('_');
    const auto second = stem.find('_', first + 1);
    if (entry.path().extension() != ".out" || second == std::string::npos) continue;
    const std::string seed = stem.substr(first + 1, second - first - 1);
    const std::string count = stem.substr(second + 1);
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(generated(generator::parse_seed(seed.c_str()), *generator::parse_count(count.c_str())), want.str())
        << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The counter of a value's digits across the longest step its lanes take
// (2047) and the first ones it formats afresh, from values whose digits
// carry through every lane, up to ten digits.
TEST(DecimalCounter, StepsAtTheLongestStep) {
  for (const std::uint32_t start : {1u, 9999u, 97999999u, 99997952u, 999997952u, 4294960000u}) {
    for (const std::uint32_t step : {2047u, 2048u, 2049u, 1u, 2046u}) {
      generator::decimal::Counter counter(start);
      std::string got, want;
      char text[32];
      for (std::uint64_t v = start; v <= std::uint64_t{start} + std::uint64_t{5} * step && v <= 4294967295u;
           v += step) {
        got.append(text, counter.step_to(static_cast<std::uint32_t>(v), text));
        want += std::to_string(v) + " ";
      }
      EXPECT_EQ(got, want) << "from " << start << " by " << step;
    }
  }
}

TEST(Output, DecimalDigits) {
  const std::uint32_t values[] = {0,    1,     9,        10,        99,        100,       101,        999,
                                  1000, 12345, 99999999, 100000000, 100000001, 999999999, 1000000000, 4294967295u};
  const std::string text = capture([&](generator::Output& out) {
    for (const std::uint32_t v : values) out.put(v, ',');
  });
  std::string expected;
  for (const std::uint32_t v : values) expected += std::to_string(v) + ",";
  EXPECT_EQ(text, expected);
}

// Ascending runs share their leading digits: runs that cross thousands, start
// below 1000, end at 1000000000, and do not fit the buffer.
TEST(Output, AscendingValues) {
  std::vector<std::vector<std::uint32_t>> runs = {{}, {0, 7, 999, 1000, 1001, 1999, 2000}, {1000000000}};
  std::vector<std::uint32_t> climbing;
  for (std::uint64_t v = 3; v <= 1000000000; v = v * 3 / 2 + 1) climbing.push_back(static_cast<std::uint32_t>(v));
  runs.push_back(climbing);
  std::vector<std::uint32_t> dense;
  for (std::uint32_t v = 99990000; v < 100010000; v += 3) dense.push_back(v);
  runs.push_back(dense);
  std::string expected;
  for (const auto& run : runs) {
    for (const std::uint32_t v : run) expected += std::to_string(v) + " ";
  }
  expected.back() = '\n';
  const std::string text = capture([&](generator::Output& out) {
    for (const auto& run : runs) out.put_ascending(run);
    out.end_line();
  });
  EXPECT_EQ(text, expected);
}

// Every formatting loop and kernel, with the carries that cross eight digits and the
// lengths that change within a run: random steps of each typical size, from
// just below each power of ten and up to the largest value.
TEST(Output, AscendingRunsOfEveryStep) {
  std::mt19937_64 rng(11);
  std::vector<std::vector<std::uint32_t>> runs;
  for (const std::uint32_t mean : {1u, 20u, 47u, 100u, 300u, 700u, 2500u, 100000u}) {
    for (const std::uint64_t start :
         {std::uint64_t{1000}, std::uint64_t{99999000}, std::uint64_t{999000000} - std::uint64_t{4000} * mean}) {
      std::vector<std::uint32_t> run;
      for (std::uint64_t v = start; v <= 1000000000 && run.size() < 4000; v += 1 + rng() % (std::uint64_t{2} * mean)) {
        run.push_back(static_cast<std::uint32_t>(v));
      }
      runs.push_back(run);
    }
  }
  runs.push_back({99999999, 100000000, 100000001, 999999999, 1000000000});
  // Beyond the values drawn, up to the largest 32-bit value.
  for (const std::uint32_t mean : {1u, 100u, 5000u}) {
    std::vector<std::uint32_t> run;
    for (std::uint64_t v = 4294967295u - std::uint64_t{3000} * mean; v <= 4294967295u;
         v += 1 + rng() % (std::uint64_t{2} * mean)) {
      run.push_back(static_cast<std::uint32_t>(v));
    }
    runs.push_back(run);
  }
  std::string expected;
  for (const auto& run : runs) {
    for (const std::uint32_t v : run) expected += std::to_string(v) + " ";
  }
  expected.back() = '\n';
  for (const auto& [name, kernel] : generator::digits_forms()) {
    const std::string text = capture(
        [&](generator::Output& out) {
          for (const auto& run : runs) out.put_ascending(run);
          out.end_line();
        },
        kernel);
    EXPECT_EQ(text, expected) << name;
  }
}

// Nine-digit values next to every place where a digit rolls over, and at
// random, through whatever formatting the machine runs.
TEST(Output, NineDigitValues) {
  std::mt19937 rng(5);
  std::vector<std::uint32_t> values;
  for (std::uint32_t unit = 10; unit <= 100000000; unit *= 10) {
    for (int i = 0; i < 300; ++i) {
      const std::uint32_t multiple = (100000000 + rng() % 900000001) / unit * unit;
      for (std::uint32_t v = multiple - 3; v <= multiple + 3; ++v) {
        if (v >= 100000000 && v < 1000000000) values.push_back(v);
      }
    }
  }
  for (int i = 0; i < 100000; ++i) values.push_back(100000000 + rng() % 900000000);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::string expected;
  for (const std::uint32_t v : values) expected += std::to_string(v) + " ";
  const std::string text = capture([&](generator::Output& out) { out.put_ascending(values); });
  const auto at = static_cast<std::size_t>(
      std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first - text.begin());
  EXPECT_EQ(at, expected.size()) << "first difference: \"" << text.substr(at > 20 ? at - 20 : 0, 40) << "\" for \""
                                 << expected.substr(at > 20 ? at - 20 : 0, 40) << "\"";
}

}  // namespace
