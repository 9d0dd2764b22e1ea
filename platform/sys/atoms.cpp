// The global atom table: string atoms with their reference counts, integer atoms by value.
#include "platform/sys/atoms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;   // as first added
  std::string key;    // upper-cased: atoms are case-blind
  int refs = 0;       // 0: a free slot
};

std::mutex g_lock;
std::vector<Entry> g_table;   // slot i is atom MAXINTATOM + i

std::string Key(const char* s) {
  std::string k(s);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// An integer atom given as MAKEINTATOM(n) or "#n": n (1..0xBFFF), -1 when out of range, 0 when
// the string is a name.
long IntegerAtom(LPCSTR s) {
  auto n = reinterpret_cast<ULONG_PTR>(s);
  if ((n >> 16) == 0) return n >= 1 && n < MAXINTATOM ? static_cast<long>(n) : -1;
  if (s[0] != '#' || s[1] < '0' || s[1] > '9') return 0;
  char* end = nullptr;
  long v = std::strtol(s + 1, &end, 10);
  if (*end) return 0;
  return v >= 1 && v < MAXINTATOM ? v : -1;
}

int Find(const std::string& key) {
  for (size_t i = 0; i < g_table.size(); ++i)
    if (g_table[i].refs > 0 && g_table[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR s) {
  if (!s) return 0;
  long n = IntegerAtom(s);
  if (n) {
    if (n < 0) SetLastError(ERROR_INVALID_PARAMETER);
    return n > 0 ? static_cast<ATOM>(n) : 0;
  }
  size_t len = std::strlen(s);
  if (len == 0 || len > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_lock);
  std::string key = Key(s);
  int i = Find(key);
  if (i < 0) {
    for (size_t k = 0; k < g_table.size() && i < 0; ++k)
      if (g_table[k].refs == 0) i = static_cast<int>(k);
    if (i < 0) {
      if (g_table.size() >= 0x10000 - MAXINTATOM) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
      }
      g_table.emplace_back();
      i = static_cast<int>(g_table.size()) - 1;
    }
    g_table[static_cast<size_t>(i)] = Entry{s, key, 0};
  }
  ++g_table[static_cast<size_t>(i)].refs;
  return static_cast<ATOM>(MAXINTATOM + i);
}

ATOM GlobalFindAtom(LPCSTR s) {
  if (!s) return 0;
  long n = IntegerAtom(s);
  if (n) return n > 0 ? static_cast<ATOM>(n) : 0;
  std::lock_guard<std::mutex> lock(g_lock);
  int i = Find(Key(s));
  if (i < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return static_cast<ATOM>(MAXINTATOM + i);
}

ATOM GlobalDeleteAtom(ATOM a) {
  if (a >= 1 && a < MAXINTATOM) return 0;
  std::lock_guard<std::mutex> lock(g_lock);
  size_t i = a >= MAXINTATOM ? static_cast<size_t>(a - MAXINTATOM) : g_table.size();
  if (i >= g_table.size() || g_table[i].refs == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return a;
  }
  if (--g_table[i].refs == 0) g_table[i] = Entry{};
  return 0;
}

UINT GlobalGetAtomName(ATOM a, LPSTR buf, int size) {
  std::string name;
  if (a >= 1 && a < MAXINTATOM) {
    name = "#" + std::to_string(a);
  } else {
    std::lock_guard<std::mutex> lock(g_lock);
    size_t i = a >= MAXINTATOM ? static_cast<size_t>(a - MAXINTATOM) : g_table.size();
    if (i >= g_table.size() || g_table[i].refs == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    name = g_table[i].name;
  }
  if (!buf || size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, name.data(), n);
  buf[n] = '\0';
  return static_cast<UINT>(n);
}
