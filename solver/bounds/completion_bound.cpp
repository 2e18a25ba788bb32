// The exact completion bound: the pockets, the frame and the roots of a prefix, the
// edges they allow, and the sweep over them.
#include "bounds/completion_bound.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "bounds/direction_sweep.h"
#include "geometry/extreme_frame.h"
#include "kernels/direction_key.h"
#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"
#include "order/equal_keys.h"
#include "order/radix_sort.h"

namespace solver {
namespace {

// Room for `size` elements at least, doubled where it grows, but by the
// doubling never past `most` (the most an order may hold: doubled past its
// limits, a ranking's keys and scratch took twice a slice, 512 MiB with
// its edges, and 10^6 uniform points at k = 280 a 532 MiB peak). Edge
// orders come in every size, mostly a little past the last; each new size
// reserved exactly took fresh memory that the system cleared page by page
// (at 10^5 uniform points, k = 187, a tenth of the run's time went to such
// faults).
template <class Vector>
void reserve_within(Vector& v, std::size_t size, std::uint64_t most) {
  if (size > v.capacity()) v.reserve(std::max<std::size_t>(size, std::min<std::uint64_t>(2 * v.capacity(), most)));
}

// Frame order: the most extreme against d's left side first.
inline bool lower_in_frame(Vec d, Point origin, Point p, Point q) {
  const Wide cp = cross(d, p - origin), cq = cross(d, q - origin);
  if (cp != cq) return cp < cq;
  return dot(d, p - origin) < dot(d, q - origin);
}

// A key that orders points lower-left first: y, then x, each biased to
// unsigned.
std::uint64_t lower_left_key(Point p) {
  return std::uint64_t{static_cast<std::uint32_t>(p.y) ^ 0x80000000u} << 32 |
         (static_cast<std::uint32_t>(p.x) ^ 0x80000000u);
}

// Points with fewer edges each than this are not ranked (order_pockets).
constexpr std::uint64_t kRankedEdgesPerPoint = 8;

}  // namespace

std::int64_t CompletionBound::operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                         std::span<const Point> points, std::int64_t enough) {
  work_ = candidates.size();
  if (candidates.empty()) return 0;
  if (polygon.size() == 1) return one_corner(polygon.corners()[0], candidates, points, enough);
  if (polygon.size() + candidates.size() > kMaxSweepPoints) return enough;  // too large to decide: no cut
  return with_pockets(polygon, candidates, points, enough);
}

std::int64_t CompletionBound::with_pockets(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                           std::span<const Point> points, std::int64_t enough) {
  const Pockets pockets =
      order_pockets(polygon, candidates, points, enough, {1, 1}, {most_edges_, false}, most_work_, test_slice_edges_);
  if (pockets.state == Pockets::kSkipped) return enough;  // too costly to decide: no cut
  if (pockets.state == Pockets::kDecided) return pockets.decided;
  const auto m_wide = static_cast<std::int32_t>(polygon.size());
  // Enough corners in all: the prefix's and `enough` more.
  const std::int64_t stop = std::min<std::int64_t>(enough + m_wide, pockets.total);
  const std::int32_t largest =
      sweep_roots(sweep_, pockets.total, pockets.roots + 1, m_wide, static_cast<std::int32_t>(stop),
                  {.skip = skip_,
                   .largest = {},
                   .in_lanes = true,
                   .longest_walk = walk_bound(pockets.swept, stop, pockets.total, kNarrowLanesLongestWalk)});
  return std::max<std::int64_t>(largest - m_wide, pockets.unswept);
}

