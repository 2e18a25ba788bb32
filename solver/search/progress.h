// What a long decision reports as it goes, for a caller that shows it: each
// stage as it begins and ends, and where the search is, every so much work.
// The decision never waits on it, and a null Progress costs nothing but a
// test between slices of work.
#pragma once

#include <cstdint>
#include <string>

namespace solver {

class Progress {
 public:
  virtual ~Progress() = default;

  // A stage's line: "table of largest polygons: 52 at most", say.
  virtual void stage(const std::string& text) = 0;

  // The search is at a prefix of `depth` corners of k, has reached
  // `deepest` at most, and has made `tried` candidate tests in all (each
  // completion test counting its share). Called about every million tests.
  virtual void searching(std::int64_t depth, std::int64_t deepest, std::int32_t k, std::uint64_t tried) = 0;
};

}  // namespace solver
