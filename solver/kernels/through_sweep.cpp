// The sweep_through, sweep_through_narrow and sweep_through_byte kernels
// (kernel_table.h) in their three forms: for sixteen roots a pass
// (thirty-two in the narrow AVX-512 form, sixty-four in the byte forms), the
// longest walks from each root forward, then back to it
// in reverse order, and at each point the best walk that comes in before an
// edge's direction and leaves by it. Built for the default instruction set,
// AVX2 and AVX-512 (with BW, for 16-bit lanes in 512 bits) by function
// attributes, so that nothing built for the wider sets is shared with the
// rest of the program.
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

// Whether any lane of a differs from b's: vectors of 64 bytes (Lanes,
// NarrowLanes, ByteLanes) folded to 32 first.
template <class V>
[[gnu::always_inline]] inline bool differs(V a, V b) {
  const V d = a ^ b;
  if constexpr (sizeof(V) == sizeof(Bytes32)) {
    Bytes32 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return any_bit(bits);
  } else {
    static_assert(sizeof(V) == 2 * sizeof(Bytes32));
    Bytes32 low, high;
    std::memcpy(&low, &d, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&d) + sizeof low, sizeof high);
    return any_bit(low | high);
  }
}

// A point's walk length went up: at `group` (the direction group whose
// edges raised it), to the lanes in values[kStride * index], after the
// event `previous` of the same point in the same segment.
struct Event {
  std::int32_t group;
  std::int32_t previous;
};

// A segment of a pass: its first edge (the first of a group) and the group
// number before it; its snapshot holds every point's lanes there.
struct Segment {
  std::size_t first_edge;
  std::int32_t group_before;
};

