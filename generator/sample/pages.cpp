// mmap and munmap for PageArray.
#include "sample/pages.h"

#include <sys/mman.h>

namespace generator {

void* map_pages(std::size_t bytes) {
  const int populate = kPrefault ? MAP_POPULATE : 0;
  void* const p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null, so a null test would miss it.
  if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: the mapping works without it, so the result is ignored.
  if (kHugePages) madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void unmap_pages(void* p, std::size_t bytes) { munmap(p, bytes); }

}  // namespace generator
