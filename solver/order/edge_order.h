// Every directed edge between distinct points, in order of direction, in
// bounded memory: the sweep behind the bounds of largest_convex.h.
//
// Each edge gets its direction key (kernels/direction_key.h), and edges are
// produced a chunk of key ranges at a time: a first scan of all pairs counts the keys' top 16 bits,
// which size the chunks; each later scan places the edges of one chunk in at
// most 257 buckets of its key range (few enough that every place being
// written stays in cache), each bucket is radix-sorted by the rest of its key
// in cache, then exactly within runs of equal keys (equal_keys.h).
//
// Cost: O(n^2) per chunk and O(n^2) memory-free counting, so O(n^2 (1 + n^2 /
// capacity)) time in all; 8 bytes an edge held, O(capacity + n) memory.
// Verified against a plain sort of all edges by direction_less (hull.h) in
// the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/hull.h"
#include "order/radix_sort.h"

namespace solver {

// A directed edge of the order in 8 bytes: its key (bits 32..62), its ends
// (16 bits each), and a flag on the first edge of each group of equal
// directions, as the sweeps' edges have (kernels/sweep_edge.h). One word, so
// that a chunk of the order is one array and costs 8 bytes an edge.
class OrderedEdge {
 public:
  // A view of one word of a chunk, so that a loop over the chunk reads edges.
  OrderedEdge(std::uint64_t bits) : bits_(bits) {}  // NOLINT(google-explicit-constructor)

  std::uint32_t from() const { return static_cast<std::uint32_t>(bits_ >> 16) & 0xFFFFu; }
  std::uint32_t to() const { return static_cast<std::uint32_t>(bits_) & 0xFFFFu; }
  // The edge before it in the order points another way (or there is none).
  bool starts_group() const { return (bits_ >> 63) != 0; }

 private:
  std::uint64_t bits_;
};

// Calls `chunk(edges)` with consecutive pieces of the order; within a piece,
// edges[i] and edges[i + 1] point the same way unless edges[i + 1].starts_group().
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

  // Each word is an OrderedEdge.
  std::span<const std::uint64_t> edges() const { return edges_; }

 private:
  static constexpr int kBinShift = 15;  // pieces are ranges of the top 16 key bits

  void collect(std::uint32_t first_bin, std::uint32_t end_bin);
  void sort_exactly();

  std::span<const Point> points_;
  std::vector<std::uint64_t> bin_count_;
  std::uint32_t next_bin_ = 0;
  std::size_t capacity_;
  // The piece is placed in at most kBuckets buckets of 2^bucket_shift_ keys
  // each, few enough that the places being written stay in cache; each is
  // then sorted by the rest of its key.
  static constexpr std::uint32_t kBuckets = 256;
  int bucket_shift_ = kBinShift;
  std::vector<std::uint64_t> bucket_start_;  // where each bucket of the piece begins
  std::vector<std::uint64_t> edges_;
  RadixScratch scratch_;
};

template <class Chunk>
void for_each_edge_chunk(std::span<const Point> points, std::size_t capacity, Chunk&& chunk) {
  EdgeOrder order(points, capacity);
  while (order.next()) chunk(order.edges());
}

}  // namespace solver
