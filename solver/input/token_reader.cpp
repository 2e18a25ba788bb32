// The token reader: its buffer, the sixteen-byte fast path, and the slow
// paths for tokens that span the buffer or are refused.
#include "input/token_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "input/printable.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solver {
namespace {

constexpr std::size_t kExcerptLength = 24;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* find_space(const char* p, const char* end) { return std::find_if(p, end, is_space); }

#if defined(__SSE2__)
constexpr bool kWindowParse = true;

// Eight bytes at p as one little-endian word, each byte minus '0'.
std::uint64_t load_digits(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w ^ 0x3030303030303030ull;
}

// The value of the first `count` (1..8) digits of x, most significant first
// (the SWAR reduction of fast_float: pairs, then quads, then the eight).
std::uint64_t digits_value(std::uint64_t x, int count) {
  x <<= 8 * (8 - count);  // leading zero digits in place of the other bytes
  x = x * 10 + (x >> 8);
  x = (((x & 0x000000FF000000FFull) * 0x000F424000000064ull) +
       (((x >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >>
      32;
  return x & 0xFFFFFFFFull;
}

// A token of a sign and one to ten digits and a white-space byte after it,
// inside the 16 bytes at p (the 17 bytes at p must be readable). One load
// classifies the window, so the next token's start depends on a few
// instructions only; the value is computed beside that chain. Returns the end
// of the digits and sets `next` to the first byte after the white space in
// the window, or returns nullptr for any other token (from_chars then
// decides).
const char* parse_window(const char* p, std::int64_t& value, const char*& next) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i digit_offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const auto digits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(digit_offset, nine), nine)));
  // \t \n \v \f \r are 9..13; and the space.
  const __m128i control_offset = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
  const __m128i four = _mm_set1_epi8(4);
  const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi8(_mm_max_epu8(control_offset, four), four), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))));
  // Signs are as likely as not: no branches on them.
  const auto negative = static_cast<std::uint64_t>(*p == '-');
  const int sign = static_cast<int>(negative | static_cast<std::uint64_t>(*p == '+'));
  const int count = std::countr_zero(~(digits >> sign));
  if (count == 0 || count > 10) return nullptr;
  const int after = sign + count;
  // Bit 0: the first byte after the digits. The bits above the window are
  // set, so `next` stops at the window's end at the latest; next() skips any
  // white space left there.
  const unsigned rest = ~spaces >> after;
  if ((rest & 1u) != 0) return nullptr;  // not followed by white space
  next = p + after + std::countr_zero(rest);
  const char* const first = p + sign;
  std::uint64_t magnitude;
  if (count <= 8) {
    magnitude = digits_value(load_digits(first), count);
  } else {
    magnitude =
        digits_value(load_digits(first), 8) * (count == 9 ? 10 : 100) + digits_value(load_digits(first + 8), count - 8);
  }
  value = static_cast<std::int64_t>((magnitude ^ (0 - negative)) + negative);
  return p + after;
}
#else
constexpr bool kWindowParse = false;
const char* parse_window(const char*, std::int64_t&, const char*&) { return nullptr; }
#endif

}  // namespace

TokenReader::TokenReader(int fd, std::size_t buffer_size)
    : fd_(fd),
      buffer_(new char[std::max<std::size_t>(buffer_size, 16)]),
      capacity_(std::max<std::size_t>(buffer_size, 16)),
      begin_(buffer_.get()),
      end_(buffer_.get()) {}

bool TokenReader::fill() {
  if (at_eof_) return false;
  const std::size_t kept = static_cast<std::size_t>(end_ - begin_);
  if (begin_ != buffer_.get()) std::memmove(buffer_.get(), begin_, kept);
  begin_ = buffer_.get();
  end_ = begin_ + kept;
  // read() rather than fread(): it returns what has arrived, so an answer never
  // waits for input that is not needed.
  for (;;) {
    const ssize_t got = ::read(fd_, end_, capacity_ - kept);
    if (got > 0) {
      end_ += got;
      return true;
    }
    if (got == 0) {
      at_eof_ = true;
      return false;
    }
    if (errno != EINTR) throw std::runtime_error(std::string("cannot read standard input: ") + std::strerror(errno));
  }
}

bool TokenReader::skip_space() {
  for (;;) {
    while (begin_ != end_ && is_space(*begin_)) ++begin_;
    if (begin_ != end_) return true;
    if (!fill()) return false;
  }
}

