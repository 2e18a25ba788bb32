// The token reader on every kind of token, including tokens longer than its
// buffer and tokens that straddle a refill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "input/token_reader.h"
#include "support/text_input.h"

namespace {

using solver::TokenReader;
using Status = TokenReader::Status;

struct Read {
  Status status;
  std::int32_t value;
  friend bool operator==(const Read&, const Read&) = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  return os << "{" << static_cast<int>(r.status) << ", " << r.value << "}";
}

// Reads until the end or the first token that is not an integer.
std::vector<Read> read_all(const std::string& text, std::size_t buffer) {
  testing_support::TextInput input(text);
  TokenReader reader(input.fd(), buffer);
  std::vector<Read> out;
  for (;;) {
    std::int32_t v = 0;
    const Status s = reader.next(v);
    out.push_back({s, s == Status::kOk ? v : 0});
    if (s != Status::kOk) return out;
  }
}

struct ReaderCase {
  const char* name;
  std::string text;
  std::vector<Read> reads;
};

TEST(TokenReader, Table) {
  const Read end{Status::kEnd, 0};
  const Read bad{Status::kNotInteger, 0};
  const Read range{Status::kOutOfRange, 0};
  const std::string zeros(100, '0');
  const std::string nines(100, '9');
  const std::vector<ReaderCase> cases = {
      {"empty", "", {end}},
      {"only white space", " \t\n\v\f\r ", {end}},
      {"every white-space byte separates",
       "1 2\t3\n4\v5\f6\r7",
       {{Status::kOk, 1},
        {Status::kOk, 2},
        {Status::kOk, 3},
        {Status::kOk, 4},
        {Status::kOk, 5},
        {Status::kOk, 6},
        {Status::kOk, 7},
        end}},
      {"CRLF line ends", "3\r\n-4\r\n", {{Status::kOk, 3}, {Status::kOk, -4}, end}},
      {"signs", "+5 -0 +0 -7", {{Status::kOk, 5}, {Status::kOk, 0}, {Status::kOk, 0}, {Status::kOk, -7}, end}},
      {"leading zeros", "007 -0010", {{Status::kOk, 7}, {Status::kOk, -10}, end}},
      {"32-bit ends", "2147483647 -2147483648", {{Status::kOk, 2147483647}, {Status::kOk, -2147483648}, end}},
      {"just past the ends", "2147483648", {range}},
      {"just below", "-2147483649", {range}},
      {"exponent", "1e3", {bad}},
      {"hexadecimal", "0x10", {bad}},
      {"two signs", "--5", {bad}},
      {"plus minus", "+-5", {bad}},
      {"lone sign", "-", {bad}},
      {"lone plus", "+ 1", {bad}},
      {"fraction", "1.5", {bad}},
      {"comma", "1,2", {bad}},
      {"NUL inside",
       std::string("12\0"
                   "3",
                   4),
       {bad}},
      {"letters after", "12abc", {bad}},
      {"long run of zeros", zeros + "42 " + "-" + zeros + "1", {{Status::kOk, 42}, {Status::kOk, -1}, end}},
      {"long number", nines, {range}},
      {"long number, bad tail", nines + "x", {bad}},
      {"long garbage", std::string(100, 'z'), {bad}},
  };
  // A 16-byte buffer forces refills and the long-token path; the large one
  // reads everything at once. Both must agree.
  for (const std::size_t buffer : {std::size_t{16}, std::size_t{1} << 16}) {
    for (const ReaderCase& c : cases) {
      EXPECT_EQ(read_all(c.text, buffer), c.reads) << c.name << " (buffer " << buffer << ")";
    }
  }
}

TEST(TokenReader, TokensAcrossRefills) {
  std::string text;
  std::vector<Read> expected;
  for (std::int32_t i = -500; i < 500; ++i) {
    text += std::to_string(i * 4099) + (i % 3 == 0 ? "\n" : "  ");
    expected.push_back({Status::kOk, i * 4099});
  }
  expected.push_back({Status::kEnd, 0});
  for (const std::size_t buffer : {std::size_t{16}, std::size_t{17}, std::size_t{31}, std::size_t{4096}}) {
    EXPECT_EQ(read_all(text, buffer), expected) << buffer;
  }
}

// The plain rule: a token is an integer when it is an optional sign and
// digits only, and it must fit 32 bits.
Read plain_read(const std::string& token) {
  std::size_t at = token[0] == '+' || token[0] == '-' ? 1 : 0;
  if (at == token.size()) return {Status::kNotInteger, 0};
  std::int64_t magnitude = 0;
  for (; at < token.size(); ++at) {
    if (token[at] < '0' || token[at] > '9') return {Status::kNotInteger, 0};
    magnitude = std::min<std::int64_t>(magnitude * 10 + (token[at] - '0'), std::int64_t{1} << 40);
  }
  const std::int64_t value = token[0] == '-' ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return {Status::kOutOfRange, 0};
  return {Status::kOk, static_cast<std::int32_t>(value)};
}

TEST(TokenReader, RandomTokensMatchThePlainRule) {
  // Tokens of every length around the 8- and 16-byte word sizes, with signs,
  // stray bytes and runs of white space of any length.
  std::mt19937 rng(2024);
  const std::string alphabet = "0123456789012345678901234567890123456789+-x.";
  const std::string spaces = " \t\n\v\f\r";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    std::vector<Read> expected;
    for (int t = 0; t < 40; ++t) {
      std::string token;
      const int length = 1 + static_cast<int>(rng() % 13);
      if (rng() % 2) token += "+-"[rng() % 2];
      for (int i = 0; i < length; ++i) token += rng() % 8 ? alphabet[rng() % 40] : alphabet[rng() % alphabet.size()];
      text += token;
      const int gap = 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 20 : 0);
      for (int i = 0; i < gap; ++i) text += spaces[rng() % spaces.size()];
      const Read r = plain_read(token);
      expected.push_back(r);
      if (r.status != Status::kOk) break;
    }
    if (expected.back().status == Status::kOk) expected.push_back({Status::kEnd, 0});
    for (const std::size_t buffer : {std::size_t{16}, std::size_t{40}, std::size_t{1} << 16}) {
      ASSERT_EQ(read_all(text, buffer), expected) << "buffer " << buffer << ": " << text;
    }
  }
}

