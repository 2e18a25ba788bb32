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

// Parses [begin, end), a whole token.
TokenReader::Status parse_token(const char* begin, const char* end, std::int32_t& value) {
  const char* digits = begin;
  if (*digits == '+' || *digits == '-') ++digits;
  if (digits == end || !is_digit(*digits)) return TokenReader::Status::kNotInteger;
  // from_chars takes the minus sign itself but not the plus sign.
  const char* from = *begin == '-' ? begin : digits;
  const auto [ptr, ec] = std::from_chars(from, end, value);
  if (ptr != end) return TokenReader::Status::kNotInteger;
  if (ec == std::errc::result_out_of_range) return TokenReader::Status::kOutOfRange;
  return TokenReader::Status::kOk;
}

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

void TokenReader::remember(const char* begin, const char* end, bool more) {
  excerpt_.clear();
  for (const char* p = begin; p != end && excerpt_.size() < kExcerptLength; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    excerpt_.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
  }
  if (more || end - begin > static_cast<std::ptrdiff_t>(kExcerptLength)) excerpt_ += "...";
}

TokenReader::Status TokenReader::next(std::int32_t& value) {
  if (!skip_space()) {
    excerpt_.clear();
    return Status::kEnd;
  }
  for (;;) {
    const char* stop = find_space(begin_, end_);
    if (stop != end_ || at_eof_) {
      remember(begin_, stop, false);
      const Status status = parse_token(begin_, stop, value);
      begin_ = const_cast<char*>(stop);
      return status;
    }
    // The token may go on past the buffered bytes.
    const bool whole_buffer = begin_ == buffer_.get() && end_ == begin_ + capacity_;
    if (whole_buffer) return parse_long_token(value);
    fill();
  }
}

// A token longer than the buffer: only a sign, leading zeros and a few
// significant digits can make it an integer in range.
TokenReader::Status TokenReader::parse_long_token(std::int32_t& value) {
  remember(begin_, end_, true);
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
        if (significant > 0 || c != '0') {
          if (++significant <= 11) magnitude = magnitude * 10 + (c - '0');
        }
      }
      first = false;
    }
    if (begin_ != end_ || !fill()) break;
  }
  if (!integer || !any_digit) return Status::kNotInteger;
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (significant > 10 || signed_value < std::numeric_limits<std::int32_t>::min() ||
      signed_value > std::numeric_limits<std::int32_t>::max()) {
    return Status::kOutOfRange;
  }
  value = static_cast<std::int32_t>(signed_value);
  return Status::kOk;
}

}  // namespace solver
