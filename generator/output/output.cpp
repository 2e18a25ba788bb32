#include "output/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "kernels/cpu.h"
#include "kernels/decimal_kernels.h"

namespace generator {

WriteError::WriteError(int error_number) : std::runtime_error("write failed"), error(error_number) {}

namespace {

Output::NineDigits fastest_nine_digits(bool vectors) {
#if defined(__x86_64__)
  if (vectors && cpu().avx512_bytes) return decimal::put_nine_digits_avx512;
#else
  (void)vectors;
#endif
  return nullptr;
}

}  // namespace

Output::Output(int fd, std::size_t capacity, bool vectors, std::optional<PipeGift::Pages> gift)
    : fd_(fd),
      owned_(new char[std::max(capacity, 4 * kSlack)]),
      buffer_(owned_.get()),
      capacity_(std::max(capacity, 4 * kSlack)),
      nine_digits_(fastest_nine_digits(vectors)) {
  if (gift) gift_.emplace(fd, *gift);
}

void Output::put(std::int32_t value) {
  reserve(12);
  char* const start = buffer_ + used_;
  used_ += static_cast<std::size_t>(std::to_chars(start, start + 12, value).ptr - start);
}

void Output::put_ascending(std::span<const std::uint32_t> values) {
  std::size_t i = 0;
  // Below 1000 there are no thousands to share (and no leading zeros).
  for (; i < values.size() && values[i] < 1000; ++i) put(values[i], ' ');
  while (i < values.size()) {
    const std::size_t room = (capacity_ - kSlack) / kLongest / 2;
    const std::size_t chunk = std::min(values.size() - i, room);
    reserve(chunk * kLongest);
    std::span<const std::uint32_t> part = values.subspan(i, chunk);
    char* out = buffer_ + used_;
    if (nine_digits_ != nullptr) {
      // The values of nine digits, eight at a time in vector lanes.
      const auto nine = std::lower_bound(part.begin(), part.end(), 100'000'000u);
      const auto ten = std::lower_bound(nine, part.end(), 1'000'000'000u);
      const auto eights = static_cast<std::size_t>(ten - nine) / 8 * 8;
      if (eights > 0) {
        const auto before = static_cast<std::size_t>(nine - part.begin());
        out = put_run(out, part.first(before));
        out = nine_digits_(out, part.data() + before, eights);
        part = part.subspan(before + eights);
      }
    }
    out = put_run(out, part);
    used_ = static_cast<std::size_t>(out - buffer_);
    i += chunk;
  }
}

char* Output::put_run(char* out, std::span<const std::uint32_t> values) {
  if (values.empty()) return out;
  // Where the values lie close, several share their thousands, which are
  // formatted once; a little further apart, each value's digits are the last
  // value's plus the step; further still, every value is formatted afresh,
  // without a branch. The switches are where the measured costs cross: at
  // random steps averaging about 48 and 512.
  const std::uint64_t span = values.back() - values.front();
  if (span < 48 * std::uint64_t{values.size()}) return put_dense(out, values);
  if (span < 512 * std::uint64_t{values.size()}) return put_stepped(out, values);
  return put_sparse(out, values);
}

char* Output::put_dense(char* out, std::span<const std::uint32_t> values) {
  for (const std::uint32_t v : values) {
    const std::uint32_t thousands = v / 1000;
    if (thousands != thousands_) {
      thousands_ = thousands;
      thousands_length_ = static_cast<std::size_t>(decimal::length(thousands));
      thousands_digits_ = decimal::eight_digits(thousands) >> (8 * (8 - thousands_length_));
    }
    std::memcpy(out, &thousands_digits_, 8);
    out += thousands_length_;
    std::memcpy(out, decimal::kTriples.text.data() + 4 * std::size_t{v - thousands * 1000}, 4);
    out += 4;
  }
  return out;
}

char* Output::put_stepped(char* out, std::span<const std::uint32_t> values) {
  decimal::Counter counter(values.front());
  for (const std::uint32_t v : values) out = counter.step_to(v, out);
  return out;
}

char* Output::put_sparse(char* out, std::span<const std::uint32_t> values) {
  // The values ascend, so the length of their thousands only grows.
  std::uint32_t length = static_cast<std::uint32_t>(decimal::length(values.front() / 1000));
  std::uint64_t longer = decimal::kPowers[length];
  for (const std::uint32_t v : values) {
    const std::uint32_t thousands = v / 1000;
    while (thousands >= longer) longer = decimal::kPowers[++length];
    const std::uint64_t digits = decimal::eight_digits(thousands) >> (8 * (8 - length));
    std::memcpy(out, &digits, 8);
    out += length;
    std::memcpy(out, decimal::kTriples.text.data() + 4 * std::size_t{v - thousands * 1000}, 4);
    out += 4;
  }
  return out;
}

void Output::flush() { write_out(false); }

void Output::write_out(bool keep_last) {
  const std::size_t bytes = keep_last ? used_ - 1 : used_;
  if (bytes == 0) return;
  if (gift_ && gift_->active()) {
    const char last = keep_last ? buffer_[bytes] : '\0';
    if (gift_->hand_over(bytes)) {
      // The region has fresh pages now.
      buffer_[0] = last;
      used_ -= bytes;
      return;
    }
  }
  const char* p = buffer_;
  for (std::size_t left = bytes; left > 0;) {
    const ssize_t done = ::write(fd_, p, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      throw WriteError(errno);
    }
    p += done;
    left -= static_cast<std::size_t>(done);
  }
  std::memmove(buffer_, buffer_ + bytes, used_ - bytes);
  used_ -= bytes;
  if (gift_ && owned_ && keep_last) {
    // The first chunk is out and more is to come: the rest goes by gift,
    // where the pipe takes it.
    if (gift_->start()) {
      std::memcpy(gift_->data(), buffer_, used_);
      buffer_ = gift_->data();
      capacity_ = PipeGift::kBytes;
      owned_.reset();
    } else {
      gift_.reset();
    }
  }
}

void enlarge_pipe(int fd, std::size_t bytes) {
#ifdef F_SETPIPE_SZ
  if (is_pipe(fd)) fcntl(fd, F_SETPIPE_SZ, static_cast<int>(bytes));
#else
  (void)fd;
  (void)bytes;
#endif
}

}  // namespace generator
