// Output buffers. Small ones live on the heap, filled with the invalid value. A large one is an
// address range of its own: a header and array 0 on anonymous memory (huge pages where the system
// has them), array 0 filled; arrays 1..5 and the code map a 2 MiB sealed memory file of invalid
// values, privately, over and over: reading them costs nothing, writing copies a page. The
// sanitizer build keeps every buffer on the heap, where it watches every access.
#include "extlibs/vandel/outbuf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "extlibs/vandel/vandel.h"

namespace vandel {

namespace {

constexpr uint32_t kMagic = 0x46554256u;
constexpr size_t kHeader = 64;                  // before the first value; keeps it 64-byte aligned
constexpr size_t kHuge = size_t{2} << 20;
constexpr size_t kFileBytes = size_t{2} << 20;  // the file of invalid values
constexpr size_t kMappedFrom = size_t{1} << 20; // buffers of fewer bytes come from the heap
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

struct Header {
  uint32_t magic;
  uint32_t mapped;  // 0 heap, 1 address range of its own
  int32_t bars;
  int32_t reserved;
  char* base;       // what to give back: the heap block, or the whole range
  size_t length;
  char* rest;       // mapped: the pages after array 0 (arrays 1..5, the code), rest + restLength
  size_t restLength;
};
static_assert(sizeof(Header) <= kHeader);

// The header sits kHeader bytes before the first value, which is only float-aligned: copied.
Header HeaderOf(const float* p) {
  Header h;
  std::memcpy(&h, reinterpret_cast<const char*>(p) - kHeader, sizeof h);
  return h;
}
void SetHeader(float* p, const Header& h) { std::memcpy(reinterpret_cast<char*>(p) - kHeader, &h, sizeof h); }

void FillInvalid(float* p, size_t count) { std::fill(p, p + count, VandelInvalid()); }

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// The memory file of invalid values, made once; -1 when the system has none.
int InvalidFile() {
  static int fd = [] {
    int f = memfd_create("vandel-invalid", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (f < 0) return -1;
    bool ok = ftruncate(f, kFileBytes) == 0;
    if (ok) {
      void* m = mmap(nullptr, kFileBytes, PROT_READ | PROT_WRITE, MAP_SHARED, f, 0);
      ok = m != MAP_FAILED;
      if (ok) {
        std::memset(m, static_cast<int>(VANDEL_INVALID_BITS & 0xFF), kFileBytes);
        munmap(m, kFileBytes);
      }
    }
    // No one writes it again, nor changes its size.
    if (ok) ok = fcntl(f, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
    if (!ok) {
      close(f);
      return -1;
    }
    return f;
  }();
  return fd;
}

float* NewMapped(int n) {
  const int fd = InvalidFile();
  if (fd < 0) return nullptr;
  const size_t page = PageSize();
  const size_t first = 4 * static_cast<size_t>(n);
  const size_t restLength = (4 * (5 * static_cast<size_t>(n) + 1) + page - 1) / page * page;
  // Room to put the end of array 0 on a huge-page boundary, the header and array 0 before it.
  const size_t length = kHeader + first + kHuge + restLength;
  void* raw = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* base = static_cast<char*>(raw);
  char* rest = reinterpret_cast<char*>(
      (reinterpret_cast<uintptr_t>(base) + kHeader + first + kHuge - 1) & ~(kHuge - 1));
  for (size_t at = 0; at < restLength; at += kFileBytes) {
    void* m = mmap(rest + at, std::min(kFileBytes, restLength - at), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_FIXED, fd, 0);
    if (m == MAP_FAILED) {
      munmap(base, length);
      return nullptr;
    }
  }
  madvise(base, rest - base, MADV_HUGEPAGE);  // a hint
  float* p = reinterpret_cast<float*>(rest - first);
  SetHeader(p, Header{kMagic, 1, n, 0, base, length, rest, restLength});
  FillInvalid(p, n);
  return p;
}

}  // namespace

float* MakeOutBuffer(int n) {
  if (n < 0) return nullptr;
  const size_t count = 6 * static_cast<size_t>(n) + 1;
  if (kMapped && count * sizeof(float) >= kMappedFrom)
    if (float* p = NewMapped(n)) return p;
  char* block = static_cast<char*>(::operator new(kHeader + count * sizeof(float), std::nothrow));
  if (!block) return nullptr;
  float* p = reinterpret_cast<float*>(block + kHeader);
  SetHeader(p, Header{kMagic, 0, n, 0, block, kHeader + count * sizeof(float), nullptr, 0});
  FillInvalid(p, count);
  return p;
}

void DropOutBuffer(float* p) {
  if (!p) return;
  Header h = HeaderOf(p);
  if (h.magic != kMagic) return;
  Header gone = h;
  gone.magic = 0;
  SetHeader(p, gone);
  if (h.mapped) munmap(h.base, h.length);
  else ::operator delete(h.base);
}

int OutBufferBars(const float* p) { return HeaderOf(p).bars; }

void ResetOutBuffer(float* p) {
  const Header h = HeaderOf(p);
  if (!h.mapped) return FillInvalid(p, 6 * static_cast<size_t>(h.bars) + 1);
  FillInvalid(p, h.bars);
  // Pages copied on a write go; the file's pages show through again.
  madvise(h.rest, h.restLength, MADV_DONTNEED);
}

}  // namespace vandel
