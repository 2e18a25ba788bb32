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

// Copies kValues staged values (whole lines) to `to` (64-byte aligned) with
// streaming stores.
template <std::size_t kValues = kLine>
inline void stream_line(std::uint32_t* to, const std::uint32_t* from) {
  static_assert(kValues % kLine == 0);
#if defined(__SSE2__)
  for (std::size_t i = 0; i < kValues; i += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_load_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
#else
  std::memcpy(to, from, kValues * sizeof(std::uint32_t));
#endif
}

// Orders the streamed lines before any later read of them.
inline void streamed_lines_done() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// kValues staged values for each destination, a whole number of lines:
// several lines to a destination mean fewer hand-overs, each of which is a
// branch the processor cannot predict.
template <std::size_t kDestinations, std::size_t kValues = kLine>
class LineStage {
  static_assert(kValues % kLine == 0 && (kValues & (kValues - 1)) == 0 && kValues <= 256);
  static constexpr std::size_t kBytes = kValues * sizeof(std::uint32_t);

 public:
  LineStage() = default;
  LineStage(const LineStage&) = delete;
  LineStage& operator=(const LineStage&) = delete;

  // Stages v for `to`; returns the kValues staged values when v fills them
  // (they are then empty again), or nullptr.
  const std::uint32_t* add(std::size_t to, std::uint32_t v) {
    const unsigned held = held_[to];
    lines_[to][held] = v;
    const unsigned next = (held + 1) & (kValues - 1);
    held_[to] = static_cast<std::uint8_t>(next);
    return next == 0 ? lines_[to] : nullptr;
  }

  // Takes what is staged for `to`, fewer than kValues.
  std::span<const std::uint32_t> take_rest(std::size_t to) {
    const std::size_t held = held_[to];
    held_[to] = 0;
    return {lines_[to], held};
  }

 private:
  alignas(kBytes) std::uint32_t lines_[kDestinations][kValues];
  // How many values each destination holds, a byte each. A pointer to the
  // next free place, read and written back for every value, made the
  // staging loop take twice as long (AMD EPYC with AVX2, 239 destinations).
  std::array<std::uint8_t, kDestinations> held_{};
};

}  // namespace generator
