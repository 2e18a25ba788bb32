// The support bound: the directions at each corner ranked, and the longest
// path of counts around the corners.
#include "bounds/support_bound.h"

#include <algorithm>
#include <limits>

namespace solver {
namespace {

// Below any count a path can reach, with room to add every candidate.
constexpr std::int32_t kUnreachable = std::numeric_limits<std::int32_t>::min() / 2;

}  // namespace

std::int64_t SupportBound::operator()(const GrowingPolygon& polygon, std::span<const std::int32_t> candidates,
                                      std::span<const Point> points, std::int64_t enough) {
  corners_ = polygon.corners();
  placed_.clear();
  if (candidates.empty()) return 0;  // and no witness
  const std::size_t m = corners_.size();
  if (members_.size() < m) members_.resize(m);
  if (terms_.size() < m) terms_.resize(m);
  for (std::size_t j = 0; j < m; ++j) members_[j].clear();
  for (const std::int32_t c : candidates) {
    const Point q = points[static_cast<std::size_t>(c)];
    members_[polygon.pocket_of(q)].push_back(static_cast<std::int32_t>(placed_.size()));
    placed_.push_back(q);
  }
  rank_before_.assign(placed_.size(), 0);
  rank_after_.assign(placed_.size(), 0);
  gaps_.assign(m, 0);
  std::size_t first = 0;
  for (std::size_t j = 0; j < m; ++j) {
    gaps_[j] = rank_corner(j);
    if (gaps_[j] < gaps_[first]) first = j;
  }
  for (std::size_t j = 0; j < m; ++j) make_terms(j);
  const auto gaps = static_cast<std::size_t>(gaps_[first]);
  const std::size_t ranges = std::min(std::max<std::size_t>(cut_ranges_, 1), gaps);
  first_ = first;
  ranges_.clear();
  for (std::size_t r = 0; r < ranges; ++r) {
    const auto low = static_cast<std::int32_t>(gaps * r / ranges);
    const auto high = static_cast<std::int32_t>(gaps * (r + 1) / ranges);
    ranges_.push_back({low, high, path(first, low, high, true)});
  }
  if (ranges_.empty()) return -1;
  // The first range of the largest bound.
  const auto best = [&] {
    return std::max_element(ranges_.begin(), ranges_.end(),
                            [](const Range& a, const Range& b) { return a.most < b.most; });
  };
  for (std::size_t runs = 0; runs + 2 <= refine_paths_; runs += 2) {
    const auto widest = best();
    if (widest->most < enough || widest->high - widest->low <= 1) break;
    const Range range = *widest;
    const std::int32_t middle = range.low + (range.high - range.low) / 2;
    *widest = {range.low, middle, path(first, range.low, middle, true)};
    ranges_.push_back({middle, range.high, path(first, middle, range.high, true)});
  }
  const Range& chosen = *best();
  best_low_ = chosen.low;
  best_high_ = chosen.high;
  return chosen.most;
}

void SupportBound::make_terms(std::size_t j) {
  std::vector<Term>& terms = terms_[j];
  terms.clear();
  for (const std::int32_t s : members_[j]) {
    const auto place = static_cast<std::size_t>(s);
    terms.push_back({rank_before_[place], rank_after_[place], 1});
  }
  // By angle about the pocket's first corner (its rank there), a chain
  // takes its points in order, so three in a row that do not turn left (or
  // two on one ray from the corner) are never all in it: one of each such
  // triple, taken apart from the others, is lost where all three are kept.
  by_angle_ = members_[j];
  std::sort(by_angle_.begin(), by_angle_.end(), [this](std::int32_t a, std::int32_t b) {
    return rank_before_[static_cast<std::size_t>(a)] < rank_before_[static_cast<std::size_t>(b)];
  });
  for (std::size_t i = 0; i + 2 < by_angle_.size();) {
    const auto x = static_cast<std::size_t>(by_angle_[i]), y = static_cast<std::size_t>(by_angle_[i + 1]),
               z = static_cast<std::size_t>(by_angle_[i + 2]);
    const bool lost = rank_before_[x] == rank_before_[y] || rank_before_[y] == rank_before_[z] ||
                      orientation(placed_[x], placed_[y], placed_[z]) <= 0;
    if (!lost) {
      ++i;
      continue;
    }
    terms.push_back({std::min({rank_before_[x], rank_before_[y], rank_before_[z]}),
                     std::max({rank_after_[x], rank_after_[y], rank_after_[z]}), -1});
    i += 3;
  }
  // By rank at the pocket's second corner, where the path's sweep meets them.
  std::sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return a.after < b.after; });
}

