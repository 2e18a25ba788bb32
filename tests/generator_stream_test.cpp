// The random stream and the argument rules: MT19937 word for word, the
// bounded draw, and the lenient parsing of SEED and N.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/mt19937.h"
#include "driver/arguments.h"
#include "kernels/kernel_table.h"
#include "kernels/twist.h"

namespace {

TEST(Mt19937, PublishedTenThousandthOutput) {
  generator::Mt19937 mt(5489);
  std::uint32_t r = 0;
  for (int i = 0; i < 10000; ++i) r = mt();
  EXPECT_EQ(r, 4123659995u);
}

TEST(Mt19937, SameStreamAsTheStandardEngine) {
  for (const std::uint32_t seed : {0u, 1u, 5489u, 4294967295u, 2026u}) {
    generator::Mt19937 mine(seed);
    std::mt19937 standard(seed);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(mine(), standard()) << seed << " at " << i;
  }
}

// Every form of the draw kernel the machine runs gives the values of
// std::mt19937 and the rule: outputs above 4000000003 thrown away, the rest
// divided by 4.
TEST(DrawStream, EveryFormDrawsTheRuleFromTheStandardEngine) {
  ASSERT_STREQ(generator::draw_forms().front().isa, "plain");
  for (const auto& form : generator::draw_forms()) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 4294967295u, 2026u}) {
      generator::DrawStream mine(seed, form.kernel);
      std::mt19937 standard(seed);
      const auto plain = [&] {
        std::uint32_t r = standard();
        while (r > 4000000003u) r = standard();
        return r / 4;
      };
      // Single draws and bulk fills, across many blocks.
      for (int i = 0; i < 3000; ++i) {
        std::uint32_t v = 0;
        mine.fill(&v, 1);
        ASSERT_EQ(v, plain()) << form.isa << " " << seed;
      }
      std::vector<std::uint32_t> drawn(100000);
      mine.fill(drawn.data(), drawn.size());
      for (const std::uint32_t v : drawn) ASSERT_EQ(v, plain()) << form.isa << " " << seed;
    }
  }
}

// The inverse of MT19937's tempering, step by step from the last.
std::uint32_t untemper(std::uint32_t y) {
  y ^= y >> 18;
  y ^= (y << 15) & 0xefc60000u;
  std::uint32_t x = y;
  for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9d2c5680u);
  y = x;
  for (int i = 0; i < 3; ++i) x = y ^ (x >> 11);
  return x;
}

// A state whose next block starts with the given outputs: each word below
// 227 of the next block is step(s[i], s[i + 1], s[i + 397]), so the far word
// s[i + 397] sets it to anything.
generator::Mt19937 engine_yielding(const std::vector<std::uint32_t>& outputs) {
  generator::Mt19937 engine(12345);
  std::uint32_t* const s = engine.words();
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::uint32_t wanted = untemper(outputs[i]);
    const std::uint32_t unchanged = generator::twist::step(s[i], s[i + 1], 0);
    s[i + 397] = wanted ^ unchanged;
  }
  return engine;
}

// The limit itself: 4000000003 is kept (as 1000000000), 4000000004 and
// above are thrown away, in every form, at every place of a vector.
TEST(DrawStream, EveryFormKeepsTheLimitAndDropsThePastIt) {
  std::vector<std::uint32_t> outputs;
  for (int i = 0; i < 40; ++i) {
    const std::uint32_t pick[] = {4000000003u, 4000000004u, 4000000002u, 4294967295u, 0u, 3u};
    outputs.push_back(pick[(i * 7 + i / 6) % 6]);
  }
  std::vector<std::uint32_t> want;
  {
    generator::Mt19937 reference = engine_yielding(outputs);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      const std::uint32_t r = reference();
      ASSERT_EQ(r, outputs[i]) << "the crafted state yields output " << i;
    }
    generator::Mt19937 rule = engine_yielding(outputs);
    for (int i = 0; i < 500; ++i) want.push_back(generator::draw_value(rule));
  }
  EXPECT_EQ(want[0], 1000000000u);
  for (const auto& form : generator::draw_forms()) {
    generator::Mt19937 engine = engine_yielding(outputs);
    std::uint32_t values[generator::kDrawOutput];
    const std::size_t kept = form.kernel(engine.words(), values);
    ASSERT_GE(kept, want.size()) << form.isa;
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(values[i], want[i]) << form.isa << " value " << i;
  }
}

