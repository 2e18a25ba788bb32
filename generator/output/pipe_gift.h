// Output pages handed to a pipe, instead of copied into it.
//
// write(2) into a pipe copies every 4 KiB into a page that the kernel
// allocates and charges on the spot, and frees again once the reader has it,
// which is most of the writer's time in the kernel. vmsplice(2) hands the pipe the pages themselves, given
// away for good: once handed over, the region is dropped (MADV_DONTNEED) and
// the next chunk is formatted into fresh pages, so a reader that reads late,
// or splices the pages onward, sees the bytes as they were written. That
// pays only when each fresh region comes as one 2 MiB huge page (one fault,
// one clear); faulted 4 KiB at a time, the pages cost more than the copies
// they save. So the region is checked each time it is refreshed, and where
// it is not one huge page the gift ends and the region stays, as a plain
// buffer for write(2). Figures: docs/benchmarks.md.
#pragma once

#include <cstddef>

namespace generator {

// Whether fd is a pipe (or a FIFO).
bool is_pipe(int fd);

class PipeGift {
 public:
  // The region: one huge page.
  static constexpr std::size_t kBytes = std::size_t{1} << 21;

  enum class Pages {
    kHuge,   // gifts while the region comes as a huge page
    kAny,    // gifts whatever the pages (tests: the vmsplice path anywhere)
    kSmall,  // small pages only, so the gift never starts (tests)
  };

  // Maps the region (without touching it) where `fd` is a pipe.
  explicit PipeGift(int fd, Pages pages = Pages::kHuge);
  PipeGift(const PipeGift&) = delete;
  PipeGift& operator=(const PipeGift&) = delete;
  ~PipeGift();

  // Turns the gift on: faults the region in and checks its pages. Where fd
  // is no pipe, or the pages are not as asked, returns false, and the region
  // is gone for good.
  bool start();

  // Whether chunks go by hand_over (and data() is the buffer to fill).
  bool active() const { return active_; }
  char* data() const { return data_; }

  // Hands data()[0, bytes) to the pipe and gives the region fresh pages;
  // returns false, having handed nothing, where the pipe takes no gifts.
  // Either way, active() may be false afterwards, and data() then stays a
  // buffer of kBytes of the caller's. Throws WriteError, or std::bad_alloc
  // where the region cannot have fresh pages.
  bool hand_over(std::size_t bytes);

 private:
  // Fresh pages for the region; ends the gift where they are not as asked.
  void refresh();

  int fd_;
  Pages pages_;
  char* data_ = nullptr;
  bool active_ = false;
};

}  // namespace generator
