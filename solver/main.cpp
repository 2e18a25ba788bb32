// convex_subset: reads n, k and n points from standard input and prints the
// first k of them in strictly convex position, or "No".
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "driver/solve.h"

namespace {

constexpr char kHelp[] =
    "Usage: convex_subset < INSTANCE\n"
    "Reads n, k and then n points \"x y\" (signed 32-bit integers separated by\n"
    "white space) from standard input and looks for k of the points in strictly\n"
    "convex position, trying subsets in lexicographic order of their indices.\n"
    "Prints \"Yes\" and the k corners counterclockwise from the lowest (the\n"
    "leftmost of the lowest), one \"x y\" per line, or \"No\".\n"
    "For k = 3, 4, 5, 6 the first 3, 5, 9 or 17 points are searched first; all n\n"
    "only when those hold no answer.\n"
    "\n"
    "Options: --help (this text), --version. Other arguments are ignored.\n"
    "Exit status: 0 for \"Yes\" and \"No\"; 1 for bad input (one line on standard\n"
    "error) or a failed write. A closed pipe on standard output ends it by\n"
    "SIGPIPE, as any filter, or with status 1 where SIGPIPE is ignored.\n";

int fail(const char* message) {
  std::fprintf(stderr, "convex_subset: %s\n", message);
  return 1;
}

// Writes the whole text to standard output; false (errno set) if it fails.
bool write_all(const std::string& text) {
  errno = 0;
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// The text that --help or --version asks for, if one of them is given.
std::optional<std::string> option_text(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return std::string(kHelp);
    if (std::strcmp(argv[i], "--version") == 0) return std::string("convex_subset " CONVEX_VERSION "\n");
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  if (std::optional<std::string> option = option_text(argc, argv)) {
    text = std::move(*option);
  } else {
    try {
      solver::TokenReader reader(0);
      text = solver::format_answer(solver::solve(reader));
    } catch (const std::bad_alloc&) {
      return fail("out of memory");
    } catch (const std::exception& error) {
      return fail(error.what());
    }
  }

  if (write_all(text)) return 0;
  const int error = errno;
  // A reader that has gone away wants no message, as with any filter.
  if (error == EPIPE) return 1;
  const std::string message = std::string("cannot write standard output: ") + std::strerror(error);
  return fail(message.c_str());
}