// Every form of the sift passes, of the values the draw step keeps from the
// same state, exactly those whose block is open, and counts the kept ones;
// on summaries from nearly closed to all open, whose bits past the range
// (where only thrown-away outputs land) are set at random too, and on a
// block that crowds the limit.
TEST(DrawStream, EverySiftFormPassesTheKeptValuesOfOpenBlocks) {
  std::vector<std::uint32_t> crafted;
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t pick[] = {4000000003u, 4000000004u, 4000000000u, 4294967295u, 3999999999u, 7u};
    crafted.push_back(pick[(i * 5 + i / 6) % 6]);
  }
  std::mt19937 rng(17);
  for (const auto& form : generator::sift_forms()) {
    // Blocks of 2^22 and 2^24 values: summaries of eight and two words.
    for (const int shift : {6, 8, 12, 22, 24}) {
      std::vector<std::uint32_t> open(((std::size_t{1} << 30) >> shift) / 32);
      for (const std::uint32_t one_in : {60u, 3u, 1u}) {
        for (std::uint32_t& w : open)
          w = rng() % one_in == 0 ? (one_in == 1 ? ~0u : static_cast<std::uint32_t>(rng())) : 0;
        for (const std::uint32_t seed : {0u, 1u, 2026u}) {
          generator::Mt19937 engine = seed == 0 ? engine_yielding(crafted) : generator::Mt19937(seed);
          for (int block = 0; block < 30; ++block) {
            generator::Mt19937 reference = engine;
            std::uint32_t values[generator::kDrawOutput];
            const std::size_t want_kept = generator::draw_forms().front().kernel(reference.words(), values);
            std::vector<std::uint32_t> want;
            for (std::size_t i = 0; i < want_kept; ++i) {
              const std::uint32_t b = values[i] >> shift;
              if ((open[b >> 5] >> (b & 31)) & 1) want.push_back(values[i]);
            }
            std::uint32_t found[generator::kDrawOutput];
            std::size_t kept = 0;
            const std::size_t hits = form.kernel(engine.words(), shift, open.data(), found, kept);
            ASSERT_EQ(kept, want_kept) << form.isa << " shift " << shift << " seed " << seed;
            ASSERT_EQ(std::vector<std::uint32_t>(found, found + hits), want)
                << form.isa << " shift " << shift << " one in " << one_in << " seed " << seed << " block " << block;
            ASSERT_TRUE(std::equal(engine.words(), engine.words() + 624, reference.words())) << "the same state";
          }
        }
      }
    }
  }
}

TEST(Arguments, SeedIsItsDigitsModulo2To32) {
  const struct {
    const char* text;
    std::uint32_t seed;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"  \t\n\v\f\r12", 12},
      {"12abc", 12},
      {"+7", 7},
      {"-1", 4294967295u},
      {"-5", 4294967291u},
      {"4294967295", 4294967295u},
      {"4294967296", 0},
      {"-4294967297", 4294967295u},
      {"18446744073709551621", 5},  // 2^64 + 5: past 64 bits
      {"-18446744073709551617", 4294967295u},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-3", 0},
      {" - 3", 0},
      {"0x1F", 0},
      {"1e9", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(generator::parse_seed(c.text), c.seed) << '"' << c.text << '"';
}

TEST(Arguments, CountRange) {
  const struct {
    const char* text;
    std::optional<std::int32_t> n;
  } cases[] = {
      {"0", 0},
      {"5", 5},
      {" 5x", 5},
      {"", 0},
      {"none", 0},
      {"-2", -2},
      {"-1", -1},
      {"-3", std::nullopt},
      {"999999999", 999999999},
      {"1000000000", std::nullopt},
      {"4294967298", std::nullopt},  // 2 modulo 2^32, yet out of range
      {"-4294967295", std::nullopt},
      {"99999999999999999999999999999", std::nullopt},
      {"000000000000000000000000000007", 7},
      {"-0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(generator::parse_count(c.text), c.n) << '"' << c.text << '"';
}

TEST(Arguments, ExcerptIsPrintableAndShort) {
  EXPECT_EQ(generator::excerpt("ab\x01"
                               "c"),
            "ab\\x01c");
  EXPECT_EQ(generator::excerpt(std::string(30, '9').c_str()), std::string(24, '9').append("..."));
}

}  // namespace