// V is Lanes, or for walks of at most kShortLanesLongestWalk edges ShortLanes or
// NarrowLanes, or for walks of at most kByteLanesLongestWalk edges
// ByteLanes. Only a pass of more lanes than kLanes keeps its log a
// segment at a time. In sixteen lanes the third sweep costs more than the
// whole pass's log misses in cache (the pass on Gaussian 5000 points at k =
// 72: 6.5 s, in segments 7.4); in thirty-two an entry of the log takes
// twice the bytes and the lanes rise more often, and in segments the run's
// peak stays as in sixteen (in one segment 4.7 s but 100 MB more at the
// peak, in segments of 2^14 rises 5.3 s; one run each).
template <class V, bool kSegmented = (sizeof(V) / sizeof(LaneEntry<V>) > static_cast<std::size_t>(kLanes))>
[[gnu::always_inline]] inline bool sweep_through(std::vector<std::uint32_t>& edge_list, std::int32_t points,
                                                 std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                                 std::int32_t enough, const ThroughLog& limits) {
  using Entry = LaneEntry<V>;
  constexpr std::size_t kStride = sizeof(V) / sizeof(Entry);
  const auto count = static_cast<std::size_t>(points);
  const std::size_t entries = kStride * count;
  BasicLaneArray<Entry> forward_list(entries), backward_list(entries), best_list(entries);
  Entry* const forward = forward_list.data();
  Entry* const backward = backward_list.data();
  Entry* const best = best_list.data();
  std::vector<Event> events;
  std::vector<Entry> event_values;  // kStride an event
  std::vector<std::int32_t> last(count), cursor(count), cursor_group(count);
  std::vector<Segment> segments;
  std::vector<Entry> snapshots;  // `entries` a segment but the first
  const std::size_t most_segments = std::max<std::size_t>(2, limits.most_snapshot_bytes / (entries * sizeof(Entry)));
  const auto snapshot = [&](std::size_t s) { return snapshots.data() + (s - 1) * entries; };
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
  const auto new_log = [&] {
    events.clear();
    event_values.clear();
    std::fill(last.begin(), last.end(), -1);
  };
  // Forward: raise to the lanes at `value` and, where a lane went up, log
  // it; true where one did.
  const auto raise_logged = [&](std::uint32_t to, const Entry* value, std::int32_t group)
      __attribute__((always_inline)) {
    Entry* const at = forward + kStride * to;
    const V old = load<V>(at), raised = larger_lanes(old, load<V>(value));
    if (!differs(old, raised)) return false;
    store(at, raised);
    log(to, group);
    return true;
  };
  std::size_t live = edge_list.size();
  for (std::size_t batch = 0; batch < roots.size(); batch += kStride) {
    const std::size_t lanes = std::min(kStride, roots.size() - batch);
    // The first segment starts from the roots' starts, logged at group -1
    // (so that it needs no snapshot).
    const auto start_pass = [&] {
      std::fill(forward, forward + entries, kNoWalk<V>);
      new_log();
      for (std::size_t l = 0; l < lanes; ++l) {
        const auto root = static_cast<std::uint32_t>(roots[batch + l]);
        forward[kStride * root + l] = 0;
        log(root, -1);
      }
    };

    // Forward, as the lane sweep, each raise that changes a lane logged with
    // its group. Where the form keeps the log by segments (kSegmented), it
    // holds one: a new one starts at a group's first edge once the log has
    // segment_events entries, with a snapshot of every point's lanes, and
    // the log starts afresh. Where the snapshots would take more than their
    // share, every other one goes and the segments that follow are twice as
    // long. The roots' starts count as rises.
    start_pass();
    segments.assign(1, {0, -1});
    snapshots.clear();
    std::size_t rises = lanes, per_segment = limits.segment_events;
    std::int32_t group = -1;
    alignas(64) Entry step[kStride];
    EdgePass pass{edge_list.data(), static_cast<std::uint32_t>(roots[batch])};
    for (std::size_t i = 0; i < live; ++i) {
      std::uint32_t e, from, to;
      if (!pass.keep(i, e, from, to)) continue;
      if ((e & kSweepStartsGroup) != 0) {
        if (kSegmented && events.size() >= per_segment) {
          if (segments.size() == most_segments) {
            std::size_t kept = 0;
            for (std::size_t j = 0; j < segments.size(); j += 2, ++kept) {
              segments[kept] = segments[j];
              if (kept > 0) std::copy_n(snapshot(j), entries, snapshot(kept));
            }
            segments.resize(kept);
            snapshots.resize((kept - 1) * entries);
            per_segment *= 2;
          }
          segments.push_back({pass.kept - 1, group});
          snapshots.insert(snapshots.end(), forward, forward + entries);
          new_log();
        }
        ++group;
      }
      store(step, load<V>(forward + kStride * from) + 1);
      // Where the log is one segment, its size is the count of rises.
      if (raise_logged(to, step, group) && (kSegmented ? ++rises : events.size()) > limits.most_events) return false;
    }
    live = pass.kept;
    // A batch whose roots close no walk of `enough` corners raises no entry
    // to that many: its backward pass, two of the three, is not needed.
    if (enough > 0) {
      std::int32_t closed = 0;  // a root's own start
      for (std::size_t l = 0; l < lanes; ++l) {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): 8-bit lanes hold signed lengths
        const std::int32_t at_root = forward[kStride * static_cast<std::size_t>(roots[batch + l]) + l];
        closed = std::max(closed, at_root);
      }
      if (closed < enough) continue;
    }

    // Backward, a segment at a time from the last, whose log the forward
    // pass left; each earlier one is swept forward again from its snapshot
    // first, logged. Over its edges, the longest walks back to each root,
    // and at each edge v -> w the walk through it, F(v before its group) +
    // 1 + B(w after it). Each point's cursor steps back through its log as
    // the groups go by, and past its first entry to the snapshot; the lanes
    // it points at are copied into `forward`, which the segment's forward
    // pass left holding each point's latest, and its group into
    // `cursor_group`, so that an edge reads only arrays of one entry a
    // point. A segment's log stays in cache, where the whole pass's would
    // not.
    std::fill(backward, backward + entries, kNoWalk<V>);
    std::fill(best, best + entries, kNoWalk<V>);
    for (std::size_t l = 0; l < lanes; ++l) backward[kStride * static_cast<std::size_t>(roots[batch + l]) + l] = 0;
    std::uint32_t* const edges = edge_list.data();
    std::size_t segment_end = live;
    for (std::size_t s = segments.size(); s-- > 0;) {
      const Segment segment = segments[s];
      const Entry* const start = s > 0 ? snapshot(s) : nullptr;
      if (s + 1 < segments.size()) {
        if (s > 0) {
          std::copy_n(start, entries, forward);
          new_log();
        } else {
          start_pass();
        }
        group = segment.group_before;
        for (std::size_t i = segment.first_edge; i < segment_end; ++i) {
          const std::uint32_t e = edges[i];
          const std::uint32_t from = e & kSweepEndMask, to = (e >> kSweepEndBits) & kSweepEndMask;
          if ((e & kSweepStartsGroup) != 0) ++group;
          store(step, load<V>(forward + kStride * from) + 1);
          raise_logged(to, step, group);
        }
      }
      for (std::size_t v = 0; v < count; ++v) {
        cursor[v] = last[v];
        cursor_group[v] = last[v] >= 0 ? events[static_cast<std::size_t>(last[v])].group : kNoGroup;
      }
      for (std::size_t i = segment_end; i-- > segment.first_edge;) {
        const std::uint32_t e = edges[i];
        const std::uint32_t from = e & kSweepEndMask, to = (e >> kSweepEndBits) & kSweepEndMask;
        if (cursor_group[from] >= group) [[unlikely]] {
          std::int32_t c = cursor[from];
          while (c >= 0 && events[static_cast<std::size_t>(c)].group >= group) {
            c = events[static_cast<std::size_t>(c)].previous;
          }
          cursor[from] = c;
          cursor_group[from] = c >= 0 ? events[static_cast<std::size_t>(c)].group : kNoGroup;
          store(forward + kStride * from, c >= 0 ? load<V>(event_values.data() + kStride * static_cast<std::size_t>(c))
                                          : kSegmented && s > 0 ? load<V>(start + kStride * from)
                                                                : unreached);
        }
        const V after = load<V>(backward + kStride * to) + 1;
        // Unreached lanes stay below every real length, a real one added (lanes.h).
        V in = load<V>(forward + kStride * from);
        if constexpr (sizeof(Entry) == 1) {
          // Two unreached lanes added would leave the 8-bit range (lanes.h):
          // there the walk in counts 0, and the sum stays unreached.
          in &= ~((in & after) < 0);
        }
        raise(best + kStride * from, in + after);
        raise(backward + kStride * from, after);
        if ((e & kSweepStartsGroup) != 0) --group;
      }
      segment_end = segment.first_edge;
    }
    for (std::size_t v = 0; v < count; ++v) {
      std::int32_t most = through[v];
      for (std::size_t l = 0; l < lanes; ++l) {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): 8-bit lanes hold signed lengths
        most = std::max<std::int32_t>(most, best[kStride * v + l]);
      }
      through[v] = most;
    }
  }
  return true;
}

