// Large zeroed arrays mapped straight from the system, released whole.
//
// Fresh anonymous pages are zero, so nothing needs clearing. Huge pages are
// off: transparent huge pages must first be compacted, which makes the first
// touch of a large array slower and far less predictable than on 4 KB pages
// (docs/benchmarks.md); kHugePages turns them on. The pages are faulted in
// when mapped (kPrefault): every sampler writes nearly all of its pages, and
// the system fills them in one call faster than one fault at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace generator {

inline constexpr bool kHugePages = false;
inline constexpr bool kPrefault = true;

// `bytes` of zeroed memory; throws std::bad_alloc.
void* map_pages(std::size_t bytes);
void unmap_pages(void* p, std::size_t bytes);

template <class T>
class PageArray {
 public:
  PageArray() = default;
  explicit PageArray(std::size_t size)
      : data_(size == 0 ? nullptr : static_cast<T*>(map_pages(bytes(size)))), size_(size) {}
  PageArray(PageArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  PageArray& operator=(PageArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~PageArray() {
    if (data_ != nullptr) unmap_pages(data_, bytes(size_));
  }

  T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  static std::size_t bytes(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return size * sizeof(T);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace generator
