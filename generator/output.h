// Buffered writing of decimal integers to a file descriptor.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace generator {

// A write to the output failed; `error` is the errno value.
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(int error);
  int error;
};

class Output {
 public:
  explicit Output(int fd, std::size_t capacity = std::size_t{1} << 20);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(char c) {
    if (used_ == capacity_) flush();
    buffer_[used_++] = c;
  }

  // Values below 10^10, with two digits to a table look-up.
  void put(std::uint32_t value) {
    if (capacity_ - used_ < 10) flush();
    used_ = static_cast<std::size_t>(write_decimal(buffer_.get() + used_, value) - buffer_.get());
  }

  void put(std::int32_t value);

  // Hands everything buffered to the descriptor; throws WriteError.
  void flush();

  static char* write_decimal(char* out, std::uint32_t value);

 private:
  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

}  // namespace generator
