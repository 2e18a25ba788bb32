// Software write combining: values dealt to many destinations reach each one
// a whole cache line at a time, from one line per destination that stays in
// the first-level cache, and are written with streaming stores. The
// destinations are far larger than the caches and are read back only once,
// so writing them without first reading them in halves their memory traffic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace generator {

// Values to a cache line.
inline constexpr std::size_t kLine = 16;

// Copies a staged line to `to` (64-byte aligned) with streaming stores.
inline void stream_line(std::uint32_t* to, const std::uint32_t* from) {
#if defined(__SSE2__)
  for (std::size_t i = 0; i < kLine; i += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_load_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
#else
  std::memcpy(to, from, kLine * sizeof(std::uint32_t));
#endif
}

// Orders the streamed lines before any later read of them.
inline void streamed_lines_done() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

template <std::size_t kDestinations>
class LineStage {
 public:
  // Stages v for `to`; returns the line when v fills it (the line is then
  // empty again), or nullptr.
  const std::uint32_t* add(std::size_t to, std::uint32_t v) {
    lines_[to][held_[to]] = v;
    if (++held_[to] < kLine) return nullptr;
    held_[to] = 0;
    return lines_[to];
  }

  // Takes what is staged for `to`, a part of a line.
  std::span<const std::uint32_t> take_rest(std::size_t to) {
    const std::size_t held = held_[to];
    held_[to] = 0;
    return {lines_[to], held};
  }

 private:
  alignas(64) std::uint32_t lines_[kDestinations][kLine];
  std::array<std::uint8_t, kDestinations> held_{};
};

}  // namespace generator
