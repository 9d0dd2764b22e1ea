// Window properties: per window, name -> handle, names case-blind and atoms standing for their
// names. Any thread (the table has its own lock); dropped when the window goes.
#include <map>
#include <mutex>
#include <string>

#include "platform/sys/atoms.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

std::mutex g_lock;
std::map<HWND, std::map<std::string, HANDLE>> g_props;

// The key of a name: upper-cased; an atom's is its name's ("#n" for an integer atom), an unknown
// atom's "#n" too, so that it can be set and read back.
bool KeyOf(LPCSTR s, std::string& key) {
  if (!s) return false;
  if (IS_INTRESOURCE(s)) {
    auto a = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(s));
    if (!a) return false;
    char name[256];
    key = GlobalGetAtomName(a, name, sizeof name) ? name : "#" + std::to_string(a);
  } else {
    key = s;
  }
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return true;
}

bool Known(HWND h) {
  if (Lookup(h)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// The property's handle, taken out of the table with `remove`; NULL when it is not set.
HANDLE Take(HWND h, LPCSTR s, bool remove) {
  std::string key;
  if (!Known(h) || !KeyOf(s, key)) return nullptr;
  std::lock_guard<std::mutex> lock(g_lock);
  auto w = g_props.find(h);
  if (w == g_props.end()) return nullptr;
  auto p = w->second.find(key);
  if (p == w->second.end()) return nullptr;
  HANDLE data = p->second;
  if (remove) {
    w->second.erase(p);
    if (w->second.empty()) g_props.erase(w);
  }
  return data;
}

}  // namespace

void DropPropsOf(HWND h) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_props.erase(h);
}

}  // namespace qelwnd

using namespace qelwnd;

BOOL SetProp(HWND h, LPCSTR s, HANDLE data) {
  std::string key;
  if (!Known(h)) return FALSE;
  if (!KeyOf(s, key)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_lock);
  g_props[h][key] = data;
  return TRUE;
}

HANDLE GetProp(HWND h, LPCSTR s) { return Take(h, s, false); }

HANDLE RemoveProp(HWND h, LPCSTR s) { return Take(h, s, true); }