// Each form is a template of its own, instantiated for each width.
template <class V>
[[gnu::noinline]] bool plain_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                  std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                  std::int32_t enough, const ThroughLog& limits) {
  return sweep_through<V>(edges, points, roots, through, enough, limits);
}
#if defined(__x86_64__)
template <class V>
[[gnu::target("avx2"), gnu::noinline]] bool avx2_form(std::vector<std::uint32_t>& edges, std::int32_t points,
                                                      std::span<const std::int32_t> roots,
                                                      std::span<std::int32_t> through, std::int32_t enough,
                                                      const ThroughLog& limits) {
  return sweep_through<V>(edges, points, roots, through, enough, limits);
}
template <class V>
[[gnu::target("avx512f,avx512bw"), gnu::noinline]] bool avx512_form(std::vector<std::uint32_t>& edges,
                                                                    std::int32_t points,
                                                                    std::span<const std::int32_t> roots,
                                                                    std::span<std::int32_t> through,
                                                                    std::int32_t enough, const ThroughLog& limits) {
  return sweep_through<V>(edges, points, roots, through, enough, limits);
}
#endif

}  // namespace

bool sweep_through_plain(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                         std::span<std::int32_t> through, std::int32_t enough, const ThroughLog& limits) {
  return plain_form<Lanes>(edges, points, roots, through, enough, limits);
}
bool sweep_through_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                std::int32_t enough, const ThroughLog& limits) {
  return plain_form<ShortLanes>(edges, points, roots, through, enough, limits);
}
#if defined(__x86_64__)
bool sweep_through_avx2(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                        std::span<std::int32_t> through, std::int32_t enough, const ThroughLog& limits) {
  return avx2_form<Lanes>(edges, points, roots, through, enough, limits);
}
bool sweep_through_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                               std::int32_t enough, const ThroughLog& limits) {
  return avx2_form<ShortLanes>(edges, points, roots, through, enough, limits);
}
bool sweep_through_avx512(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                          std::span<std::int32_t> through, std::int32_t enough, const ThroughLog& limits) {
  return avx512_form<Lanes>(edges, points, roots, through, enough, limits);
}
bool sweep_through_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                 std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                 std::int32_t enough, const ThroughLog& limits) {
  // Roots for one pass of sixteen take it in 256 bits: a ranking with few
  // roots (Gaussian 10^5 points at k = 150) took 1.10 of the time in
  // thirty-two lanes.
  if (roots.size() <= static_cast<std::size_t>(kLanes)) {
    return avx512_form<ShortLanes>(edges, points, roots, through, enough, limits);
  }
  return avx512_form<NarrowLanes>(edges, points, roots, through, enough, limits);
}
bool sweep_through_byte_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                               std::int32_t enough, const ThroughLog& limits) {
  // Roots for one pass of thirty-two take it in fewer lanes, as above.
  if (roots.size() <= 2 * static_cast<std::size_t>(kLanes)) {
    return sweep_through_narrow_avx512(edges, points, roots, through, enough, limits);
  }
  return avx512_form<ByteLanes>(edges, points, roots, through, enough, limits);
}
#endif

}  // namespace solver
