/*
 * Collects output in a buffer of fixed capacity and passes it to write(2) once room runs short.
 * What remains goes out only through an explicit flush(), as no destructor does it.
 */
#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace generator {
WriteError::WriteError(int error_number) : std::runtime_error("write failed"), error(error_number) {}

Output::Output(int fd, std::size_t capacity) : fd_(fd), buffer_(new char[capacity]), capacity_(capacity) {}

void Output::put(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so with 12 bytes free to_chars cannot run
  // out of room.
  if (capacity_ - used_ < 12) flush();
  char* const start = buffer_.get() + used_;
  used_ += static_cast<std::size_t>(std::to_chars(start, start + 12, value).ptr - start);
}

void Output::flush() {
  const char* p = buffer_.get();
  std::size_t left = used_;
  while (left > 0) {
    const ssize_t done = ::write(fd_, p, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      throw WriteError(errno);
    }
    p += done;
    left -= static_cast<std::size_t>(done);
  }
  used_ = 0;
}

}  // namespace generator
