// convex_subset: reads n, k and n points from standard input and prints the
// first k of them in strictly convex position, or "No". Options, messages,
// the progress view and exit statuses.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "driver/solve.h"
#include "input/printable.h"

namespace {

constexpr char kHelp[] =
    "Usage: convex_subset [--progress] [--indices] < INSTANCE\n"
    "Reads n, k and then n points \"x y\" (signed 32-bit integers separated by\n"
    "white space) from standard input and looks for k of the points in strictly\n"
    "convex position, trying subsets in lexicographic order of their indices.\n"
    "Prints \"Yes\" and the k corners counterclockwise from the lowest (the\n"
    "leftmost of the lowest), one \"x y\" per line, or \"No\".\n"
    "For k = 3, 4, 5, 6 the first 3, 5, 9 or 17 points are searched first; all n\n"
    "only when those hold no answer.\n"
    "\n"
    "Options:\n"
    "  --progress  report each stage, and where the search is about once a\n"
    "              second, on standard error\n"
    "  --indices   print each corner's input index (0-based) instead of \"x y\"\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "A search can take very long where k is close to the largest convex subset\n"
    "and no bound decides; `timeout 60 convex_subset < INSTANCE` stops it\n"
    "(status 124).\n"
    "Exit status: 0 for \"Yes\" and \"No\"; 1 for bad input (one line on standard\n"
    "error) or a failed write; 2 for a bad argument. A closed pipe on standard\n"
    "output ends it by SIGPIPE, as any filter, or with status 1 where SIGPIPE is\n"
    "ignored.\n";

struct Options {
  bool help = false;
  bool version = false;
  bool progress = false;
  bool indices = false;
};

// The options, or a one-line message for the first argument that is none.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--progress") {
      options.progress = true;
    } else if (arg == "--indices") {
      options.indices = true;
    } else {
      const std::string quoted = "\"" + solver::printable(arg.substr(0, 64)) + (arg.size() > 64 ? "...\"" : "\"");
      const bool option = arg.size() > 1 && arg[0] == '-';
      error = (option ? "unknown option " + quoted : "unexpected argument " + quoted) +
              ": the instance is read from standard input (convex_subset < " +
              (option ? std::string("INSTANCE") : solver::printable(arg.substr(0, 64))) + "); see convex_subset --help";
      return std::nullopt;
    }
  }
  return options;
}

// The progress view on standard error: a line for each stage, and where the
// search is about once a second, on one line rewritten in place on a
// terminal and one line a report elsewhere.
class StderrProgress : public solver::Progress {
 public:
  StderrProgress() : terminal_(isatty(STDERR_FILENO) == 1) {}

  void stage(const std::string& text) override {
    close_line();
    std::fprintf(stderr, "convex_subset: %7.2f s: %s\n", seconds(), text.c_str());
    last_ = Clock::now();
  }

  void searching(std::int64_t depth, std::int64_t deepest, std::int32_t k, std::uint64_t tried) override {
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::seconds(1)) return;
    last_ = now;
    std::fprintf(stderr,
                 "%sconvex_subset: %7.2f s: searching at depth %lld of %d (deepest %lld), %.3g candidates tried%s",
                 terminal_ ? "\r" : "", seconds(), static_cast<long long>(depth), k, static_cast<long long>(deepest),
                 static_cast<double>(tried), terminal_ ? "\x1b[K" : "\n");
    open_ = terminal_;
  }

  void finish(bool found) { stage(found ? "answer: Yes" : "answer: No"); }

 private:
  using Clock = std::chrono::steady_clock;

  double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  void close_line() {
    if (open_) std::fputc('\n', stderr);
    open_ = false;
  }

  Clock::time_point start_ = Clock::now();
  Clock::time_point last_ = start_;
  bool terminal_;
  bool open_ = false;  // a search line waits to be rewritten
};

int fail(const std::string& message) {
  std::fprintf(stderr, "convex_subset: %s\n", message.c_str());
  return 1;
}

// Writes the whole text to standard output; false (errno set) if it fails.
bool write_all(const std::string& text) {
  errno = 0;
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "convex_subset: %s\n", error.c_str());
    return 2;
  }
  std::string text;
  if (options->help) {
    text = kHelp;
  } else if (options->version) {
    text = "convex_subset " CONVEX_VERSION "\n";
  } else {
    std::optional<StderrProgress> progress;
    if (options->progress) progress.emplace();
    try {
      solver::TokenReader reader(0);
      const std::optional<solver::Answer> answer = solver::solve(reader, progress ? &*progress : nullptr);
      if (progress) progress->finish(answer.has_value());
      text = solver::format_answer(answer, options->indices);
    } catch (const std::bad_alloc&) {
      return fail("out of memory");
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }

  if (write_all(text)) return 0;
  const int write_error = errno;
  // A reader that has gone away wants no message, as with any filter.
  if (write_error == EPIPE) return 1;
  return fail(std::string("cannot write standard output: ") + std::strerror(write_error));
}
