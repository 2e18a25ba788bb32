// The sweep_through and sweep_through_narrow kernels (kernel_table.h) in
// their three forms: for sixteen roots a pass, the longest walks from each
// root forward, then back to it in reverse order, and at each point the best
// walk that comes in before an edge's direction and leaves by it. Built for
// the default instruction set, AVX2 and AVX-512 by function attributes, so
// that nothing built for the wider sets is shared with the rest of the
// program.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernels/kernel_forms.h"
#include "kernels/lanes.h"
#include "kernels/sweep_edge.h"

namespace solver {
namespace {

// Whether any bit of 32 bytes is set: folded in halves down to two words.
__extension__ using Bytes32 = std::int32_t __attribute__((vector_size(32)));
__extension__ using Bytes16 = std::int32_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline bool any_bit(Bytes32 v) {
  Bytes16 low, high;
  std::memcpy(&low, &v, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&v) + sizeof low, sizeof high);
  const Bytes16 folded = low | high;
  std::uint64_t words[2];
  std::memcpy(words, &folded, sizeof words);
  return (words[0] | words[1]) != 0;
}

// Whether any lane of a differs from b's.
[[gnu::always_inline]] inline bool differs(Lanes a, Lanes b) {
  static_assert(sizeof(Lanes) == 2 * sizeof(Bytes32));
  const Lanes d = a ^ b;
  Bytes32 low, high;
  std::memcpy(&low, &d, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&d) + sizeof low, sizeof high);
  return any_bit(low | high);
}
[[gnu::always_inline]] inline bool differs(ShortLanes a, ShortLanes b) {
  static_assert(sizeof(ShortLanes) == sizeof(Bytes32));
  const ShortLanes d = a ^ b;
  Bytes32 bits;
  std::memcpy(&bits, &d, sizeof bits);
  return any_bit(bits);
}

// A point's walk length went up: at `group` (the direction group whose
// edges raised it, or -1 for a root's start), to the lanes in values[16 *
// index], after the event `previous` of the same point.
struct Event {
  std::int32_t group;
  std::int32_t previous;
};

// V is Lanes, or ShortLanes for at most kShortLanesMostPoints points.
template <class V>
[[gnu::always_inline]] inline bool sweep_through(std::vector<std::uint32_t>& edge_list, std::int32_t points,
                                                 std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                                 std::size_t most_events) {
  using Entry = LaneEntry<V>;
  constexpr auto kStride = static_cast<std::size_t>(kLanes);
  const auto count = static_cast<std::size_t>(points);
  const std::size_t entries = kStride * count;
  BasicLaneArray<Entry> forward_list(entries), backward_list(entries), best_list(entries);
  Entry* const forward = forward_list.data();
  Entry* const backward = backward_list.data();
  Entry* const best = best_list.data();
  std::vector<Event> events;
  std::vector<Entry> event_values;  // kStride an event
  std::vector<std::int32_t> last(count), cursor(count), cursor_group(count);
  // Below every group, the roots' starts (-1) included.
  constexpr std::int32_t kNoGroup = -2;
  const V unreached = V{} + kNoWalk<V>;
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
  const auto raise_logged = [&](std::uint32_t to, const Entry* value, std::int32_t group)
      __attribute__((always_inline)) {
    Entry* const at = forward + kStride * to;
    const V old = load<V>(at), raised = larger_lanes(old, load<V>(value));
    if (differs(old, raised)) {
      store(at, raised);
      log(to, group);
    }
  };
  std::size_t live = edge_list.size();
  for (std::size_t batch = 0; batch < roots.size(); batch += kStride) {
    const std::size_t lanes = std::min(kStride, roots.size() - batch);
    std::fill(forward, forward + entries, kNoWalk<V>);
    events.clear();
    event_values.clear();
    std::fill(last.begin(), last.end(), -1);
    for (std::size_t l = 0; l < lanes; ++l) forward[kStride * static_cast<std::size_t>(roots[batch + l]) + l] = 0;
    for (std::size_t l = 0; l < lanes; ++l) log(static_cast<std::uint32_t>(roots[batch + l]), -1);

    // Forward, as the lane sweep, each raise that changes a lane logged with
    // its group.
    std::int32_t group = -1;
    alignas(64) Entry step[kStride];
    EdgePass pass{edge_list.data(), static_cast<std::uint32_t>(roots[batch])};
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e, from, to;
      if (!pass.keep(i, e, from, to)) continue;
      if ((e & kSweepStartsGroup) != 0) ++group;
      store(step, load<V>(forward + kStride * from) + 1);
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
    std::fill(backward, backward + entries, kNoWalk<V>);
    std::fill(best, best + entries, kNoWalk<V>);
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
              c >= 0 ? load<V>(event_values.data() + kStride * static_cast<std::size_t>(c)) : unreached);
      }
      const V after = load<V>(backward + kStride * to) + 1;
      // Unreached lanes stay below every real length, a real one added (lanes.h).
      raise(best + kStride * from, load<V>(forward + kStride * from) + after);
      raise(backward + kStride * from, after);
      if ((e & kSweepStartsGroup) != 0) --group;
    }
    for (std::size_t v = 0; v < count; ++v) {
      std::int32_t most = through[v];
      for (std::size_t l = 0; l < lanes; ++l) most = std::max<std::int32_t>(most, best[kStride * v + l]);
      through[v] = most;
    }
  }
  return true;
}

// Each form is a template of its own, instantiated for each width.
template <class V>
[[gnu::noinline]] bool plain_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                  std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                  std::size_t most_events) {
  return sweep_through<V>(edges, points, roots, through, most_events);
}
#if defined(__x86_64__)
template <class V>
[[gnu::target("avx2"), gnu::noinline]] bool avx2_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                                      std::span<const std::int32_t> roots,
                                                      std::span<std::int32_t> through, std::size_t most_events) {
  return sweep_through<V>(edges, points, roots, through, most_events);
}
template <class V>
[[gnu::target("avx512f"), gnu::noinline]] bool avx512_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                                           std::span<const std::int32_t> roots,
                                                           std::span<std::int32_t> through, std::size_t most_events) {
  return sweep_through<V>(edges, points, roots, through, most_events);
}
#endif

}  // namespace

bool sweep_through_plain(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                         std::span<std::int32_t> through, std::size_t most_events) {
  return plain_form<Lanes>(edges, points, roots, through, most_events);
}
bool sweep_through_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                std::size_t most_events) {
  return plain_form<ShortLanes>(edges, points, roots, through, most_events);
}
#if defined(__x86_64__)
bool sweep_through_avx2(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                        std::span<std::int32_t> through, std::size_t most_events) {
  return avx2_form<Lanes>(edges, points, roots, through, most_events);
}
bool sweep_through_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                               std::size_t most_events) {
  return avx2_form<ShortLanes>(edges, points, roots, through, most_events);
}
bool sweep_through_avx512(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                          std::span<std::int32_t> through, std::size_t most_events) {
  return avx512_form<Lanes>(edges, points, roots, through, most_events);
}
bool sweep_through_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                 std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                 std::size_t most_events) {
  return avx512_form<ShortLanes>(edges, points, roots, through, most_events);
}
#endif

}  // namespace solver
