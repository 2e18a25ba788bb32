// The edge order behind the bounds: every directed edge once, in order of
// direction, grouped exactly where directions are equal, each group in an
// order a sweep may relax edge by edge, whatever the chunk size; against a
// plain sort of all edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "geometry/hull.h"
#include "kernels/direction_key.h"
#include "kernels/kernel_table.h"
#include "kernels/sweep_edge.h"
#include "order/edge_order.h"
#include "order/radix_sort.h"
#include "support/instances.h"

namespace {

using solver::Point;
using solver::Vec;

// Groups of edges (as sets of (from, to)) in order of direction.
using Groups = std::vector<std::set<std::pair<std::uint32_t, std::uint32_t>>>;

Groups plain_groups(const std::vector<Point>& points) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::uint32_t i = 0; i < points.size(); ++i) {
    for (std::uint32_t j = 0; j < points.size(); ++j) {
      if (i != j) edges.emplace_back(i, j);
    }
  }
  const auto direction = [&](const std::pair<std::uint32_t, std::uint32_t>& e) {
    return points[e.second] - points[e.first];
  };
  std::stable_sort(edges.begin(), edges.end(),
                   [&](const auto& a, const auto& b) { return solver::direction_less(direction(a), direction(b)); });
  Groups groups;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (i == 0 || solver::direction_less(direction(edges[i - 1]), direction(edges[i]))) groups.emplace_back();
    groups.back().insert(edges[i]);
  }
  return groups;
}

// The order's groups; and, as the sweeps that relax each edge as they read
// it need, within each group no edge leaves a point that an earlier edge of
// the group entered.
Groups ordered_groups(const std::vector<Point>& points, std::size_t capacity, std::size_t& chunks) {
  Groups groups;
  chunks = 0;
  std::set<std::uint32_t> entered;
  solver::for_each_edge_chunk(points, capacity, [&](std::span<const std::uint64_t> edges) {
    ++chunks;
    EXPECT_TRUE(edges.empty() || solver::OrderedEdge(edges.front()).starts_group()) << "a group spans two chunks";
    for (const solver::OrderedEdge e : edges) {
      if (e.starts_group()) {
        groups.emplace_back();
        entered.clear();
      }
      groups.back().insert({e.from(), e.to()});
      EXPECT_EQ(entered.count(e.from()), 0u)
          << "edge " << e.from() << " -> " << e.to() << " after one into " << e.from();
      entered.insert(e.to());
    }
  });
  return groups;
}