CompletionBound::Pockets CompletionBound::order_pockets(const GrowingPolygon& polygon,
                                                        std::span<const std::int32_t> candidates,
                                                        std::span<const Point> points, std::int64_t enough,
                                                        Passes passes, EdgeLimit most_edges, std::uint64_t most_work,
                                                        std::uint64_t slice_edges, std::uint64_t buckets_from,
                                                        std::uint64_t check_most_work) {
  const std::vector<Point>& corners = polygon.corners();
  const std::size_t m = corners.size();
  steps_wanted_ = 0;
  placed_.clear();
  for (const std::int32_t c : candidates) {
    const Point q = points[static_cast<std::size_t>(c)];
    const auto pocket = static_cast<std::uint32_t>(polygon.pocket_of(q));
    placed_.push_back({q, pocket, false, false, c});
  }
  // With the table of largest polygons by lowest corner: the frame along the
  // x axis from the lowest corner, whose roots are the candidates below it;
  // only those whose entry leaves room for `enough` more corners are swept,
  // and none at all where no entry does.
  std::int64_t unswept = 0;  // the most candidates in a polygon whose root is not swept
  std::uint32_t e = 0;
  Vec d{1, 0};
  std::size_t roots = 0;
  bool lowest_frame = false;
  if (!lowest_.empty() && enough <= static_cast<std::int64_t>(candidates.size())) {
    const auto needed = static_cast<std::int64_t>(m) + enough;
    for (std::uint32_t j = 1; j < m; ++j) {
      if (lower_left_less(corners[j], corners[e])) e = j;
    }
    const Point lowest = corners[e];
    const std::int32_t here = largest_with_lowest(lowest);
    std::int64_t best = here;
    for (Placed& placed : placed_) {
      if (!lower_left_less(placed.point, lowest)) continue;
      placed.root = true;
      const std::int32_t largest = largest_with_lowest(placed.point);
      placed.skipped = largest < needed;
      best = std::max<std::int64_t>(best, largest);
      if (placed.skipped) unswept = std::max<std::int64_t>(unswept, largest - static_cast<std::int64_t>(m));
    }
    // Every completed polygon has its lowest corner among these.
    if (best < needed) return {.state = Pockets::kDecided, .decided = best - static_cast<std::int64_t>(m)};
    // Below the lowest root that is swept (the corner, where no candidate
    // below it is), no candidate can serve.
    Point first_swept = lowest;
    for (const Placed& placed : placed_) {
      if (placed.root && !placed.skipped && lower_left_less(placed.point, first_swept)) first_swept = placed.point;
    }
    std::erase_if(placed_, [&](const Placed& placed) { return lower_left_less(placed.point, first_swept); });
    skip_root_corner_ = here < needed;
    if (skip_root_corner_) unswept = std::max<std::int64_t>(unswept, here - static_cast<std::int64_t>(m));
    roots =
        static_cast<std::size_t>(std::count_if(placed_.begin(), placed_.end(), [](const Placed& p) { return p.root; }));
    lowest_frame = true;
  }
  // Edges within each pocket and its two corners, and a pass per root. The
  // pairs in order about each pocket's first corner are counted at once;
  // the edges among them, which takes the candidates in order, only where
  // a limit asks for them or the order is made (most tests that are skipped
  // are skipped for their steps alone).
  counts_.assign(m, 0);
  for (const Placed& placed : placed_) ++counts_[placed.pocket];
  std::uint64_t weighed = 0;
  for (const std::uint64_t c : counts_) weighed += (c + 2) * (c + 1) / 2;
  std::uint64_t edges_at_most = 0;
  bool counted = false;
  const auto edges_allowed = [&] {
    if (!counted) edges_at_most = place_in_pockets(corners);
    counted = true;
    return edges_at_most;
  };
  // An order's steps are counted as if it held every pair its rows weigh,
  // as orders did before the second corner's order was asked for: so the
  // limits and slices of work keep the meaning they were measured with.
  // Counted by the edges held, tests took a third of the steps but two
  // thirds of the time, and rankings of live prefixes came sooner: 2 10^4
  // uniform points at k = 110 took 0.47 s against 0.18, and five circles
  // of 2000 points near the largest k 0.50 against 0.41 (single runs).
  const auto steps_of = [&](std::uint64_t passes) { return weighed * passes; };
  // Too many edges, or too many steps (which steps_wanted() then tells).
  const auto too_costly = [&](std::uint64_t steps) {
    // A test's limit stays on its pairs: tests of more pairs but few enough
    // edges held rarely cut (on 10^6 uniform points at k = 175, tests of
    // 6500 candidates took 30 ms each and none cut: 1.08 of the time with
    // a peak of 111 MiB against 84; 2 10^4 points at k = 110, 1.3 and 48
    // MiB against 31; no row faster).
    if (weighed > most_edges.most && (!most_edges.of_edges_held || edges_allowed() > most_edges.most)) return true;
    if (steps <= most_work) return false;
    steps_wanted_ = steps;
    return true;
  };
  if (!lowest_frame) {
    // Too many edges whatever the roots: skipped before the frame is sought,
    // which sorts the candidates about every corner (at 10^6 points, k =
    // 265, a tenth of the run went to the frames of tests then skipped).
    if (too_costly(steps_of(4))) return {.state = Pockets::kSkipped};  // at least those steps
    // The root: the corner and direction that leave the fewest candidates
    // below it (those are the other roots).
    vertices_.clear();
    for (const Placed& placed : placed_) vertices_.push_back(placed.point);
    Frame frame{{}, std::numeric_limits<std::size_t>::max()};
    for (std::uint32_t j = 0; j < m && frame.below > 0; ++j) {
      const Point here = corners[j], next = corners[(j + 1) % m], prev = corners[(j + m - 1) % m];
      const std::array<Point, 2> keep = {next, prev};
      const Frame f = fewest_below(here, keep, next - here, vertices_, directions_);
      if (f.below < frame.below) {
        frame = f;
        e = j;
      }
    }
    d = frame.direction;
    roots = frame.below;
    for (Placed& placed : placed_) placed.root = !above_along(d, corners[e], placed.point);
    skip_root_corner_ = false;
  }
  const Point root = corners[e];
  std::size_t swept_roots = skip_root_corner_ ? 0 : 1;
  for (const Placed& placed : placed_) swept_roots += placed.root && !placed.skipped ? 1 : 0;
  std::uint64_t sweeps = passes.for_roots(swept_roots, passes.per_batch);
  const bool check_only = too_costly(steps_of(sweeps + 4));
  if (check_only) {
    sweeps = passes.for_roots(swept_roots, passes.check_per_batch);
    if (steps_wanted_ == 0 || sweeps == 0) return {.state = Pockets::kSkipped};
    if (steps_of(sweeps + 4) > check_most_work) {
      steps_wanted_ = steps_of(sweeps + 4);
      return {.state = Pockets::kSkipped};
    }
  }

  edges_allowed();
  // Numbers: the roots first, most extreme first (each then extreme among
  // the points not yet taken as roots), then corner e, the rest after.
  const std::size_t total = m + placed_.size();
  number_.resize(total);  // number_[i]: candidate i of placed_, then corner i - placed_.size()
  {
    order_.clear();  // order_[number]: the candidate or corner numbered so, as in number_
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      if (placed_[i].root) order_.push_back(static_cast<std::int32_t>(i));
    }
    std::sort(order_.begin(), order_.end(), [&](std::int32_t a, std::int32_t b) {
      return lower_in_frame(d, root, placed_[static_cast<std::size_t>(a)].point,
                            placed_[static_cast<std::size_t>(b)].point);
    });
    order_.push_back(static_cast<std::int32_t>(placed_.size() + e));
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      if (!placed_[i].root) order_.push_back(static_cast<std::int32_t>(i));
    }
    for (std::size_t j = 0; j < m; ++j) {
      if (j != e) order_.push_back(static_cast<std::int32_t>(placed_.size() + j));
    }
    skip_.clear();
    for (std::size_t number = 0; number < total; ++number) {
      const auto i = static_cast<std::size_t>(order_[number]);
      number_[i] = static_cast<std::int32_t>(number);
      if (i < placed_.size() ? placed_[i].root : i == placed_.size() + e) {
        skip_.push_back(i < placed_.size() ? placed_[i].skipped : skip_root_corner_);
      }
    }
  }
  const auto corner_number = [&](std::size_t j) { return number_[placed_.size() + j]; };
  coords_.resize(total);
  for (std::size_t i = 0; i < placed_.size(); ++i) coords_[static_cast<std::size_t>(number_[i])] = placed_[i].point;
  for (std::size_t j = 0; j < m; ++j) coords_[static_cast<std::size_t>(corner_number(j))] = corners[j];

  // Edges run within one pocket, forward in its order: from its first
  // corner through its candidates to its second corner.
  vertices_.clear();
  for (const Placed& placed : placed_) vertices_.push_back(placed.point);
  const auto longest_pocket = static_cast<std::size_t>(*std::max_element(counts_.begin(), counts_.end()));
  row_to_.resize(longest_pocket);
  row_numbers_.resize(longest_pocket);
  // Edge by edge from each point in turn, lower-left first: the sort by
  // direction is stable, so parallel edges come out with their first ends
  // in order. That takes a sort of the points, which pays only where each
  // has many edges; otherwise the points go by number, and parallel edges
  // are sorted by their ends.
  const bool ranked = edges_at_most >= kRankedEdgesPerPoint * total;
  if (ranked) {
    rank_points();
  } else {
    by_rank_.resize(total);
    for (std::size_t number = 0; number < total; ++number) by_rank_[number] = static_cast<std::int32_t>(number);
  }
  const std::uint32_t key_d = direction_key(d.x, d.y);
  cut_key_ = key_d;
  ranked_ = ranked;
  const PocketRowKernel pocket_row = kernels().pocket_row;
  // Calls add(from, to, to_numbers, count) for each point's edges, from
  // each point in turn in rank order.
  const auto rows = [&](auto&& add) {
    for (std::size_t rank = 0; rank < total; ++rank) {
      const std::int32_t from = by_rank_[rank];
      const auto slot = static_cast<std::size_t>(order_[static_cast<std::size_t>(from)]);
      const std::size_t j = slot < placed_.size() ? placed_[slot].pocket : slot - placed_.size();
      const std::size_t next = (j + 1) % m;
      add(from, &corners[next], &number_[placed_.size() + next], 1);
      if (slot >= placed_.size()) {
        add(from, &vertices_[pocket_begin_[j]], &number_[pocket_begin_[j]], pocket_begin_[j + 1] - pocket_begin_[j]);
        continue;
      }
      // Only the candidates after this one about the second corner too.
      const std::size_t begin = ray_end_[slot];
      const std::size_t kept =
          pocket_row(&second_place_[begin], &vertices_[begin], &number_[begin], pocket_begin_[j + 1] - begin,
                     second_place_[slot], row_to_.data(), row_numbers_.data());
      add(from, row_to_.data(), row_numbers_.data(), kept);
    }
  };
  // The keys and their sort take 16 bytes an edge, the sweep's edges 4: an
  // order of more edges than a slice holds is made a range of keys at a
  // time, each range sorted and packed before the next is made, from a
  // count of the keys in each range. The ranges are in key order and the
  // sort is stable, so the edges come out exactly as from one sort.
  sweep_.clear();
  const bool in_buckets = edges_at_most > buckets_from;
  if (in_buckets) {
    // Each edge straight into its bucket's place, from a count of each
    // bucket's edges: two passes over the keys, where slices take one for
    // each slice and one to count, and 4 bytes an edge.
    bucket_begin_.assign(kBuckets + 1, 0);
    rows([&](std::int32_t from, const Point* to, const std::int32_t*, std::size_t count) {
      turned_row_keys(d, key_d, from, to, count);
      for (std::size_t i = 0; i < count; ++i) ++bucket_begin_[(row_keys_[i] >> kBucketShift) + 1];
    });
    for (std::size_t b = 0; b < kBuckets; ++b) bucket_begin_[b + 1] += bucket_begin_[b];
    room_for_edges(bucket_begin_[kBuckets], slice_edges);
    sweep_.resize(bucket_begin_[kBuckets]);
    bucket_next_.assign(bucket_begin_.begin(), bucket_begin_.end() - 1);
    std::uint32_t* const next = bucket_next_.data();
    std::uint32_t* const out = sweep_.data();
    rows([&](std::int32_t from, const Point* to, const std::int32_t* to_numbers, std::size_t count) {
      turned_row_keys(d, key_d, from, to, count);
      const auto start = static_cast<std::uint32_t>(from);
      for (std::size_t i = 0; i < count; ++i) {
        out[next[row_keys_[i] >> kBucketShift]++] = sweep_edge(start, static_cast<std::uint32_t>(to_numbers[i]), false);
      }
    });
  } else if (edges_at_most <= slice_edges) {
    keys_.clear();
    reserve_within(keys_, static_cast<std::size_t>(edges_at_most), slice_edges);
    room_for_edges(edges_at_most, slice_edges);
    rows([&](std::int32_t from, const Point* to, const std::int32_t* to_numbers, std::size_t count) {
      add_edges_from(d, key_d, from, to, to_numbers, count, {0, kAllTurnedKeys});
    });
    sort_keys(ranked);
    pack_sweep();
  } else {
    slice_counts_.assign(kSliceRanges, 0);
    rows([&](std::int32_t from, const Point* to, const std::int32_t*, std::size_t count) {
      turned_row_keys(d, key_d, from, to, count);
      for (std::size_t i = 0; i < count; ++i) ++slice_counts_[row_keys_[i] >> kSliceShift];
    });
    room_for_edges(edges_at_most, slice_edges);
    const std::size_t longest_row = std::max<std::size_t>(1, longest_pocket);
    for (std::size_t first = 0; first < kSliceRanges;) {
      std::uint64_t in_slice = slice_counts_[first];
      std::size_t last = first + 1;
      while (last < kSliceRanges && in_slice + slice_counts_[last] <= slice_edges) in_slice += slice_counts_[last++];
      keys_.clear();
      // Room for a row more than the slice: each row is written whole before
      // the slice's part of it is kept.
      reserve_within(keys_, static_cast<std::size_t>(in_slice) + longest_row, slice_edges + longest_row);
      const std::uint64_t end = static_cast<std::uint64_t>(last) << kSliceShift;
      const KeyRange range{static_cast<std::uint32_t>(first << kSliceShift), end};
      rows([&](std::int32_t from, const Point* to, const std::int32_t* to_numbers, std::size_t count) {
        add_edges_from(d, key_d, from, to, to_numbers, count, range);
      });
      sort_keys(ranked);
      pack_sweep();
      first = last;
    }
  }
  work_ += steps_of(sweeps + 4);
  return {
      .state = in_buckets ? Pockets::kBucketed : Pockets::kOrdered,
      .unswept = unswept,
      .total = static_cast<std::int32_t>(total),
      .roots = static_cast<std::int32_t>(roots),
      .swept = swept_roots,
      .check_only = check_only,
      .steps_an_edge = static_cast<double>(weighed) / static_cast<double>(std::max<std::uint64_t>(1, sweep_.size()))};
}

