// A failed write to the output, with the system's error number.
#pragma once

#include <stdexcept>

namespace generator {

class WriteError : public std::runtime_error {
 public:
  explicit WriteError(int error_number) : std::runtime_error("write failed"), error(error_number) {}
  int error;
};

}  // namespace generator
