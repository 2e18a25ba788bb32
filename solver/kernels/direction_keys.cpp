// The edge_keys kernel (kernel_table.h) in its three forms: one loop, built
// for the default instruction set, AVX2 and AVX-512 by function attributes,
// so that nothing built for the wider sets is shared with the rest of the
// program.
#include "kernels/direction_key.h"
#include "kernels/kernel_forms.h"

namespace solver {
namespace {

[[gnu::always_inline]] inline void edge_keys(Point from, const Point* to, std::size_t count, std::uint32_t* keys) {
  const double px = from.x, py = from.y;
  for (std::size_t j = 0; j < count; ++j) keys[j] = key_of_difference(to[j].x - px, to[j].y - py);
}

}  // namespace

void edge_keys_plain(Point from, const Point* to, std::size_t count, std::uint32_t* keys) {
  edge_keys(from, to, count, keys);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void edge_keys_avx2(Point from, const Point* to, std::size_t count, std::uint32_t* keys) {
  edge_keys(from, to, count, keys);
}

[[gnu::target("avx512f")]] void edge_keys_avx512(Point from, const Point* to, std::size_t count, std::uint32_t* keys) {
  edge_keys(from, to, count, keys);
}
#endif

}  // namespace solver
