// Memory a compile takes, counted by this program's own operator new: for formula texts of the
// longest size accepted, in the shapes that make the most syntax per byte, the peak bytes held
// while compiling stay within a small multiple of the text's length; a longer text is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "extlibs/vandel/compiler.h"

namespace {

std::atomic<long long> g_held{0}, g_peak{0};

void Count(long long bytes) {
  long long now = g_held.fetch_add(bytes) + bytes;
  long long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Each block carries its size in front of it (16 bytes keep the alignment of new).
void* operator new(size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  Count(static_cast<long long>(n));
  return static_cast<char*>(p) + 16;
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept {
  if (!p) return;
  char* b = static_cast<char*>(p) - 16;
  Count(-static_cast<long long>(*reinterpret_cast<size_t*>(b)));
  std::free(b);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

// The peak bytes held while compiling text, above what was held before.
long long CompilePeak(const std::string& text, bool* ok, vandel::CompileError* err) {
  vandel::TextPool pool;
  vandel::Program pg;
  const long long before = g_held.load();
  g_peak = before;
  *ok = vandel::Compile(text, {}, pool, pg, *err);
  return g_peak.load() - before;
}

// Text made of a head, then parts until it holds nearly `size` bytes, then a tail.
std::string Grow(const std::string& head, const std::function<std::string(int)>& part,
                 const std::string& tail, size_t size) {
  std::string t = head;
  for (int i = 1;; ++i) {
    std::string p = part(i);
    if (t.size() + p.size() + tail.size() > size) break;
    t += p;
  }
  return t + tail;
}

TEST(CompileMemory, LinearInTheTextWithASmallFactor) {
  const size_t size = vandel::kMaxFormulaText;
  struct Shape {
    const char* what;
    std::string text;
  };
  const Shape shapes[] = {
      {"a sum chain", Grow("X:C", [](int) { return "+C"; }, ";", size)},
      {"an AND chain", Grow("X:C>1", [](int) { return " AND C>1"; }, ";", size)},
      {"numbers folded", Grow("X:1", [](int i) { return "+" + std::to_string(i % 10); }, ";", size)},
      {"distinct numbers", Grow("X:C", [](int i) { return "+" + std::to_string(i); }, ";", size)},
      {"variables", Grow("A0:=C;", [](int i) {
         return "A" + std::to_string(i) + ":=A" + std::to_string(i - 1) + "+1;";
       }, "X:C;", size)},
      {"calls", Grow("X:C", [](int i) { return "+MA(C," + std::to_string(i) + ")"; }, ";", size)},
      {"unary chains", Grow("X:C", [](int) { return "*-C"; }, ";", size)},
  };
  for (const Shape& s : shapes) {
    ASSERT_LE(s.text.size(), size) << s.what;
    bool ok = false;
    vandel::CompileError err;
    const long long peak = CompilePeak(s.text, &ok, &err);
    EXPECT_TRUE(ok) << s.what << ": " << err.message;
    const double factor = static_cast<double>(peak) / s.text.size();
    std::printf("  %-18s %8zu bytes of text: peak %10lld bytes held, %.1f per byte\n", s.what,
                s.text.size(), peak, factor);
    EXPECT_LE(factor, 64.0) << s.what;
  }
}

TEST(CompileMemory, ATextOverTheLimitIsRefused) {
  std::string text = Grow("X:C", [](int) { return "+C"; }, ";", vandel::kMaxFormulaText);
  while (text.size() <= vandel::kMaxFormulaText) text.insert(0, " ");
  bool ok = true;
  vandel::CompileError err;
  const long long peak = CompilePeak(text, &ok, &err);
  EXPECT_FALSE(ok);
  EXPECT_EQ(1, err.line);
  EXPECT_EQ(1, err.col);
  EXPECT_EQ(std::string("公式太长(最多1048576字节)"), err.message);
  EXPECT_LT(peak, 4096);  // refused before anything is built
}

}  // namespace
