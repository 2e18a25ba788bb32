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
#include <type_traits>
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

// How a LineStage keeps each destination's fill: a count of a byte, from
// which the next place is computed, or a pointer to the next place, whose
// alignment says when a line is full. Which is faster depends on the
// processor (policy.h, round_stage).
enum class LineFill { kCount, kPointer };

// kValues staged values for each destination, a whole number of lines:
// several lines to a destination mean fewer hand-overs, each of which is a
// branch the processor cannot predict.
template <std::size_t kDestinations, std::size_t kValues = kLine, LineFill kFill = LineFill::kCount>
class LineStage {
  static_assert(kValues % kLine == 0 && (kValues & (kValues - 1)) == 0 && kValues <= 256);
  static constexpr std::size_t kBytes = kValues * sizeof(std::uint32_t);

 public:
  static constexpr LineFill kFillKind = kFill;

  LineStage() {
    if constexpr (kFill == LineFill::kPointer) {
      for (std::size_t to = 0; to < kDestinations; ++to) fill_[to] = lines_[to];
    }
  }
  LineStage(const LineStage&) = delete;
  LineStage& operator=(const LineStage&) = delete;

  // Stages v for `to`; returns the kValues staged values when v fills them
  // (they are then empty again), or nullptr.
  const std::uint32_t* add(std::size_t to, std::uint32_t v) {
    if constexpr (kFill == LineFill::kPointer) {
      std::uint32_t* next = fill_[to];
      *next++ = v;
      if ((reinterpret_cast<std::uintptr_t>(next) & (kBytes - 1)) != 0) [[likely]] {
        fill_[to] = next;
        return nullptr;
      }
      fill_[to] = lines_[to];
      return lines_[to];
    } else {
      const unsigned held = fill_[to];
      lines_[to][held] = v;
      const unsigned next = (held + 1) & (kValues - 1);
      fill_[to] = static_cast<std::uint8_t>(next);
      return next == 0 ? lines_[to] : nullptr;
    }
  }

  // Takes what is staged for `to`, fewer than kValues.
  std::span<const std::uint32_t> take_rest(std::size_t to) {
    if constexpr (kFill == LineFill::kPointer) {
      const auto held = static_cast<std::size_t>(fill_[to] - lines_[to]);
      fill_[to] = lines_[to];
      return {lines_[to], held};
    } else {
      const std::size_t held = fill_[to];
      fill_[to] = 0;
      return {lines_[to], held};
    }
  }

 private:
  alignas(kBytes) std::uint32_t lines_[kDestinations][kValues];
  // Each destination's fill, read and written back for every value: which
  // of the two is faster differs by processor (the figures are in
  // policy.h, beside round_stage).
  using Fill = std::conditional_t<kFill == LineFill::kPointer, std::uint32_t*, std::uint8_t>;
  std::array<Fill, kDestinations> fill_{};
};

}  // namespace generator
