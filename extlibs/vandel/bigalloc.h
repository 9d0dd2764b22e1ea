// Storage of the engine's large arrays of plain values (bars, columns, kernel scratch): blocks of
// 2 MiB and more come straight from the system on huge pages where it has them (a few page faults
// to fill them instead of one per 4 KiB, and quick to give back); smaller ones from the heap.
// Elements are left uninitialised unless a value is given (resize(n) does not zero them).
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace vandel {

// Throws std::bad_alloc.
void* BigAllocate(size_t bytes);
void BigFree(void* p, size_t bytes);

template <class T>
struct BigAlloc {
  using value_type = T;
  BigAlloc() = default;
  template <class U>
  BigAlloc(const BigAlloc<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(BigAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { BigFree(p, n * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;  // default-initialised: plain values stay as they are
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const BigAlloc<U>&) const noexcept {
    return true;
  }
};

template <class T>
using BigVector = std::vector<T, BigAlloc<T>>;

// n elements, their values left as they are; storage is kept by capacity, and a vector that has to
// grow does not copy its old values.
template <class V>
void Regrow(V& v, size_t n) {
  if (n > v.capacity()) v.clear();
  v.resize(n);
}

}  // namespace vandel
