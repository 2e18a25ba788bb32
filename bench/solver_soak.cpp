// Soak run: many random instances of every family through the whole solve,
// each compared with the plain enumerator. Prints instances and disagreements
// per family; exits 1 on any disagreement.
//   solver_soak [INSTANCES_PER_FAMILY [SEED [MOST_POINTS [MOST_K]]]]
// n is drawn from 0 to MOST_POINTS (12) and k from 0 to MOST_K (9). Up to
// 12 points the plain scan settles nearly every instance; from some 16 on,
// a "No" can outlast it, and the bounds and the table decide as on large
// inputs (20 points and k up to 12: a few hundred instances a second).
#include <cstdio>
#include <cstdlib>
#include <random>

#include "driver/solve.h"
#include "support/brute_force.h"
#include "support/instances.h"
#include "support/text_input.h"

int main(int argc, char** argv) {
  const long per_family = argc > 1 ? std::atol(argv[1]) : 100000;
  std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  const int most_points = argc > 3 ? std::atoi(argv[3]) : 12;
  const int most_k = argc > 4 ? std::atoi(argv[4]) : 9;
  if (per_family < 0 || most_points < 0 || most_k < 0) {
    std::fprintf(stderr, "solver_soak: counts must not be negative\n");
    return 2;
  }
  long total = 0, disagreements = 0;
  for (const testing_support::Family family : testing_support::kFamilies) {
    long wrong = 0, yes = 0;
    for (long i = 0; i < per_family; ++i) {
      const int k = std::uniform_int_distribution<int>(0, most_k)(rng);
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, most_points)(rng));
      const auto points = testing_support::make_points(family, n, rng);
      testing_support::TextInput input(testing_support::instance_text(points, k));
      solver::TokenReader reader(input.fd());
      const std::optional<solver::Answer> answer = solver::solve(reader);
      const auto got = answer ? std::optional(answer->corners) : std::nullopt;
      const auto want = brute::expected_answer(points, k);
      yes += want ? 1 : 0;
      if (got != want) {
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
