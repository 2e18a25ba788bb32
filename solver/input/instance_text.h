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

// Reads one point, x first; `number` (1-based) and `count` name it in errors.
Point read_point(TokenReader& reader, std::int64_t number, std::int32_t count);

// Appends "x y" with no line end.
void write_point(std::string& out, Point p);

// "Yes\n" and one corner per line, or "No\n".
std::string format_answer(const std::optional<std::vector<Point>>& answer);

}  // namespace solver