std::uint64_t CompletionBound::place_in_pockets(const std::vector<Point>& corners) {
  const std::size_t m = corners.size();
  // Within a pocket, the new corners of a polygon come in angular order about
  // the pocket's first corner: sort by pocket, then so.
  std::sort(placed_.begin(), placed_.end(), [&](const Placed& a, const Placed& b) {
    if (a.pocket != b.pocket) return a.pocket < b.pocket;
    const Point from = corners[a.pocket];
    return polar_less(a.point - from, b.point - from);
  });
  pocket_begin_.assign(m + 1, 0);
  for (std::size_t j = 0; j < m; ++j) pocket_begin_[j + 1] = pocket_begin_[j] + counts_[j];
  // The candidates on a's ray from the pocket's corner come right after it
  // in the pocket's order: never both corners.
  ray_end_.resize(placed_.size());
  for (std::size_t a = placed_.size(); a-- > 0;) {
    const Point corner = corners[placed_[a].pocket];
    const bool same_ray = a + 1 < placed_.size() && placed_[a + 1].pocket == placed_[a].pocket &&
                          cross(placed_[a].point - corner, placed_[a + 1].point - corner) == 0;
    ray_end_[a] = same_ray ? ray_end_[a + 1] : a + 1;
  }
  // An edge x y between two candidates lies on a strictly convex polygon
  // through the pocket's corners only where both lie strictly left of it:
  // y after x about the first corner (the pocket's order) and about the
  // second. The pocket lies strictly beyond its edge, within a half turn
  // about either corner, so each candidate has a place in the order about
  // the second, shared only with those on its ray from there. On uniform
  // points about a third of the pairs in order about the first corner are
  // in order about the second too.
  second_place_.resize(placed_.size());
  std::uint64_t edges = 0;
  for (std::size_t j = 0; j < m; ++j) {
    const std::size_t begin = pocket_begin_[j], end = pocket_begin_[j + 1];
    const Point second = corners[(j + 1) % m];
    by_second_.resize(end - begin);
    for (std::size_t i = begin; i < end; ++i) by_second_[i - begin] = static_cast<std::int32_t>(i);
    const auto about_second = [&](std::int32_t a, std::int32_t b) {
      return cross(placed_[static_cast<std::size_t>(a)].point - second,
                   placed_[static_cast<std::size_t>(b)].point - second);
    };
    std::sort(by_second_.begin(), by_second_.end(),
              [&](std::int32_t a, std::int32_t b) { return about_second(a, b) > 0; });
    std::int32_t place = 0;
    for (std::size_t r = 0; r < by_second_.size(); ++r) {
      if (r > 0 && about_second(by_second_[r - 1], by_second_[r]) != 0) ++place;
      second_place_[static_cast<std::size_t>(by_second_[r])] = place;
    }
    // The pairs in order about both corners, off one ray from the first: a
    // count of the later places above each, the candidates after its ray
    // counted in (a Fenwick tree over the places).
    const std::size_t c = end - begin;
    fenwick_.assign(c + 1, 0);
    std::size_t counted = end, in = 0;
    std::uint64_t pairs = 0;
    for (std::size_t a = end; a-- > begin;) {
      for (; counted > ray_end_[a]; ++in) {
        --counted;
        for (auto i = static_cast<std::size_t>(second_place_[counted]) + 1; i <= c; i += i & (0 - i)) ++fenwick_[i];
      }
      std::size_t at_most = 0;  // counted ones at or below a's place
      for (auto i = static_cast<std::size_t>(second_place_[a]) + 1; i > 0; i -= i & (0 - i)) at_most += fenwick_[i];
      pairs += in - at_most;
    }
    // And from the first corner to each candidate and the second, and from
    // each candidate to the second.
    edges += pairs + 2 * c + 1;
  }
  return edges;
}

