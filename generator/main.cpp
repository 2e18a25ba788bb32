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
#include "kernels/kernel_table.h"
#include "output/output.h"
#include "policy.h"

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
    const generator::Policy policy;
    generator::enlarge_pipe(1, policy.output_chunk);
    generator::Output out(1, policy.output_chunk, generator::kernels().digits, generator::PipeGift::Pages::kHuge);
    generator::generate(seed, *n, out, generator::kernels(), policy);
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