TEST(EdgeOrder, MatchesAPlainSortOfAllEdges) {
  std::mt19937_64 rng(41);
  int several_chunks = 0;
  for (int round = 0; round < 20; ++round) {
    for (const testing_support::Family family : testing_support::kFamilies) {
      const auto n = static_cast<std::size_t>(std::uniform_int_distribution<int>(2, 30)(rng));
      const std::vector<Point> points = solver::distinct_points(testing_support::make_points(family, n, rng));
      if (points.size() < 2) continue;
      const Groups want = plain_groups(points);
      for (const std::size_t capacity : {std::size_t{1}, std::size_t{37}, std::size_t{1} << 20}) {
        std::size_t chunks = 0;
        ASSERT_EQ(ordered_groups(points, capacity, chunks), want)
            << testing_support::name(family) << ", capacity " << capacity << "\n"
            << testing_support::instance_text(points, 0);
        several_chunks += chunks > 1 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(several_chunks, 100);
}

// Directions that differ by less than the key can tell apart, and every
// quadrant boundary, at the ends of the 32-bit range.
TEST(EdgeOrder, NearlyEqualDirectionsAndQuadrantEdges) {
  const std::vector<Point> points = solver::distinct_points(std::vector<Point>{{0, 0},
                                                                               {INT32_MAX, INT32_MAX - 1},
                                                                               {INT32_MAX - 1, INT32_MAX - 2},
                                                                               {INT32_MAX, INT32_MAX},
                                                                               {INT32_MIN, 0},
                                                                               {0, INT32_MIN},
                                                                               {1, 0},
                                                                               {0, 1},
                                                                               {-1, -1},
                                                                               {INT32_MIN, INT32_MIN}});
  std::size_t chunks = 0;
  EXPECT_EQ(ordered_groups(points, 3, chunks), plain_groups(points));
  // Keys never decrease along the order.
  const Vec directions[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (std::size_t i = 0; i + 2 < std::size(directions); ++i) {
    EXPECT_LT(solver::direction_key(directions[i].x, directions[i].y),
              solver::direction_key(directions[i + 1].x, directions[i + 1].y))
        << i;
  }
}

// The radix sort of the edge orders is a stable sort by a range of bits: in
// cache, and past the size at which it spreads the records by their top
// digit first; with keys that tie often (as parallel edges do) and keys
// spread over every bit.
TEST(RadixSort, MatchesAStableSortByTheBits) {
  struct Case {
    std::size_t size;
    int low_bit, high_bit;
    std::uint64_t distinct;  // key values drawn from this many (0: any)
  };
  const std::size_t spread = solver::kRadixInCache;
  const Case cases[] = {
      {1, 32, 64, 0},          {200, 32, 64, 7},
      {spread, 32, 64, 0},     {spread + 1, 32, 64, 0},
      {3 * spread, 32, 64, 0}, {3 * spread, 32, 64, 1000},
      {3 * spread, 32, 64, 1}, {3 * spread, 32, 47, 0},
      {3 * spread, 32, 40, 0}, {2 * spread + 5, 0, 32, 50},
  };
  std::mt19937_64 rng(47);
  solver::RadixScratch scratch;
  for (const Case& c : cases) {
    const std::uint64_t mask =
        c.high_bit - c.low_bit == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (c.high_bit - c.low_bit)) - 1);
    const auto bits = [&](std::uint64_t record) { return (record >> c.low_bit) & mask; };
    std::vector<std::uint64_t> pool;
    for (std::uint64_t i = 0; i < c.distinct; ++i) pool.push_back(rng() & mask);
    std::vector<std::uint64_t> records(c.size);
    for (std::size_t i = 0; i < c.size; ++i) {
      const std::uint64_t key = pool.empty() ? rng() & mask : pool[rng() % pool.size()];
      // The other bits number the records, so that stability shows.
      const std::uint64_t others = (static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15u) & ~(mask << c.low_bit);
      records[i] = key << c.low_bit | others;
    }
    std::vector<std::uint64_t> want = records;
    std::stable_sort(want.begin(), want.end(), [&](std::uint64_t a, std::uint64_t b) { return bits(a) < bits(b); });
    solver::radix_sort_bits(records.data(), records.size(), scratch, c.low_bit, c.high_bit);
    EXPECT_EQ(records, want) << "size " << c.size << ", bits " << c.low_bit << " to " << c.high_bit << ", "
                             << c.distinct << " keys";
  }
}

// Every form of the edge-keys kernel the processor runs gives every
// direction the scalar key, at the ends of the 32-bit range too.
TEST(EdgeKeys, EveryFormGivesTheScalarKey) {
  std::mt19937_64 rng(43);
  std::vector<Point> to;
  for (int i = 0; i < 1000; ++i) {
    const auto coordinate = [&] {
      return i % 3 == 0 ? static_cast<std::int32_t>(rng()) : static_cast<std::int32_t>(rng() % 41) - 20;
    };
    to.push_back({coordinate(), coordinate()});
  }
  for (const Point from : {Point{0, 0}, Point{INT32_MIN, INT32_MAX}, Point{7, -3}}) {
    std::vector<std::uint32_t> want;
    for (const Point q : to)
      want.push_back(q == from ? 0 : solver::direction_key(q.x - std::int64_t{from.x}, q.y - std::int64_t{from.y}));
    for (const solver::Isa isa : solver::supported_isas()) {
      std::vector<std::uint32_t> got(to.size());
      solver::kernels_for(isa).edge_keys(from, to.data(), to.size(), got.data());
      for (std::size_t j = 0; j < to.size(); ++j) {
        if (to[j] == from) continue;  // no direction
        ASSERT_EQ(got[j], want[j]) << solver::name(isa) << " from " << from.x << " " << from.y << " to " << j;
      }
    }
  }
}

// Every form of the edge-records kernel keeps exactly the records of its
// key range, in order: rows of every length about the vector width, keys
// at both ends of a range and at both ends of all of them.
TEST(EdgeRecords, EveryFormKeepsTheRangeInOrder) {
  std::mt19937_64 rng(44);
  const std::uint64_t all = (std::uint64_t{1} << 31) + 1;
  const std::vector<solver::KeyRange> ranges = {
      {0, all}, {0, 1}, {5, 6}, {5, 5}, {1u << 20, 3u << 20}, {(1u << 31) - 1, all}, {1u << 31, all}};
  for (std::size_t count : {0, 1, 7, 8, 9, 16, 23, 100}) {
    std::vector<std::uint32_t> keys(count);
    std::vector<std::int32_t> to(count);
    for (const solver::KeyRange range : ranges) {
      for (std::size_t j = 0; j < count; ++j) {
        // Keys near the range's ends as often as anywhere else.
        const std::uint64_t near[] = {range.first, range.end, range.end - 1, range.first - 1, rng() % all};
        keys[j] = static_cast<std::uint32_t>(std::min<std::uint64_t>(near[rng() % 5], all - 1));
        to[j] = static_cast<std::int32_t>(rng() % (std::uint64_t{1} << solver::kSweepEndBits));
      }
      const std::uint32_t from = static_cast<std::uint32_t>(rng() % (std::uint64_t{1} << solver::kSweepEndBits));
      std::vector<std::uint64_t> want;
      for (std::size_t j = 0; j < count; ++j) {
        if (keys[j] >= range.first && keys[j] < range.end)
          want.push_back(std::uint64_t{keys[j]} << 32 |
                         solver::sweep_edge(from, static_cast<std::uint32_t>(to[j]), false));
      }
      for (const solver::Isa isa : solver::supported_isas()) {
        std::vector<std::uint64_t> got(count);
        got.resize(solver::kernels_for(isa).edge_records(keys.data(), to.data(), count, from, range, got.data()));
        EXPECT_EQ(got, want) << solver::name(isa) << ", " << count << " records, range " << range.first << " to "
                             << range.end;
      }
    }
  }
}

// Every form of the pocket-row kernel keeps exactly the candidates placed
// after the row's own, in order: rows of every length about the vector
// widths, places equal to the row's own (not kept), just above and below
// it, and at the ends of the int range.
TEST(PocketRow, EveryFormKeepsTheLaterPlacesInOrder) {
  std::mt19937_64 rng(45);
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  for (std::size_t count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 100}) {
    for (const std::int32_t place : {0, 5, kMost - 1, -kMost}) {
      std::vector<std::int32_t> places(count), numbers(count);
      std::vector<Point> to(count);
      for (std::size_t j = 0; j < count; ++j) {
        const std::int32_t near[] = {place, place + 1, place - 1, kMost, static_cast<std::int32_t>(rng() % 1000)};
        places[j] = near[rng() % 5];
        numbers[j] = static_cast<std::int32_t>(rng());
        to[j] = {static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng())};
      }
      std::vector<Point> want_to;
      std::vector<std::int32_t> want_numbers;
      for (std::size_t j = 0; j < count; ++j) {
        if (places[j] <= place) continue;
        want_to.push_back(to[j]);
        want_numbers.push_back(numbers[j]);
      }
      for (const solver::Isa isa : solver::supported_isas()) {
        std::vector<Point> got_to(count);
        std::vector<std::int32_t> got_numbers(count);
        const std::size_t kept = solver::kernels_for(isa).pocket_row(places.data(), to.data(), numbers.data(), count,
                                                                     place, got_to.data(), got_numbers.data());
        got_to.resize(kept);
        got_numbers.resize(kept);
        EXPECT_EQ(got_to, want_to) << solver::name(isa) << ", " << count << " candidates, place " << place;
        EXPECT_EQ(got_numbers, want_numbers) << solver::name(isa) << ", " << count << " candidates, place " << place;
      }
    }
  }
}

}  // namespace
