// Large blocks on huge pages: mapped on a 2 MiB boundary and marked for huge pages, the block's
// size rounded up to whole huge pages. The sanitizer build keeps them on the heap, where it watches
// every access.
#include "extlibs/vandel/bigalloc.h"

#include <cstdint>

#include <sys/mman.h>

namespace vandel {

namespace {

constexpr size_t kHuge = size_t{2} << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

size_t Rounded(size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }

}  // namespace

void* BigAllocate(size_t bytes) {
  if (!kMapped || bytes < kHuge) return ::operator new(bytes);
  const size_t size = Rounded(bytes);
  if (size < bytes) throw std::bad_alloc();
  // One huge page more than needed, so that the block can start on a boundary; the rest goes back.
  void* raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  char* r = static_cast<char*>(raw);
  char* p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(r) + kHuge - 1) & ~(kHuge - 1));
  if (p > r) munmap(r, p - r);
  if (r + kHuge > p) munmap(p + size, r + kHuge - p);
  madvise(p, size, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
  return p;
}

void BigFree(void* p, size_t bytes) {
  if (!p) return;
  if (!kMapped || bytes < kHuge) {
    ::operator delete(p);
    return;
  }
  munmap(p, Rounded(bytes));
}

}  // namespace vandel
