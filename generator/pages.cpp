/*
 * Maps zeroed private memory straight from the system; the caller must remember the size, since
 * unmapping needs it.
 */
#include "pages.h"

#include <sys/mman.h>

namespace generator {

void* map_pages(std::size_t bytes) {
  void* const p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only a hint: its result is ignored, and ordinary pages serve as well.
  if (kHugePages) madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void unmap_pages(void* p, std::size_t bytes) { munmap(p, bytes); }

}  // namespace generator
