// The output buffer: values, runs through the digits kernel, and the writes.
#include "output/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace generator {

// The floor of 4 * kSlack = 64 bytes keeps put_ascending() moving: (64 - 16) / 11 / 2 gives chunks
// of 2 values, where a tiny capacity would give 0 and loop forever.
Output::Output(int fd, std::size_t capacity, DigitsKernel digits, std::optional<PipeGift::Pages> gift)
    : fd_(fd),
      owned_(new char[std::max(capacity, 4 * kSlack)]),
      buffer_(owned_.get()),
      capacity_(std::max(capacity, 4 * kSlack)),
      digits_(digits) {
  if (gift) gift_.emplace(fd, *gift);
}

void Output::put(std::int32_t value) {
  reserve(12);
  char* const start = buffer_ + used_;
  used_ += static_cast<std::size_t>(std::to_chars(start, start + 12, value).ptr - start);
}

void Output::put_ascending(std::span<const std::uint32_t> values) {
  for (std::size_t i = 0; i < values.size();) {
    // Worked out afresh each pass, because reserve() may switch to the gift's region and so change
    // both buffer_ and capacity_.
    const std::size_t room = (capacity_ - kSlack) / kLongest / 2;
    const std::size_t chunk = std::min(values.size() - i, room);
    reserve(chunk * kLongest);
    char* const out = digits_(buffer_ + used_, values.data() + i, chunk);
    used_ = static_cast<std::size_t>(out - buffer_);
    i += chunk;
  }
}

void Output::flush() { write_out(false); }

void Output::write_out(bool keep_last) {
  // keep_last needs used_ > 0, which reserve() checks; at 0 the subtraction would wrap.
  const std::size_t bytes = keep_last ? used_ - 1 : used_;
  if (bytes == 0) return;
  if (gift_ && gift_->active()) {
    // Saved first, since hand_over() replaces the pages: with used_ = 100, byte 99 is saved, 99
    // bytes go, and it returns as byte 0.
    const char last = keep_last ? buffer_[bytes] : '\0';
    if (gift_->hand_over(bytes)) {
      // The region has fresh pages now.
      buffer_[0] = last;
      used_ -= bytes;
      return;
    }
  }
  // Also reached when hand_over() declines: it has then sent nothing and left the buffer intact.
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
  // owned_ is still set only until the gift starts, so start() succeeds at most once; a final
  // flush() never tries it.
  if (gift_ && owned_ && keep_last) {
    // The first chunk is out and more is to come: the rest goes by gift,
    // where the pipe takes it.
    if (gift_->start()) {
      // Only the byte held back is left to copy, and it must move before owned_ is freed.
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
