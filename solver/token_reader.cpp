/*
 * Splits a file descriptor's bytes into whitespace-separated tokens and reads each as a 32-bit
 * signed integer, through one fixed buffer whose unread bytes are [begin_, end_). next() skips
 * space, then parses the token in place, and refills and parses again while the token touches the
 * end of the buffered bytes. A token that fills the whole buffer goes to a digit-by-digit parser
 * that discards bytes as it reads. Both paths leave the token's start for excerpt(), which must be
 * called before the following next(), since a refill moves or overwrites the buffer.
 */
#include "token_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <unistd.h>
#include <cerrno>

namespace solver {
namespace {

constexpr std::size_t kExcerptLength = 24;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* find_space(const char* p, const char* end) {
  return std::find_if(p, end, is_space);
}

}  // namespace

TokenReader::TokenReader(int fd, std::size_t buffer_size)
    : fd_(fd),
      buffer_(new char[std::max<std::size_t>(buffer_size, 16)]),
      capacity_(std::max<std::size_t>(buffer_size, 16)),
      begin_(buffer_.get()),
      end_(buffer_.get()) {}

// Moves the unread bytes to the front and reads once behind them, so pointers into the buffer are
// stale afterwards. The buffer must have room: with none, read() would be asked for 0 bytes, and
// its 0 would pass for end of input.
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

std::string TokenReader::excerpt() const {
  std::string out;
  const char* const end = token_ + std::min(token_size_, kExcerptLength);
  for (const char* p = token_; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
  }
  if (token_more_ || token_size_ > kExcerptLength) out += "...";
  return out;
}

// False when the token already fills the buffer. At end of input it still returns true: at_eof_ is
// then set, and next() accepts the token as it stands.
bool TokenReader::extend() {
  if (begin_ == buffer_.get() && end_ == begin_ + capacity_) return false;
  fill();
  return true;
}

TokenReader::Status TokenReader::next(std::int32_t& value) {
  token_size_ = 0;
  token_more_ = false;
  if (!skip_space()) return Status::kEnd;
  for (;;) {
    const char* const digits = begin_ + (*begin_ == '+' || *begin_ == '-' ? 1 : 0);
    const char* token_end = nullptr;
    Status status = Status::kNotInteger;
    if (digits != end_ && is_digit(*digits)) {
      // from_chars takes a minus sign itself but not a plus sign.
      const char* const from = *begin_ == '-' ? begin_ : digits;
      const auto [stop, error] = std::from_chars(from, static_cast<const char*>(end_), value);
      // In "12x" from_chars stops at the x, so the token is no integer although `value` now holds
      // 12; `value` counts only with kOk.
      if (stop == end_ || is_space(*stop)) {
        token_end = stop;
        status = error == std::errc{} ? Status::kOk : Status::kOutOfRange;
      } else {
        token_end = find_space(stop, end_);
      }
    } else {
      token_end = find_space(digits, end_);
    }
    // Without this, "123" split after "12" would be read as 12.
    if (token_end == end_ && !at_eof_) {
      // The token may go on past the buffered bytes.
      if (!extend()) return parse_long_token(value);
      continue;
    }
    token_ = begin_;
    token_size_ = static_cast<std::size_t>(token_end - begin_);
    begin_ = const_cast<char*>(token_end);
    return status;
  }
}

// A token longer than the buffer: only a sign, leading zeros and a few
// significant digits can make it an integer in range.
TokenReader::Status TokenReader::parse_long_token(std::int32_t& value) {
  // Only the start of the token stays in view: keep it for excerpt().
  long_start_.assign(begin_, std::min(static_cast<std::size_t>(end_ - begin_), kExcerptLength));
  token_ = long_start_.data();
  token_size_ = long_start_.size();
  token_more_ = true;
  bool negative = false;
  bool integer = true;
  bool any_digit = false;
  int significant = 0;
  std::int64_t magnitude = 0;
  bool first = true;
  for (;;) {
    while (begin_ != end_ && !is_space(*begin_)) {
      const char c = *begin_++;
      if (first && (c == '+' || c == '-')) {
        negative = c == '-';
      } else if (!is_digit(c)) {
        integer = false;
      } else {
        any_digit = true;
        // Leading zeros are not counted, so forty zeros and then 42 give two significant digits.
        if (significant > 0 || c != '0') {
          // Eleven digits fit easily in 64 bits; later ones are only counted, and the count alone
          // then puts the value out of range.
          if (++significant <= 11) magnitude = magnitude * 10 + (c - '0');
        }
      }
      first = false;
    }
    if (begin_ != end_ || !fill()) break;
  }
  if (!integer || !any_digit) return Status::kNotInteger;
  // Negated in 64 bits, because 2147483648, the magnitude of the smallest value, does not fit in
  // 32.
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (significant > 10 || signed_value < std::numeric_limits<std::int32_t>::min() ||
      signed_value > std::numeric_limits<std::int32_t>::max()) {
    return Status::kOutOfRange;
  }
  value = static_cast<std::int32_t>(signed_value);
  return Status::kOk;
}

}  // namespace solver
