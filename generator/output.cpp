#include "output.h"

#include <cerrno>
#include <charconv>

#include <unistd.h>

namespace generator {
namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int decimal_length(std::uint32_t v) {
  int n = 1;
  for (std::uint32_t limit = 10; n < 10 && v >= limit; limit *= 10) ++n;
  return n;
}

}  // namespace

WriteError::WriteError(int error_number)
    : std::runtime_error("write failed"), error(error_number) {}

Output::Output(int fd, std::size_t capacity)
    : fd_(fd), buffer_(new char[capacity]), capacity_(capacity) {}

char* Output::write_decimal(char* out, std::uint32_t value) {
  char* const end = out + decimal_length(value);
  char* p = end;
  while (value >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(p - 2, kPairs + 2 * value, 2);
  } else {
    p[-1] = static_cast<char>('0' + value);
  }
  return end;
}

void Output::put(std::int32_t value) {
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
