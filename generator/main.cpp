// seqgen SEED N: prints N and N + 2 distinct pseudo-random integers from 0 to
// 1000000000, the same for the same arguments.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "driver/arguments.h"
#include "driver/generate.h"
#include "output/output.h"

namespace {

// Bytes handed to each write(2), and asked of a pipe on standard output.
constexpr std::size_t kChunk = std::size_t{1} << 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Usage: %s SEED N\n", argc > 0 ? argv[0] : "seqgen");
    std::fflush(stderr);
    return -1;
  }
  const std::uint32_t seed = generator::parse_seed(argv[1]);
  const std::optional<std::int32_t> n = generator::parse_count(argv[2]);
  if (!n) {
    std::fprintf(stderr, "seqgen: N \"%s\" is outside the range %lld to %lld\n", generator::excerpt(argv[2]).c_str(),
                 static_cast<long long>(generator::kMinCount), static_cast<long long>(generator::kMaxCount));
    return 1;
  }
  try {
    generator::enlarge_pipe(1, kChunk);
    generator::Output out(1, kChunk, true, generator::PipeGift::Pages::kHuge);
    generator::generate(seed, *n, out);
  } catch (const generator::WriteError& e) {
    // A reader that has gone away wants no message, as with any filter.
    if (e.error != EPIPE) std::fprintf(stderr, "seqgen: cannot write standard output: %s\n", std::strerror(e.error));
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "seqgen: out of memory\n");
    return 1;
  }
  return 0;
}