void CompletionBound::room_for_edges(std::uint64_t edges, std::uint64_t slice_edges) {
  // Doubled up to a slice, beyond it as asked, and kept from one order to
  // the next. Given back where it was more than twice what an order
  // needed, the room of each ranking (10^6 to 4 10^7 edges) was made afresh
  // after the tests between, and the system cleared it page by page: on
  // 10^5 and 10^6 uniform points just past the largest k answered, a
  // seventh of the run went to it (8 to 10 s of 60), at a higher peak (367
  // to 416 MiB against 337 to 362; the keys and scratch of a sort, which
  // pushed 10^6 points at k = 280 to 532 MiB beside a room kept, no longer
  // grow past a slice), and 2 10^4 points at k = 125 took 1.08 times as
  // long. Past a slice it grows by a quarter at least: a ranking's orders
  // come a little larger one after another (5.340, 5.345, 5.358 and 5.363
  // 10^7 edges at 10^5 points, k = 190), and each fresh room was cleared
  // so again. Room that no order reaches is never touched, and takes no
  // memory.
  const std::uint64_t grown = std::max(edges, sweep_.capacity() + sweep_.capacity() / 4);
  reserve_within(sweep_, static_cast<std::size_t>(edges), std::max(grown, slice_edges));
}

void CompletionBound::sort_keys(bool ranked) {
  // The scratch is grown here, so that the sort does not double it past
  // the keys' room.
  reserve_within(scratch_, keys_.size(), keys_.capacity());
  // By key, then exactly within runs of equal keys (directions within a
  // hair of each other, all on one side of any half turn), with the first
  // edge of each direction flagged for the sweep.
  radix_sort_bits(keys_.data(), keys_.size(), scratch_, 32, 64);
  order_ties(ranked);
}

