// Counts, points and their messages; the answer's text.
#include "input/instance_text.h"

#include <charconv>
#include <limits>

namespace solver {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The message for a token that could not be read; `what` names the value.
[[noreturn]] void reject(TokenReader::Status status, const TokenReader& reader, const std::string& what,
                         const std::string& at_end) {
  // Both callers pass the status of the latest next() call, so excerpt() still quotes the token
  // that failed. An out-of-range token leaves the switch by the break and gets the message below
  // it.
  switch (status) {
    case TokenReader::Status::kEnd:
      throw InputError(at_end);
    case TokenReader::Status::kNotInteger:
      throw InputError(what + ": expected an integer, got " + quoted(reader.excerpt()));
    case TokenReader::Status::kOutOfRange:
    case TokenReader::Status::kOk:
      break;
  }
  throw InputError(what + ": " + quoted(reader.excerpt()) + " is outside the 32-bit range");
}

}  // namespace

std::int32_t read_count(TokenReader& reader, const std::string& name, const std::string& at_end) {
  std::int32_t value = 0;
  const TokenReader::Status status = reader.next(value);
  if (status != TokenReader::Status::kOk) reject(status, reader, name, at_end);
  // A minus sign is valid to the reader, so the sign is checked here; zero passes.
  if (value < 0) throw InputError(name + " is negative (" + std::to_string(value) + ")");
  return value;
}

Point read_point(TokenReader& reader, std::int64_t number, std::int32_t count, std::int32_t k) {
  Point p;
  TokenReader::Status status = reader.next(p.x);
  const bool x_read = status == TokenReader::Status::kOk;
  // y is read only after a good x, so status and the reader's excerpt both belong to the first
  // coordinate that failed, and x_read tells which one that was.
  if (x_read) status = reader.next(p.y);
  if (status == TokenReader::Status::kOk) return p;
  // Messages are built only here, off the path of every good point.
  const std::string where = "point " + std::to_string(number) + " of " + std::to_string(count);
  const std::string read_as = "; n and k were read as " + std::to_string(count) + " and " + std::to_string(k);
  // reject() never returns, so the call after this one is reached only when x was read and y
  // failed.
  if (!x_read) reject(status, reader, where + ": x", "input ends before " + where + read_as);
  reject(status, reader, where + ": y", "input ends inside " + where + " (y is missing)" + read_as);
}

void write_point(std::string& out, Point p) {
  // Room for the longest point, "-2147483648 -2147483648".
  constexpr std::size_t kCoordinate = std::numeric_limits<std::int32_t>::digits10 + 2;
  // digits10 is 9 for 32 bits, so kCoordinate is 11, a sign and ten digits; two of them and the
  // space make 23 bytes. to_chars writes no terminating zero, hence the append up to y_end.
  char text[2 * kCoordinate + 1];
  char* const x_end = std::to_chars(text, text + kCoordinate, p.x).ptr;
  *x_end = ' ';
  char* const y_end = std::to_chars(x_end + 1, x_end + 1 + kCoordinate, p.y).ptr;
  out.append(text, y_end);
}

std::string format_answer(const std::optional<Answer>& answer, bool indices) {
  if (!answer) return "No\n";
  std::string out = "Yes\n";
  // The loop runs over corners even when indices are printed, so indices must then hold at least
  // as many entries.
  for (std::size_t i = 0; i < answer->corners.size(); ++i) {
    if (indices) {
      out += std::to_string(answer->indices[i]);
    } else {
      write_point(out, answer->corners[i]);
    }
    out += '\n';
  }
  return out;
}

}  // namespace solver
