// The sweep_through kernel (kernel_table.h) in its three forms: for sixteen
// roots a pass, the longest walks from each root forward, then back to it
// in reverse order, and at each point the best walk that comes in before an
// edge's direction and leaves by it. Built for the default instruction set,
// AVX2 and AVX-512 by function attributes, so that nothing built for the
// wider sets is shared with the rest of the program.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernels/kernel_forms.h"
#include "kernels/lanes.h"
#include "kernels/sweep_edge.h"

namespace solver {
namespace {

// Whether any lane of a differs from b's: the lanes' differences folded in
// halves down to two words.
[[gnu::always_inline]] inline bool differs(Lanes a, Lanes b) {
  __extension__ using Half = std::int32_t __attribute__((vector_size(sizeof(Lanes) / 2)));
  __extension__ using Quarter = std::int32_t __attribute__((vector_size(sizeof(Lanes) / 4)));
  const Lanes d = a ^ b;
  Half low, high;
  std::memcpy(&low, &d, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&d) + sizeof low, sizeof high);
  const Half h = low | high;
  Quarter q0, q1;
  std::memcpy(&q0, &h, sizeof q0);
  std::memcpy(&q1, reinterpret_cast<const char*>(&h) + sizeof q0, sizeof q1);
  const Quarter q = q0 | q1;
  std::uint64_t words[sizeof q / sizeof(std::uint64_t)];
  std::memcpy(words, &q, sizeof words);
  std::uint64_t any = 0;
  for (const std::uint64_t w : words) any |= w;
  return any != 0;
}

// A point's walk length went up: at `group` (the direction group whose
// edges raised it, or -1 for a root's start), to the lanes in values[16 *
// index], after the event `previous` of the same point.
struct Event {
  std::int32_t group;
  std::int32_t previous;
};

[[gnu::always_inline]] inline bool sweep_through(std::vector<std::uint32_t>& edge_list, std::int32_t points,
                                                 std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                                 std::size_t most_events) {
  constexpr auto kStride = static_cast<std::size_t>(kLanes);
  const auto count = static_cast<std::size_t>(points);
  const std::size_t entries = kStride * count;
  LaneArray forward_list(entries), backward_list(entries), best_list(entries);
  std::int32_t* const forward = forward_list.data();
  std::int32_t* const backward = backward_list.data();
  std::int32_t* const best = best_list.data();
  std::vector<Event> events;
  std::vector<std::int32_t> event_values;  // kStride an event
  std::vector<std::int32_t> last(count), cursor(count), cursor_group(count);
  // Below every group, the roots' starts (-1) included.
  constexpr std::int32_t kNoGroup = -2;
  const Lanes unreached = Lanes{} + kUnreached;
  // Logs the point's lanes as they now stand in `forward`. (The lambdas are
  // always inlined and take no vector by value: a lambda's own body is not
  // built for the form's instruction set.)
  const auto log = [&](std::uint32_t point, std::int32_t group) __attribute__((always_inline)) {
    events.push_back({group, last[point]});
    last[point] = static_cast<std::int32_t>(events.size() - 1);
    event_values.resize(event_values.size() + kStride);
    std::copy_n(forward + kStride * point, kStride, event_values.end() - static_cast<std::ptrdiff_t>(kStride));
  };
  // Forward: raise to the lanes at `value` and, where a lane went up, log it.
  const auto raise_logged = [&](std::uint32_t to, const std::int32_t* value, std::int32_t group)
      __attribute__((always_inline)) {
    std::int32_t* const at = forward + kStride * to;
    const Lanes old = load(at), raised = larger_lanes(old, load(value));
    if (differs(old, raised)) {
      store(at, raised);
      log(to, group);
    }
  };
  std::size_t live = edge_list.size();
  for (std::size_t batch = 0; batch < roots.size(); batch += kStride) {
    const std::size_t lanes = std::min(kStride, roots.size() - batch);
    std::fill(forward, forward + entries, kUnreached);
    events.clear();
    event_values.clear();
    std::fill(last.begin(), last.end(), -1);
    for (std::size_t l = 0; l < lanes; ++l) forward[kStride * static_cast<std::size_t>(roots[batch + l]) + l] = 0;
    for (std::size_t l = 0; l < lanes; ++l) log(static_cast<std::uint32_t>(roots[batch + l]), -1);

    // Forward, as the lane sweep, each raise that changes a lane logged with
    // its group.
    std::int32_t group = -1;
    alignas(64) std::int32_t step[kStride];
    EdgePass pass{edge_list.data(), static_cast<std::uint32_t>(roots[batch])};
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e, from, to;
      if (!pass.keep(i, e, from, to)) continue;
      if ((e & kSweepStartsGroup) != 0) ++group;
      store(step, load(forward + kStride * from) + 1);
      raise_logged(to, step, group);
      if (events.size() > most_events) return false;
    }
    live = pass.kept;

    // Backward: the longest walks back to each root, and at each edge v -> w
    // the walk through it, F(v before its group) + 1 + B(w after it). Each
    // point's cursor steps back through its log as the groups go by; the
    // lanes it points at are copied into `forward`, which the forward pass
    // left holding each point's latest, and its group into `cursor_group`,
    // so that an edge reads only arrays of one entry a point.
    std::fill(backward, backward + entries, kUnreached);
    std::fill(best, best + entries, kUnreached);
    for (std::size_t l = 0; l < lanes; ++l) backward[kStride * static_cast<std::size_t>(roots[batch + l]) + l] = 0;
    for (std::size_t v = 0; v < count; ++v) {
      cursor[v] = last[v];
      cursor_group[v] = last[v] >= 0 ? events[static_cast<std::size_t>(last[v])].group : kNoGroup;
    }
    std::uint32_t* const edges = edge_list.data();
    for (std::size_t i = live; i-- > 0;) {
      const std::uint32_t e = edges[i];
      const std::uint32_t from = e & kSweepEndMask, to = (e >> kSweepEndBits) & kSweepEndMask;
      if (cursor_group[from] >= group) [[unlikely]] {
        std::int32_t c = cursor[from];
        while (c >= 0 && events[static_cast<std::size_t>(c)].group >= group) {
          c = events[static_cast<std::size_t>(c)].previous;
        }
        cursor[from] = c;
        cursor_group[from] = c >= 0 ? events[static_cast<std::size_t>(c)].group : kNoGroup;
        store(forward + kStride * from,
              c >= 0 ? load(event_values.data() + kStride * static_cast<std::size_t>(c)) : unreached);
      }
      const Lanes after = load(backward + kStride * to) + 1;
      // Unreached lanes stay far below every real length (kUnreached).
      raise(best + kStride * from, load(forward + kStride * from) + after);
      raise(backward + kStride * from, after);
      if ((e & kSweepStartsGroup) != 0) --group;
    }
    for (std::size_t v = 0; v < count; ++v) {
      std::int32_t most = through[v];
      for (std::size_t l = 0; l < lanes; ++l) most = std::max(most, best[kStride * v + l]);
      through[v] = most;
    }
  }
  return true;
}

