// convex_subset: reads n, k and n points from standard input and prints the
// first k of them in strictly convex position, or "No".
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "solve.h"

namespace {

int fail(const char* message) {
  std::fprintf(stderr, "convex_subset: %s\n", message);
  return 1;
}

}  // namespace

int main() {
  std::string text;
  try {
    solver::TokenReader reader(0);
    text = solver::format_answer(solver::solve(reader));
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::exception& error) {
    return fail(error.what());
  }

  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (written && std::fflush(stdout) != 0) written = false;
  if (written) return 0;
  const int error = errno;
  // A reader that has gone away wants no message, as with any filter.
  if (error == EPIPE) return 1;
  const std::string message = std::string("cannot write standard output: ") + std::strerror(error);
  return fail(message.c_str());
}
