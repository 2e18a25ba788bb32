// Reads whitespace-separated decimal integers from a file descriptor through a
// chunked buffer, with std::from_chars on each token.
//
// A token is a maximal run of bytes other than space, \t, \n, \v, \f and \r.
// It is an integer when it is an optional + or - followed by decimal digits
// only. A token is rejected at its first byte that no integer holds, without
// reading the rest of it; a long one of digits only is classified in bounded
// memory while it streams past.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace solver {

class TokenReader {
 public:
  enum class Status { kOk, kEnd, kNotInteger, kOutOfRange };

  explicit TokenReader(int fd, std::size_t buffer_size = std::size_t{1} << 16);

  // Reads the next token into `value`. kEnd means the input held no further
  // token. Throws std::runtime_error if reading the stream fails.
  Status next(std::int32_t& value);

  // Input bytes known to remain: those buffered and, when the input is a
  // regular file, the rest of the file. A lower bound for pipes and terminals.
  std::uint64_t bytes_known_to_remain() const;

  // The start of the latest token, for messages: its first bytes, printable
  // ASCII as they are and the rest as \xHH (printable.h).
  std::string excerpt() const;

 private:
  bool fill();  // moves unread bytes to the front and reads more; false at end
  bool skip_space();
  // Reads more of the token at begin_; false if it fills the whole buffer.
  bool extend();
  Status parse_long_token(std::int32_t& value);
  Status reject_token();

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  char* begin_;  // unread bytes are [begin_, end_)
  char* end_;
  bool at_eof_ = false;
  // The latest token, for excerpt(): in the buffer, or in long_start_.
  const char* token_ = nullptr;
  std::size_t token_size_ = 0;
  bool token_more_ = false;
  std::string long_start_;
};

}  // namespace solver
