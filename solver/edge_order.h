// Every directed edge between distinct points, in order of direction, in
// bounded memory: the sweep behind the bounds of largest_convex.h.
//
// Each edge gets a 31-bit key that never decreases with its direction: the
// quadrant and the first 29 bits of a correctly rounded "diamond angle"
// (|dy| / (|dx| + |dy|), or |dx| / ..., by quadrant). Rounding is monotone, so
// the key is exact where it must be: a smaller key means a smaller direction,
// and equal directions have equal keys. Edges are produced a chunk of key
// ranges at a time: a first scan of all pairs counts the keys' top bits, each
// later scan places the edges of one chunk by those bits, and each bin is
// radix-sorted by the rest of its key in cache, then exactly (128-bit cross
// products) within runs of equal keys.
//
// Cost: O(n^2) per chunk and O(n^2) memory-free counting, so O(n^2 (1 + n^2 /
// capacity)) time in all and O(capacity + n) memory. Verified against a plain
// sort of all edges by direction_less (hull.h) in the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hull.h"

namespace solver {

struct DirectedEdge {
  std::uint32_t from;
  std::uint32_t to;
};

// The key of direction (dx, dy), a difference of two distinct 32-bit points;
// see above.
std::uint32_t direction_key(std::int64_t dx, std::int64_t dy);

// Calls `chunk(edges, group_end)` with consecutive pieces of the order; within
// a piece, edges[i] and edges[i + 1] point the same way unless group_end[i].
// A group of equal directions never spans two pieces. `points` must be
// distinct and sorted lower-left first (distinct_points), at most 65536 of
// them. `capacity` bounds the edges held at once,
// but for one range of 2^15 keys that holds more (many parallel edges), which
// is held whole.
template <class Chunk>
void for_each_edge_chunk(std::span<const Point> points, std::size_t capacity, Chunk&& chunk);

// The edge order's implementation, apart from the template above.
class EdgeOrder {
 public:
  EdgeOrder(std::span<const Point> points, std::size_t capacity);

  // Fills the next piece; false when every edge has been produced.
  bool next();

  std::span<const DirectedEdge> edges() const { return edges_; }
  // group_end()[i]: edges()[i + 1] points another way (or there is none).
  std::span<const std::uint8_t> group_end() const { return group_end_; }

 private:
  static constexpr int kBinShift = 15;  // pieces are ranges of the top 16 key bits

  void collect(std::uint32_t first_bin, std::uint32_t end_bin);
  void sort_exactly();

  std::span<const Point> points_;
  std::vector<std::uint64_t> bin_count_;
  std::uint32_t next_bin_ = 0;
  std::size_t capacity_;
  std::vector<std::uint64_t> bin_start_;  // where each bin of the piece begins
  std::vector<std::uint64_t> keyed_;      // key << 32 | from << 16 | to
  std::vector<std::uint64_t> scratch_;
  std::vector<DirectedEdge> edges_;
  std::vector<std::uint8_t> group_end_;
};

template <class Chunk>
void for_each_edge_chunk(std::span<const Point> points, std::size_t capacity, Chunk&& chunk) {
  EdgeOrder order(points, capacity);
  while (order.next()) chunk(order.edges(), order.group_end());
}

}  // namespace solver
