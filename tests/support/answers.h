// The corners of a solver answer, once its indices are checked against the
// points they name: each index of a corner is an input index of that point,
// and no index comes twice.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "input/instance_text.h"

namespace testing_support {

inline std::optional<std::vector<solver::Point>> checked_corners(const std::optional<solver::Answer>& answer,
                                                                 const std::vector<solver::Point>& points) {
  if (!answer) return std::nullopt;
  EXPECT_EQ(answer->indices.size(), answer->corners.size());
  std::set<std::int32_t> seen;
  for (std::size_t i = 0; i < answer->corners.size() && i < answer->indices.size(); ++i) {
    const std::int32_t index = answer->indices[i];
    EXPECT_TRUE(index >= 0 && static_cast<std::size_t>(index) < points.size()) << index;
    if (index >= 0 && static_cast<std::size_t>(index) < points.size()) {
      EXPECT_EQ(points[static_cast<std::size_t>(index)], answer->corners[i]) << "corner " << i;
    }
    EXPECT_TRUE(seen.insert(index).second) << "index " << index << " twice";
  }
  return answer->corners;
}

}  // namespace testing_support