// The message quotes the start of a bad token: printable, at most 24 bytes of
// it, and "..." when more of the token follows than is shown.
TEST(TokenReader, ExcerptIsPrintableAndShort) {
  const struct {
    std::string text;
    std::string start;  // what the excerpt must begin with
    bool cut;           // the token is longer than any excerpt
  } cases[] = {
      {"1.5 2", "1.5", false},
      {std::string("ab\x01") + std::string(100, 'c'), "ab\\x01ccc", true},
      {std::string(30, '\0'), "\\x00\\x00\\x00", true},
      {"\xEF\xBB\xBF"
       "5 3",
       "\\xEF\\xBB\\xBF5", false},
  };
  for (const auto& c : cases) {
    for (const std::size_t buffer : {std::size_t{16}, std::size_t{4096}}) {
      testing_support::TextInput input(c.text);
      TokenReader reader(input.fd(), buffer);
      std::int32_t v = 0;
      ASSERT_EQ(reader.next(v), Status::kNotInteger);
      const std::string shown = reader.excerpt();
      EXPECT_EQ(shown.rfind(c.start, 0), 0u) << shown;
      EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; })) << shown;
      if (c.cut) {
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
        EXPECT_LE(shown.size() - 3, 4 * 24u) << shown;  // 24 bytes at most, each shown in four characters or one
      } else {
        EXPECT_EQ(shown, c.start);
      }
    }
  }
}

// A token is rejected at its first byte that no integer holds: the reader
// never waits for the rest of it (input that never ends, like /dev/zero,
// gets its answer at once). The pipe stays open and would block a read.
TEST(TokenReader, RejectsWithoutReadingTheRest) {
  for (const std::string& text : {std::string(100, '\0'), std::string("12x") + std::string(60, '7'),
                                  std::string("-") + std::string(40, '5') + "?"}) {
    for (const std::size_t buffer : {std::size_t{16}, std::size_t{4096}}) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
      // A read past these bytes fails at once instead of blocking.
      ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
      TokenReader reader(fds[0], buffer);
      std::int32_t v = 0;
      EXPECT_EQ(reader.next(v), Status::kNotInteger) << text;
      close(fds[0]);
      close(fds[1]);
    }
  }
}

}  // namespace
