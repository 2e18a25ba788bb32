// Runs the solver's reader on a string, through a temporary file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "input/token_reader.h"

namespace testing_support {

struct TextInput {
  explicit TextInput(const std::string& text) : file(std::tmpfile(), &std::fclose) {
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::fflush(file.get());
    std::rewind(file.get());
  }
  int fd() const { return fileno(file.get()); }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
};

}  // namespace testing_support