void CompletionBound::order_ties(bool ranked) {
  const auto from = [](std::uint64_t word) { return static_cast<std::uint32_t>(word) & kSweepEndMask; };
  const auto to = [](std::uint64_t word) {
    return (static_cast<std::uint32_t>(word) >> kSweepEndBits) & kSweepEndMask;
  };
  const auto order_by = [&](auto ends) {
    order_equal_keys(
        keys_.data(), keys_.size(), [](std::uint64_t word) { return word >> 32; },
        [this](std::uint64_t word) { return direction_of(word); }, ends, kSweepStartsGroup);
  };
  if (ranked) {
    order_by([&](std::uint64_t word) { return std::pair{rank_[from(word)], rank_[to(word)]}; });
  } else {
    order_by([&](std::uint64_t word) {
      return std::pair{lower_left_key(coords_[from(word)]), lower_left_key(coords_[to(word)])};
    });
  }
}

void CompletionBound::set_lowest_corners(std::span<const Point> points, std::span<const std::int32_t> largest) {
  lowest_.clear();
  for (std::size_t i = 0; i < points.size(); ++i) lowest_.push_back({points[i], largest[i]});
  std::sort(lowest_.begin(), lowest_.end(),
            [](const LowestCorner& a, const LowestCorner& b) { return lower_left_less(a.point, b.point); });
}

