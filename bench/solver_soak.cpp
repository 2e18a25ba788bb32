// Soak run: many random instances of every family through the whole solve,
// each compared with the plain enumerator. Prints instances and disagreements
// per family; exits 1 on any disagreement.
//   solver_soak [INSTANCES_PER_FAMILY [SEED]]
#include <cstdio>
#include <cstdlib>
#include <random>

#include "driver/solve.h"
#include "support/brute_force.h"
#include "support/instances.h"
#include "support/text_input.h"

// Draws every instance from one generator that runs on through the families, so the same count and
// seed repeat the whole run. Each instance is turned into text and read back through the token
// reader, which puts the parsing under test along with the search. The counts default to 100000
// instances per family and seed 1.
int main(int argc, char** argv) {
  const long per_family = argc > 1 ? std::atol(argv[1]) : 100000;
  std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  long total = 0, disagreements = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    long wrong = 0, yes = 0;
    for (long i = 0; i < per_family; ++i) {
      // The ranges overlap so that k > n, k = 0 and n = 0 all turn up.
      const int k = std::uniform_int_distribution<int>(0, 9)(rng);
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 12)(rng));
      const auto points = testing_support::make_points(family, n, rng);
      testing_support::TextInput input(testing_support::instance_text(points, k));
      solver::TokenReader reader(input.fd());
      const std::optional<solver::Answer> answer = solver::solve(reader);
      const auto got = answer ? std::optional(answer->corners) : std::nullopt;
      const auto want = brute::expected_answer(points, k);
      yes += want ? 1 : 0;
      // Two empty optionals agree; otherwise both must hold the same corners in the same order.
      if (got != want) {
        // Only the first disagreement of a family is printed, as input text that can be replayed.
        if (wrong++ == 0) std::fprintf(stderr, "disagreement:\n%s", testing_support::instance_text(points, k).c_str());
      }
    }
    std::printf("%-26s %8ld instances %8ld Yes %4ld disagreements\n", testing_support::name(family), per_family, yes,
                wrong);
    total += per_family;
    disagreements += wrong;
  }
  std::printf("%-26s %8ld instances %17s %4ld disagreements\n", "all", total, "", disagreements);
  return disagreements == 0 ? 0 : 1;
}
