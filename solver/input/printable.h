// Bytes as a message may show them: printable ASCII as it is, every other
// byte as \xHH, so that a byte-order mark or a control character is seen
// for what it is.
#pragma once

#include <string>
#include <string_view>

namespace solver {

inline std::string printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

}  // namespace solver