std::int32_t CompletionBound::largest_with_lowest(Point p) const {
  const auto at = std::lower_bound(lowest_.begin(), lowest_.end(), p,
                                   [](const LowestCorner& a, Point q) { return lower_left_less(a.point, q); });
  // Points outside the table: no bound.
  return at != lowest_.end() && at->point == p ? at->largest : std::numeric_limits<std::int32_t>::max();
}

std::int64_t CompletionBound::one_corner(Point corner, std::span<const std::int32_t> candidates,
                                         std::span<const Point> points, std::int64_t enough) {
  vertices_.clear();
  for (const std::int32_t c : candidates) vertices_.push_back(points[static_cast<std::size_t>(c)]);
  const Frame frame = fewest_below(corner, {}, {1, 0}, vertices_, directions_);
  // With the table of largest polygons by lowest corner, in the frame along
  // the x axis: only the roots whose table entry leaves room for `enough`
  // more corners are swept, and none at all where no entry does.
  std::int32_t unswept = 0;  // the most corners of a polygon whose root is not swept
  bool lowest_frame = false;
  if (!lowest_.empty() && enough <= static_cast<std::int64_t>(candidates.size())) {
    const std::int64_t corners_needed = enough + 1;
    const std::int32_t here = largest_with_lowest(corner);
    std::int64_t best = here;
    below_.clear();
    for (const std::int32_t c : candidates) {
      const Point q = points[static_cast<std::size_t>(c)];
      if (!lower_left_less(q, corner)) continue;
      const std::int32_t largest = largest_with_lowest(q);
      below_.push_back({q, largest});
      best = std::max<std::int64_t>(best, largest);
    }
    // Every polygon through the corner has its lowest corner among these.
    if (best < corners_needed) return best - 1;
    std::sort(below_.begin(), below_.end(),
              [](const LowestCorner& a, const LowestCorner& b) { return lower_left_less(a.point, b.point); });
    // Below the lowest root that is swept, no point can serve.
    std::size_t first = 0;
    while (first < below_.size() && below_[first].largest < corners_needed) ++first;
    std::uint64_t swept = here >= corners_needed ? 1 : 0;
    for (std::size_t i = first; i < below_.size(); ++i) swept += below_[i].largest >= corners_needed ? 1 : 0;
    const auto cost = [](std::uint64_t points_kept, std::uint64_t roots) {
      return points_kept * points_kept * (2 * roots + 4);
    };
    const std::uint64_t kept = candidates.size() + 1 - first;
    if (cost(kept, swept) < cost(candidates.size() + 1, frame.below + 1)) {
      lowest_frame = true;
      vertices_.clear();
      skip_.clear();
      for (std::size_t i = 0; i < first; ++i) unswept = std::max(unswept, below_[i].largest - 1);
      for (std::size_t i = first; i < below_.size(); ++i) {
        vertices_.push_back(below_[i].point);
        const bool skipped = below_[i].largest < corners_needed;
        skip_.push_back(skipped ? 1 : 0);
        if (skipped) unswept = std::max(unswept, below_[i].largest - 1);
      }
      skip_.push_back(here < corners_needed ? 1 : 0);
      if (here < corners_needed) unswept = std::max(unswept, here - 1);
    }
  }
  const Vec d = lowest_frame ? Vec{1, 0} : frame.direction;
  if (!lowest_frame) {
    // Numbers: the roots below the corner, most extreme first, then the
    // corner (the last root), then the rest.
    vertices_.clear();
    for (const std::int32_t c : candidates) {
      const Point q = points[static_cast<std::size_t>(c)];
      if (!above_along(d, corner, q)) vertices_.push_back(q);
    }
    std::sort(vertices_.begin(), vertices_.end(), [&](Point p, Point q) { return lower_in_frame(d, corner, p, q); });
    skip_.clear();
  }
  const auto roots = static_cast<std::int32_t>(vertices_.size()) + 1;
  vertices_.push_back(corner);
  for (const std::int32_t c : candidates) {
    const Point q = points[static_cast<std::size_t>(c)];
    if (above_along(d, corner, q)) vertices_.push_back(q);
  }
  const auto total = static_cast<std::int32_t>(vertices_.size());
  if (vertices_.size() > kMaxSweepPoints) return enough;  // too large to decide: no cut
  // A cheap bound first, where a bound will do: the corners of a polygon
  // through the corner on either side of the line along d, each a polygon
  // of its own with the corner extreme (each side's edges within the cap).
  const std::uint64_t edges = static_cast<std::uint64_t>(total) * (static_cast<std::uint64_t>(total) - 1);
  const auto side_edges = [](std::uint64_t points_on_side) { return points_on_side * points_on_side; };
  const std::uint64_t split_edges =
      side_edges(static_cast<std::uint64_t>(roots)) +
      side_edges(static_cast<std::uint64_t>(total) - static_cast<std::uint64_t>(roots) + 1);
  if (!lowest_frame && roots > 1 && enough <= static_cast<std::int64_t>(candidates.size()) &&
      split_edges <= 2 * one_corner_most_edges_) {
    const std::int64_t split =
        one_side(corner, d, candidates, points) + one_side(corner, {-d.x, -d.y}, candidates, points) - 2;
    if (split < enough) return split;
  }
  std::uint64_t swept_roots = static_cast<std::uint64_t>(roots);
  if (!skip_.empty()) swept_roots = static_cast<std::uint64_t>(std::count(skip_.begin(), skip_.end(), 0));
  // Every edge between distinct points; the walk itself keeps the corner.
  if (edges > one_corner_most_edges_ || edges * (2 * swept_roots + 4) > most_work_) {
    return enough;  // too costly to decide here: no cut
  }
  coords_.assign(vertices_.begin(), vertices_.end());
  order_all_edges(d);
  work_ += keys_.size() * (2 * swept_roots + 4);
  const std::int64_t through = sweep_roots_through(sweep_, total, roots, roots - 1, 1,
                                                   static_cast<std::int32_t>(std::min<std::int64_t>(enough + 1, total)),
                                                   {.skip = skip_, .largest = {}, .in_lanes = true}) -
                               1;
  return std::max<std::int64_t>(through, unswept);
}

