// The random stream and the argument rules: MT19937 word for word, the
// bounded draw, and the lenient parsing of SEED and N.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/mt19937.h"
#include "driver/arguments.h"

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

// Every kernel the machine runs gives the values of std::mt19937 and the
// rule: outputs above 4000000003 thrown away, the rest divided by 4.
TEST(DrawStream, EveryKernelDrawsTheRuleFromTheStandardEngine) {
  ASSERT_EQ(generator::supported_kernels().front(), generator::Kernel::kPlain);
  for (const generator::Kernel kernel : generator::supported_kernels()) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 4294967295u, 2026u}) {
      generator::DrawStream mine(seed, kernel);
      std::mt19937 standard(seed);
      const auto plain = [&] {
        std::uint32_t r = standard();
        while (r > 4000000003u) r = standard();
        return r / 4;
      };
      // Single draws and bulk fills, across many blocks.
      for (int i = 0; i < 3000; ++i) ASSERT_EQ(generator::draw_value(mine), plain()) << name(kernel) << " " << seed;
      std::vector<std::uint32_t> drawn(100000);
      mine.fill(drawn.data(), drawn.size());
      for (const std::uint32_t v : drawn) ASSERT_EQ(v, plain()) << name(kernel) << " " << seed;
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
            "ab?c");
  EXPECT_EQ(generator::excerpt(std::string(30, '9').c_str()), std::string(24, '9').append("..."));
}

}  // namespace
