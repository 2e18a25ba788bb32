// Whole outputs: against a plain implementation of the procedure, against the
// reference vectors, and with both sample representations on one count.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "arguments.h"
#include "generate.h"
#include "layout.h"
#include "mt19937.h"
#include "output.h"
#include "sample.h"
#include "support/plain_seqgen.h"

namespace {

// Runs `write` with an Output on a temporary file and returns the bytes.
template <class Write>
std::string capture(Write&& write) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  {
    generator::Output out(fileno(file.get()), 4096);
    write(out);
    out.flush();
  }
  std::string bytes;
  std::rewind(file.get());
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
  return bytes;
}

std::string generated(std::uint32_t seed, std::int32_t n) {
  return capture([&](generator::Output& out) { generator::generate(seed, n, out); });
}

TEST(Generate, MatchesPlainProcedure) {
  const std::int32_t counts[] = {-2, -1, 0, 1, 2, 3, 4, 5, 10, 99, 1000, 31337, 100000};
  for (const char* seed_text : {"0", "-1", "4294967295", "5", "2026", "123456789"}) {
    const std::uint32_t seed = generator::parse_seed(seed_text);
    for (const std::int32_t n : counts) {
      ASSERT_EQ(generated(seed, n), plain::seqgen(seed, n)) << "seed " << seed_text << ", N " << n;
    }
  }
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

// Both representations hold the same values, and the bitmap's even-odd walk
// agrees with the list's, on counts on either side of the switch too.
TEST(Generate, SortedAndBitmapSamplesAgree) {
  for (const std::uint64_t count : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{77}, std::uint64_t{200001}}) {
    generator::Mt19937 a(static_cast<std::uint32_t>(count)), b(static_cast<std::uint32_t>(count));
    const generator::SortedSample sorted(a, count);
    const generator::BitmapSample bitmap(b, count);
    for (int parity = 0; parity < 2; ++parity) {
      std::vector<std::uint32_t> from_list, from_bits;
      sorted.for_each_of_parity(parity, [&](std::uint32_t v) { from_list.push_back(v); });
      bitmap.for_each_of_parity(parity, [&](std::uint32_t v) { from_bits.push_back(v); });
      ASSERT_EQ(from_list, from_bits) << count << " parity " << parity;
    }
    EXPECT_EQ(a(), b()) << "both consumed the same outputs";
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

}  // namespace