std::int64_t CompletionBound::one_side(Point corner, Vec d, std::span<const std::int32_t> candidates,
                                       std::span<const Point> points) {
  coords_.assign(1, corner);
  for (const std::int32_t c : candidates) {
    const Point q = points[static_cast<std::size_t>(c)];
    if (above_along(d, corner, q)) coords_.push_back(q);
  }
  const auto total = static_cast<std::int32_t>(coords_.size());
  order_all_edges(d);
  work_ += keys_.size() * 5;
  return sweep_roots(sweep_, total, 1, 1, total);
}

void CompletionBound::order_all_edges(Vec d) {
  keys_.clear();
  keys_.reserve(coords_.size() * (coords_.size() - 1));
  rank_points();
  ranked_coords_.clear();
  for (const std::int32_t number : by_rank_) ranked_coords_.push_back(coords_[static_cast<std::size_t>(number)]);
  const std::uint32_t key_d = direction_key(d.x, d.y);
  // Edge by edge from each point in turn, lower-left first, as in
  // order_pockets. Copies of a point (callers may pass them) are next to
  // each other in that order, and have no edge between them.
  const std::size_t total = coords_.size();
  for (std::size_t same = 0; same < total;) {
    std::size_t same_end = same + 1;
    while (same_end < total && ranked_coords_[same_end] == ranked_coords_[same]) ++same_end;
    for (std::size_t rank = same; rank < same_end; ++rank) {
      const std::int32_t u = by_rank_[rank];
      add_edges_from(d, key_d, u, ranked_coords_.data(), by_rank_.data(), same, {0, kAllTurnedKeys});
      add_edges_from(d, key_d, u, ranked_coords_.data() + same_end, by_rank_.data() + same_end, total - same_end,
                     {0, kAllTurnedKeys});
    }
    same = same_end;
  }
  sort_keys(true);
  sweep_.clear();
  pack_sweep();
}