std::uint64_t TokenReader::bytes_known_to_remain() const {
  std::uint64_t known = static_cast<std::uint64_t>(end_ - begin_);
  struct stat info;
  if (!at_eof_ && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at >= 0 && info.st_size > at) known += static_cast<std::uint64_t>(info.st_size - at);
  }
  return known;
}

std::string TokenReader::excerpt() const {
  std::string out = printable({token_, std::min(token_size_, kExcerptLength)});
  if (token_more_ || token_size_ > kExcerptLength) out += "...";
  return out;
}

bool TokenReader::extend() {
  if (begin_ == buffer_.get() && end_ == begin_ + capacity_) return false;
  fill();
  return true;
}

TokenReader::Status TokenReader::next(std::int32_t& value) {
  token_size_ = 0;
  token_more_ = false;
  if (!skip_space()) return Status::kEnd;
  if (kWindowParse && end_ - begin_ >= 17) {
    std::int64_t wide = 0;
    const char* next = nullptr;
    if (const char* const stop = parse_window(begin_, wide, next)) {
      token_ = begin_;
      token_size_ = static_cast<std::size_t>(stop - begin_);
      begin_ = const_cast<char*>(next);
      if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return Status::kOutOfRange;
      }
      value = static_cast<std::int32_t>(wide);
      return Status::kOk;
    }
  }
  for (;;) {
    const char* const digits = begin_ + (*begin_ == '+' || *begin_ == '-' ? 1 : 0);
    if (digits == end_ && !at_eof_) {
      // A sign at the end of the buffered bytes: its digits may follow.
      if (!extend()) return parse_long_token(value);
      continue;
    }
    if (digits == end_ || !is_digit(*digits)) return reject_token();
    // from_chars takes a minus sign itself but not a plus sign.
    const char* const from = *begin_ == '-' ? begin_ : digits;
    const auto [stop, error] = std::from_chars(from, static_cast<const char*>(end_), value);
    if (stop == end_ && !at_eof_) {
      // The digits may go on past the buffered bytes.
      if (!extend()) return parse_long_token(value);
      continue;
    }
    if (stop != end_ && !is_space(*stop)) return reject_token();
    token_ = begin_;
    token_size_ = static_cast<std::size_t>(stop - begin_);
    begin_ = const_cast<char*>(stop);
    return error == std::errc{} ? Status::kOk : Status::kOutOfRange;
  }
}

// The token at begin_ holds a byte that no integer holds: it is rejected
// there, reading only as much more as the message quotes, so that input such
// as an endless run of zero bytes is refused at once rather than read forever.
TokenReader::Status TokenReader::reject_token() {
  const auto buffered = [this] { return static_cast<std::size_t>(end_ - begin_); };
  while (buffered() <= kExcerptLength && find_space(begin_, end_) == end_ && !at_eof_ && extend()) {
  }
  const char* const stop = find_space(begin_, begin_ + std::min(buffered(), kExcerptLength + 1));
  token_ = begin_;
  token_size_ = static_cast<std::size_t>(stop - begin_);
  token_more_ = stop == end_ && !at_eof_;
  begin_ = const_cast<char*>(stop);
  return Status::kNotInteger;
}

// A token longer than the buffer, a sign and digits so far: only leading
// zeros and a few significant digits can make it an integer in range.
TokenReader::Status TokenReader::parse_long_token(std::int32_t& value) {
  // Only the start of the token stays in view: keep it for excerpt().
  long_start_.assign(begin_, std::min(static_cast<std::size_t>(end_ - begin_), kExcerptLength));
  token_ = long_start_.data();
  token_size_ = long_start_.size();
  token_more_ = true;
  bool negative = false;
  int significant = 0;
  std::int64_t magnitude = 0;
  bool first = true;
  for (;;) {
    while (begin_ != end_ && !is_space(*begin_)) {
      const char c = *begin_++;
      if (first && (c == '+' || c == '-')) {
        negative = c == '-';
      } else if (!is_digit(c)) {
        return Status::kNotInteger;  // no need to read the rest of it
      } else if (significant > 0 || c != '0') {
        if (++significant <= 11) magnitude = magnitude * 10 + (c - '0');
      }
      first = false;
    }
    if (begin_ != end_ || !fill()) break;
  }
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (significant > 10 || signed_value < std::numeric_limits<std::int32_t>::min() ||
      signed_value > std::numeric_limits<std::int32_t>::max()) {
    return Status::kOutOfRange;
  }
  value = static_cast<std::int32_t>(signed_value);
  return Status::kOk;
}

}  // namespace solver
