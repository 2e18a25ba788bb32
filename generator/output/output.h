// Buffered writing of decimal integers to a file descriptor, in large chunks:
// by write(2), or into a pipe by handing it whole pages (pipe_gift.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "kernels/decimal.h"
#include "kernels/kernel_table.h"
#include "output/pipe_gift.h"
#include "output/write_error.h"

namespace generator {

class Output {
 public:
  // `digits`: the kernel that formats ascending runs (tests choose each
  // form). `gift`: how a pipe on fd is handed whole pages (pipe_gift.h), in
  // chunks of PipeGift::kBytes after the first, so that a short output
  // touches no huge page; nullopt, or any other descriptor, takes write(2)
  // of `capacity` bytes at a time.
  Output(int fd, std::size_t capacity, DigitsKernel digits, std::optional<PipeGift::Pages> gift = std::nullopt);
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

  // Ascending values, each followed by a space.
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

  int fd_;
  std::optional<PipeGift> gift_;
  std::unique_ptr<char[]> owned_;  // the buffer, until the gift's region takes over
  char* buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  DigitsKernel digits_;
};

// Asks for a large pipe buffer when fd is a pipe, so that the reader wakes up
// once a chunk rather than once per 64 KiB; where the system refuses, nothing
// changes.
void enlarge_pipe(int fd, std::size_t bytes);

}  // namespace generator