std::int32_t SupportBound::rank_corner(std::size_t j) {
  const std::size_t m = corners_.size();
  const Point c = corners_[j];
  thresholds_.clear();
  // The pocket before the corner: kept where t is above the direction from
  // the candidate to the corner; the pocket after: where t is below the
  // direction from the corner to the candidate.
  for (const std::int32_t s : members_[(j + m - 1) % m]) {
    thresholds_.push_back({c - placed_[static_cast<std::size_t>(s)], s, false});
  }
  for (const std::int32_t s : members_[j]) thresholds_.push_back({placed_[static_cast<std::size_t>(s)] - c, s, true});
  // All within the range of t, less than a half turn wide or a half turn
  // open at both ends: one cross product orders any two.
  std::sort(thresholds_.begin(), thresholds_.end(),
            [](const Threshold& a, const Threshold& b) { return cross(a.direction, b.direction) > 0; });
  std::int32_t rank = -1;
  for (std::size_t i = 0; i < thresholds_.size(); ++i) {
    if (i == 0 || cross(thresholds_[i - 1].direction, thresholds_[i].direction) != 0) ++rank;
    const auto who = static_cast<std::size_t>(thresholds_[i].who);
    if (thresholds_[i].after) {
      rank_before_[who] = rank;
    } else {
      rank_after_[who] = rank;
    }
  }
  // Gap g lies above ranks below g and below the rest.
  return rank + 2;
}

std::int64_t SupportBound::path(std::size_t first, std::int32_t low, std::int32_t high, bool lost_triples) {
  const std::size_t m = corners_.size();
  // best_[g]: the most candidates of the pockets so far with t at the
  // current corner in gap g.
  best_.assign(static_cast<std::size_t>(gaps_[first]), kUnreachable);
  std::fill(best_.begin() + low, best_.begin() + high, 0);
  layers_.clear();
  layer_begin_.clear();
  for (std::size_t step = 0; step < m; ++step) {
    layer_begin_.push_back(layers_.size());
    layers_.insert(layers_.end(), best_.begin(), best_.end());
    const std::size_t j = (first + step) % m, next = (j + 1) % m;
    // A tree of maxima over the gaps at corner j, with adds over prefixes:
    // a candidate of pocket j is kept from gap 0 up to its rank there (and
    // a lost triple's term taken off likewise).
    const std::size_t gaps = best_.size();
    std::size_t size = 1;
    while (size < gaps) size <<= 1;
    tree_.assign(2 * size, kUnreachable);
    added_.assign(size, 0);
    std::copy(best_.begin(), best_.end(), tree_.begin() + static_cast<std::ptrdiff_t>(size));
    for (std::size_t i = size - 1; i >= 1; --i) tree_[i] = std::max(tree_[2 * i], tree_[2 * i + 1]);
    const auto add_through = [&](std::size_t last, std::int32_t weight) {
      const auto apply = [&](std::size_t i) {
        tree_[i] += weight;
        if (i < size) added_[i] += weight;
      };
      std::size_t l = size, r = size + last + 1;
      for (; l < r; l >>= 1, r >>= 1) {
        if ((l & 1) != 0) apply(l++);
        if ((r & 1) != 0) apply(--r);
      }
      for (std::size_t i = (size + last) >> 1; i >= 1; i >>= 1) {
        tree_[i] = std::max(tree_[2 * i], tree_[2 * i + 1]) + added_[i];
      }
    };
    // Gap g at the next corner keeps the candidates whose rank there is below g.
    const auto next_gaps = static_cast<std::size_t>(gaps_[next]);
    best_.assign(next_gaps, kUnreachable);
    const std::vector<Term>& terms = terms_[j];
    std::size_t taken = 0;
    for (std::size_t g = 0; g < next_gaps; ++g) {
      for (; taken < terms.size() && terms[taken].after < static_cast<std::int32_t>(g); ++taken) {
        if (lost_triples || terms[taken].weight > 0) {
          add_through(static_cast<std::size_t>(terms[taken].before), terms[taken].weight);
        }
      }
      best_[g] = tree_[1];
    }
  }
  layer_begin_.push_back(layers_.size());
  layers_.insert(layers_.end(), best_.begin(), best_.end());
  return *std::max_element(best_.begin() + low, best_.begin() + high);
}

}  // namespace solver
