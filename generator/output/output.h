// Buffered writing of decimal integers to a file descriptor, in large chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include "output/decimal.h"
#include "output/decimal_counter.h"
#include "output/pipe_gift.h"

namespace generator {

// A write to the output failed; `error` is the errno value.
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(int error);
  int error;
};

class Output {
 public:
  // A vector kernel of decimal_kernels.h.
  using NineDigits = char* (*)(char*, const std::uint32_t*, std::size_t);

  // `vectors`: the vector formatting where the processor has it (tests turn
  // it off, to reach the plain loops). `gift`: how a pipe on fd is handed
  // whole pages (pipe_gift.h), in chunks of PipeGift::kBytes after the
  // first, so that a short output touches no huge page; nullopt, or any
  // other descriptor, takes write(2) of `capacity` bytes at a time.
  explicit Output(int fd, std::size_t capacity = std::size_t{1} << 20, bool vectors = true,
                  std::optional<PipeGift::Pages> gift = std::nullopt);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(char c) {
    reserve(1);
    buffer_[used_++] = c;
  }

  // A value and the character after it.
  void put(std::uint32_t value, char separator) {
    reserve(kLongest);
    char* const end = decimal::write(buffer_ + used_, value);
    *end = separator;
    used_ = static_cast<std::size_t>(end + 1 - buffer_);
  }

  void put(std::int32_t value);

  // Ascending values, each followed by a space. Values share all but their
  // last three digits with their neighbours most of the time, so those are
  // formatted once per thousand and the rest come from a table.
  void put_ascending(std::span<const std::uint32_t> values);

  // Turns the last character written into a line end.
  void end_line() { buffer_[used_ - 1] = '\n'; }

  // Hands everything buffered to the descriptor; throws WriteError.
  void flush();

 private:
  // The longest value with its separator, and what the formatter may write
  // beyond it.
  static constexpr std::size_t kLongest = 11;
  static constexpr std::size_t kSlack = 16;

  // Makes room for `bytes` more. The last byte written stays in the buffer,
  // so that end_line() can still reach it.
  void reserve(std::size_t bytes) {
    if (capacity_ - used_ < bytes + kSlack && used_ > 0) write_out(true);
  }

  // Hands the buffer on, all but its last byte when `keep_last`.
  void write_out(bool keep_last);

  // The loop for a run, chosen by how far apart its values lie.
  char* put_run(char* out, std::span<const std::uint32_t> values);

  // put_run's three loops, for values that share their thousands,
  // values a short step apart, and values far apart; each returns the end of
  // what it wrote.
  char* put_dense(char* out, std::span<const std::uint32_t> values);
  static char* put_stepped(char* out, std::span<const std::uint32_t> values);
  static char* put_sparse(char* out, std::span<const std::uint32_t> values);

  int fd_;
  std::optional<PipeGift> gift_;
  std::unique_ptr<char[]> owned_;  // the buffer, until the gift's region takes over
  char* buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  NineDigits nine_digits_;  // or nullptr
  // The digits of the value's thousands last formatted by put_ascending.
  std::uint32_t thousands_ = 0;
  std::uint64_t thousands_digits_ = 0;
  std::size_t thousands_length_ = 0;
};

// Asks for a large pipe buffer when fd is a pipe, so that the reader wakes up
// once a chunk rather than once per 64 KiB; where the system refuses, nothing
// changes.
void enlarge_pipe(int fd, std::size_t bytes);

}  // namespace generator
