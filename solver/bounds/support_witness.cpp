// The polygon behind the support bound: its lines traced back through the
// path, and a convex chain through what they keep in each pocket.
//
// With the lines fixed, the candidates a pocket keeps lie strictly left of
// the lines at both its corners, and so does the hull chain through them;
// the chains' edges at a corner then turn left across its line. Only the
// cut corner's line may differ between the two ends of the path (where its
// range is wider than one gap): it is made one, at a small loss.
#include <algorithm>

#include "bounds/support_bound.h"

namespace solver {

std::int64_t SupportBound::witness(std::span<const std::int32_t> candidates, std::vector<std::int32_t>& joined) {
  joined.clear();
  const std::size_t m = corners_.size();
  if (placed_.empty() || m < 2) return 0;
  // The lines that keep the most candidates (the hull drops what the lost
  // triples stand for, and more where it must).
  path(first_, best_low_, best_high_, false);
  const auto layer = [this](std::size_t t) { return layers_.data() + layer_begin_[t]; };
  // Back from the end of the path: at each corner the gap that gave the
  // best, and in each pocket what the lines on both sides keep.
  const std::int32_t* end = layer(m);
  const auto end_gap = static_cast<std::int32_t>(std::max_element(end + best_low_, end + best_high_) - end);
  std::int32_t gap = end_gap;
  keep_.assign(placed_.size(), 0);
  for (std::size_t step = m; step-- > 0;) {
    const std::size_t j = (first_ + step) % m;
    const std::int32_t* values = layer(step);
    const auto gaps = static_cast<std::size_t>(gaps_[j]);
    count_from_.assign(gaps + 1, 0);
    for (const Term& term : terms_[j]) {
      if (term.after < gap && term.weight > 0) ++count_from_[static_cast<std::size_t>(term.before)];
    }
    for (std::size_t g = gaps; g-- > 0;) count_from_[g] += count_from_[g + 1];
    std::size_t chosen = 0;
    for (std::size_t g = 1; g < gaps; ++g) {
      if (values[g] + count_from_[g] > values[chosen] + count_from_[chosen]) chosen = g;
    }
    for (const std::int32_t s : members_[j]) {
      const auto place = static_cast<std::size_t>(s);
      keep_[place] = rank_after_[place] < gap && rank_before_[place] >= static_cast<std::int32_t>(chosen) ? 1 : 0;
    }
    gap = static_cast<std::int32_t>(chosen);
  }
  // The cut corner's line may sit in different gaps at the two ends: it
  // takes one of them, and the pocket on the other side drops what that
  // line does not keep, whichever drops fewer.
  if (gap != end_gap) {
    const std::size_t after = first_, before = (first_ + m - 1) % m;
    const auto dropped = [&](std::size_t pocket, auto drops) {
      std::size_t count = 0;
      for (const std::int32_t s : members_[pocket]) {
        const auto place = static_cast<std::size_t>(s);
        count += keep_[place] != 0 && drops(place) ? 1 : 0;
      }
      return count;
    };
    const auto below_end = [&](std::size_t place) { return rank_before_[place] < end_gap; };
    const auto not_below_start = [&](std::size_t place) { return rank_after_[place] >= gap; };
    const bool take_end = dropped(after, below_end) <= dropped(before, not_below_start);
    for (const std::int32_t s : members_[take_end ? after : before]) {
      const auto place = static_cast<std::size_t>(s);
      if (take_end ? below_end(place) : not_below_start(place)) keep_[place] = 0;
    }
  }
  chain_.clear();
  for (std::size_t j = 0; j < m; ++j) {
    chain_.push_back(-1 - static_cast<std::int32_t>(j));
    kept_.clear();
    for (const std::int32_t s : members_[j]) {
      if (keep_[static_cast<std::size_t>(s)] != 0) kept_.push_back(s);
    }
    append_hull(corners_[j], corners_[(j + 1) % m], kept_);
  }
  // Strictly convex: each chain turns left, and at each corner the edges
  // in and out lie on either side of its line's direction.
  for (const std::int32_t entry : chain_) {
    if (entry >= 0) joined.push_back(candidates[static_cast<std::size_t>(entry)]);
  }
  return static_cast<std::int64_t>(joined.size());
}

void SupportBound::append_hull(Point a, Point b, std::vector<std::int32_t>& kept) {
  // By angle about a, which sees every kept point beyond the edge and left
  // of a's line. Of the points on one ray from a the scan keeps the last,
  // and the nearest is put last: it leaves the chain more room to turn
  // (the outer hull would keep the farthest, and lose the points after it
  // that it hides).
  std::sort(kept.begin(), kept.end(), [&](std::int32_t x, std::int32_t y) {
    const Vec u = placed_[static_cast<std::size_t>(x)] - a, v = placed_[static_cast<std::size_t>(y)] - a;
    const Wide turn = cross(u, v);
    if (turn != 0) return turn > 0;
    return squared_length(u) > squared_length(v);
  });
  // A Graham scan from a, closed at b; -1 stands for a, -2 for b.
  const auto at = [&](std::int32_t entry) {
    return entry == -1 ? a : entry == -2 ? b : placed_[static_cast<std::size_t>(entry)];
  };
  hull_.assign(1, -1);
  const auto push = [&](std::int32_t entry) {
    while (hull_.size() >= 2 && orientation(at(hull_[hull_.size() - 2]), at(hull_.back()), at(entry)) <= 0) {
      hull_.pop_back();
    }
    hull_.push_back(entry);
  };
  for (const std::int32_t x : kept) push(x);
  push(-2);
  chain_.insert(chain_.end(), hull_.begin() + 1, hull_.end() - 1);
}

}  // namespace solver
