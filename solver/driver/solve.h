// The solver from input to answer: read n and k, read and search the capped
// points, and if that finds nothing read and search all n.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "input/token_reader.h"

namespace solver {

// Bad input: the message says what was wrong and where.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one point, x first; `number` (1-based) and `count` name it in errors.
Point read_point(TokenReader& reader, std::int64_t number, std::int32_t count);

// Reads the instance and returns the corners of the first k points in strictly
// convex position (empty for k = 0), or nothing if there are none. Reads no
// further than the answer needs. Throws InputError on bad input.
std::optional<std::vector<Point>> solve(TokenReader& reader);

// Appends "x y" with no line end.
void write_point(std::string& out, Point p);

// "Yes\n" and one corner per line, or "No\n".
std::string format_answer(const std::optional<std::vector<Point>>& answer);

}  // namespace solver