[[gnu::noinline]] bool sweep_through_any(std::vector<std::uint32_t>& edges, std::int32_t points,
                                         std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                         std::size_t most_events) {
  return sweep_through(edges, points, roots, through, most_events);
}
#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::noinline]] bool sweep_through_avx2_form(std::vector<std::uint32_t>& edges,
                                                                    std::int32_t points,
                                                                    std::span<const std::int32_t> roots,
                                                                    std::span<std::int32_t> through,
                                                                    std::size_t most_events) {
  return sweep_through(edges, points, roots, through, most_events);
}
[[gnu::target("avx512f"), gnu::noinline]] bool sweep_through_avx512_form(std::vector<std::uint32_t>& edges,
                                                                         std::int32_t points,
                                                                         std::span<const std::int32_t> roots,
                                                                         std::span<std::int32_t> through,
                                                                         std::size_t most_events) {
  return sweep_through(edges, points, roots, through, most_events);
}
#endif

}  // namespace

bool sweep_through_plain(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                         std::span<std::int32_t> through, std::size_t most_events) {
  return sweep_through_any(edges, points, roots, through, most_events);
}
#if defined(__x86_64__)
bool sweep_through_avx2(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                        std::span<std::int32_t> through, std::size_t most_events) {
  return sweep_through_avx2_form(edges, points, roots, through, most_events);
}
bool sweep_through_avx512(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                          std::span<std::int32_t> through, std::size_t most_events) {
  return sweep_through_avx512_form(edges, points, roots, through, most_events);
}
#endif

}  // namespace solver
