// Pages lent to a pipe with vmsplice, and their refresh.
#include "output/pipe_gift.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "output/write_error.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace generator {

bool is_pipe(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)

PipeGift::PipeGift(int fd, Pages pages) : fd_(fd), pages_(pages) {
  if (!is_pipe(fd)) return;
  // Twice the size, so that an aligned huge page lies inside; the rest goes back.
  void* const raw = mmap(nullptr, 2 * kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return;
  char* const base = static_cast<char*>(raw);
  const std::size_t skip = (kBytes - reinterpret_cast<std::uintptr_t>(raw) % kBytes) % kBytes;
  if (skip > 0) munmap(base, skip);
  munmap(base + skip + kBytes, kBytes - skip);
  data_ = base + skip;
  madvise(data_, kBytes, pages == Pages::kSmall ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
}

bool PipeGift::start() {
  if (data_ == nullptr) return false;
  active_ = true;
  refresh();
  if (!active_) {
    munmap(data_, kBytes);
    data_ = nullptr;
  }
  return active_;
}

PipeGift::~PipeGift() {
  if (data_ != nullptr) munmap(data_, kBytes);
}

bool PipeGift::hand_over(std::size_t bytes) {
  iovec rest{data_, bytes};
  while (rest.iov_len > 0) {
    // No SPLICE_F_GIFT: a reader may not steal the pages, only copy them or
    // pass them on, so they stay as they were handed over either way.
    const ssize_t done = vmsplice(fd_, &rest, 1, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      if ((errno == EINVAL || errno == ENOSYS) && rest.iov_len == bytes) {
        active_ = false;
        return false;
      }
      throw WriteError(errno);
    }
    rest.iov_base = static_cast<char*>(rest.iov_base) + done;
    rest.iov_len -= static_cast<std::size_t>(done);
  }
  // The pipe holds its own references to the pages; ours go, and the next
  // touch brings new ones. Pages that stayed could not be written again.
  if (madvise(data_, kBytes, MADV_DONTNEED) != 0) throw std::bad_alloc();
  refresh();
  return true;
}

void PipeGift::refresh() {
  // One write faults the region in: as a whole huge page, or as one small one.
  *static_cast<volatile char*>(data_) = 0;
  if (pages_ == Pages::kAny) return;
  const long page = sysconf(_SC_PAGESIZE);
  unsigned char resident = 0;
  if (page <= 0 ||
      mincore(data_ + kBytes - static_cast<std::size_t>(page), static_cast<std::size_t>(page), &resident) != 0 ||
      (resident & 1) == 0) {
    active_ = false;
  }
}

#else

PipeGift::PipeGift(int fd, Pages pages) : fd_(fd), pages_(pages) {}
PipeGift::~PipeGift() = default;
bool PipeGift::start() { return false; }
bool PipeGift::hand_over(std::size_t) { return false; }
void PipeGift::refresh() {}

#endif

}  // namespace generator