void CompletionBound::rank_points() {
  const std::size_t total = coords_.size();
  lower_left_.clear();
  for (std::size_t i = 0; i < total; ++i)
    lower_left_.push_back({lower_left_key(coords_[i]), static_cast<std::int32_t>(i)});
  std::sort(lower_left_.begin(), lower_left_.end());
  rank_.resize(total);
  by_rank_.resize(total);
  for (std::size_t r = 0; r < total; ++r) {
    const auto number = static_cast<std::size_t>(lower_left_[r].second);
    rank_[number] = static_cast<std::int32_t>(r);
    by_rank_[r] = lower_left_[r].second;
  }
}

void CompletionBound::pack_sweep() {
  for (const std::uint64_t key : keys_) sweep_.push_back(static_cast<std::uint32_t>(key));
}

Point CompletionBound::row_keys(std::int32_t from, const Point* to, std::size_t count) {
  row_keys_.resize(count);
  const Point start = coords_[static_cast<std::size_t>(from)];
  kernels().edge_keys(start, to, count, row_keys_.data());
  return start;
}

void CompletionBound::turned_row_keys(Vec d, std::uint32_t key_d, std::int32_t from, const Point* to,
                                      std::size_t count) {
  const Point start = row_keys(from, to, count);
  std::uint32_t* const keys = row_keys_.data();
  std::size_t at_d = 0;
  for (std::size_t i = 0; i < count; ++i) {
    keys[i] = (keys[i] - key_d) & kKeyMask;
    at_d += keys[i] == 0 ? 1 : 0;
  }
  // A key equal to d's is exactly at or after d, or else just before it, a
  // turn later (kKeyMask + 1).
  if (at_d == 0) return;
  for (std::size_t i = 0; i < count; ++i) {
    if (keys[i] == 0 && !in_half_turn_from(d, to[i] - start)) keys[i] = kKeyMask + 1;
  }
}

void CompletionBound::add_edges_from(Vec d, std::uint32_t key_d, std::int32_t from, const Point* to,
                                     const std::int32_t* to_numbers, std::size_t count, KeyRange range) {
  turned_row_keys(d, key_d, from, to, count);
  const std::size_t size = keys_.size();
  keys_.resize(size + count);
  const std::size_t kept = kernels().edge_records(row_keys_.data(), to_numbers, count, static_cast<std::uint32_t>(from),
                                                  range, keys_.data() + size);
  keys_.resize(size + kept);
}

}  // namespace solver
