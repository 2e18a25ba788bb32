// The text of an instance and of an answer: the counts and points read from
// tokens, with a message for every way they can be wrong, and the answer
// written as "Yes" and its corners or "No".
#pragma once

#include <cstdint>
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

// Reads a count (n or k, named `name` in errors), which must not be
// negative; `at_end` is the message when the input holds no further token.
std::int32_t read_count(TokenReader& reader, const std::string& name, const std::string& at_end);

// Reads one point, x first; `number` (1-based) of `count` names it in
// errors, and where the input ends early the message says what n and k
// were read as (a forgotten k takes the first coordinate's place).
Point read_point(TokenReader& reader, std::int64_t number, std::int32_t count, std::int32_t k);

// Appends "x y" with no line end.
void write_point(std::string& out, Point p);

// A positive answer: the corners in the order they are printed, and the
// input index (0-based) of each.
struct Answer {
  std::vector<Point> corners;
  std::vector<std::int32_t> indices;
};

// "Yes\n" and one line per corner, "x y" or (with `indices`) the corner's
// input index; or "No\n".
std::string format_answer(const std::optional<Answer>& answer, bool indices = false);

}  // namespace solver
