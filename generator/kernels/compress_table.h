// Lane indices that move the kept lanes of an 8-bit mask to the front: the
// compress that AVX2 lacks, done by one permute or one add of a row.
#pragma once

#include <cstdint>

namespace generator {

struct CompressTable {
  alignas(32) std::uint32_t lanes[256][8];
  constexpr CompressTable() : lanes() {
    for (int mask = 0; mask < 256; ++mask) {
      int at = 0;
      for (int lane = 0; lane < 8; ++lane) {
        if ((mask >> lane) & 1) lanes[mask][at++] = static_cast<std::uint32_t>(lane);
      }
    }
  }
};
inline constexpr CompressTable kCompress;

}  // namespace generator
