// The HWND registry (a handle is never given out twice, so a stale one is refused), the top-level
// z-order, window classes and registered window messages.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/sys/codepage.h"
#include "platform/wnd/outsidelink.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

// Keeps the program-wide tables of the window layer: handles to window states, top-level windows
// in z-order, window classes and registered messages. NewHandle enters a window and Unregister
// takes it out; other threads read the handle map through Lookup under a lock, while the UI thread
// reads it without one. Classes and message names each have their own lock and are found by
// lower-cased name. The z-order list has no lock. The thread id kept here answers for the UI
// thread until a Qt application exists.
std::thread::id g_mainThread = std::this_thread::get_id();  // static initialisation: main thread

// Guards g_map against a worker reading while the UI thread changes it. It does not protect the
// state a lookup returns once the lock is released.
std::mutex g_mapLock;
std::unordered_map<uintptr_t, WndState*> g_map;
// Handles go up by 4 and are not reused: 0x20000, 0x20004, 0x20008. The desktop's value lies below
// the start, so no window can get it.
uintptr_t g_nextHandle = 0x00020000;
constexpr uintptr_t kDesktop = 0x00010010;
// Top window first, so inserting before an entry means placing above it.
std::vector<HWND> g_topLevels;

std::string Lower(LPCSTR s) {
  std::string r = s ? s : "";
  // The cast to unsigned char matters: bytes from 0x80 up may be negative as char, which
  // std::tolower does not accept.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Class records by lower-cased name, with the built-in ones entered at construction. A background
// written as a colour index plus one is the platform's way of naming a system colour in place of a
// real brush.
struct ClassTable {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<WndClassInfo>> byName;
  ClassTable() {
    auto add = [&](const char* name, UINT style, HBRUSH bg) {
      auto c = std::make_unique<WndClassInfo>();
      c->name = name;
      c->style = style;
      c->cursor = LoadCursor(nullptr, IDC_ARROW);
      c->background = bg;
      byName[Lower(name)] = std::move(c);
    };
    const UINT std = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    add("AfxWnd42", CS_DBLCLKS, nullptr);
    add("AfxFrameOrView42", std, (HBRUSH)(COLOR_WINDOW + 1));
    add("AfxMDIFrame42", std, nullptr);
    add("AfxControlBar42", CS_DBLCLKS, (HBRUSH)(COLOR_BTNFACE + 1));
    add("#32770", CS_DBLCLKS | CS_SAVEBITS, (HBRUSH)(COLOR_BTNFACE + 1));
  }
};
// Built on first use, so the cursor is not loaded during static initialisation.
ClassTable& Classes() {
  static ClassTable t;
  return t;
}

// Both maps are filled together: ids finds a number by lower-cased name, names gives back the
// first spelling. Numbers run from 0xC000 to 0xFFFF, room for 16384 names.
struct MessageNames {
  std::mutex lock;
  std::map<std::string, UINT> ids;
  std::map<UINT, std::string> names;   // as first given
  UINT next = 0xC000;
};
MessageNames& Names() {
  static MessageNames n;
  return n;
}

}  // namespace

bool OnUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app) return QThread::currentThread() == app->thread();
  return std::this_thread::get_id() == g_mainThread;
}

bool HasWindowSystem() {
  static int has = -1;
  if (has < 0) {
    // Answers false but caches nothing yet, so the question is asked afresh once the application
    // exists.
    if (!QGuiApplication::instance()) return false;
    QString p = QGuiApplication::platformName();
    has = (p == QLatin1String("offscreen") || p == QLatin1String("minimal")) ? 0 : 1;
  }
  return has == 1;
}

// Stops the program rather than let a worker thread touch window data that has no lock.
void AssertUiThread(const char* what) {
  if (!OnUiThread()) {
    std::fprintf(stderr, "window layer: %s called from a worker thread\n", what);
    std::abort();
  }
}

WndState* Lookup(HWND h) {
  if (!h) return nullptr;
  if (OnUiThread()) return LookupUi(h);
  std::lock_guard<std::mutex> lock(g_mapLock);
  auto it = g_map.find(reinterpret_cast<uintptr_t>(h));
  return it == g_map.end() ? nullptr : it->second;
}

// Only the UI thread changes the map, so its own reads need no lock.
WndState* LookupUi(HWND h) {
  auto it = g_map.find(reinterpret_cast<uintptr_t>(h));
  return it == g_map.end() ? nullptr : it->second;
}

// The state must stay alive until Unregister, as the map keeps the bare pointer.
HWND NewHandle(WndState* st) {
  std::lock_guard<std::mutex> lock(g_mapLock);
  uintptr_t v = g_nextHandle;
  g_nextHandle += 4;
  g_map[v] = st;
  st->hwnd = reinterpret_cast<HWND>(v);
  return st->hwnd;
}

void Unregister(WndState* st) {
  std::lock_guard<std::mutex> lock(g_mapLock);
  g_map.erase(reinterpret_cast<uintptr_t>(st->hwnd));
}

bool IsDesktop(HWND h) { return reinterpret_cast<uintptr_t>(h) == kDesktop; }
HWND DesktopHandle() { return reinterpret_cast<HWND>(kDesktop); }

namespace {
// The windows h owns go right above it, in their own order (a topmost one is above already), and
// theirs above them.
void KeepOwnedAbove(HWND h, int depth) {
  // Ends the recursion should owners form a loop; chains deeper than this are left in the order
  // they have.
  if (depth > 32) return;
  // Gathered first, because the next loop rearranges g_topLevels.
  std::vector<HWND> owned;  // top first
  for (HWND o : g_topLevels) {
    WndState* s = Lookup(o);
    if (o != h && s && s->parent == h && !(s->exStyle & WS_EX_TOPMOST)) owned.push_back(o);
  }
  for (HWND o : owned) {
    TopLevelRemove(o);
    // Each goes directly before h, which keeps their order: from h, A, B the list becomes A, h, B
    // and then A, B, h.
    g_topLevels.insert(std::find(g_topLevels.begin(), g_topLevels.end(), h), o);
  }
  for (HWND o : owned) KeepOwnedAbove(o, depth + 1);
}
}  // namespace

const std::vector<HWND>& TopLevels() { return g_topLevels; }
// Puts h at the very top, above topmost windows too, and does not look for an earlier entry.
void TopLevelAdd(HWND h) { g_topLevels.insert(g_topLevels.begin(), h); }
void TopLevelRemove(HWND h) {
  g_topLevels.erase(std::remove(g_topLevels.begin(), g_topLevels.end(), h), g_topLevels.end());
}
void TopLevelRaise(HWND h) {
  // Removed before the position is sought, since erasing would make the iterator invalid. With T
  // topmost and the list T, A, B, raising B gives T, B, A. A topmost window goes to the very
  // front.
  TopLevelRemove(h);
  // A window that is not topmost goes below the topmost ones.
  auto at = g_topLevels.begin();
  if (WndState* st = Lookup(h); st && !(st->exStyle & WS_EX_TOPMOST))
    while (at != g_topLevels.end()) {
      WndState* t = Lookup(*at);
      if (!t || !(t->exStyle & WS_EX_TOPMOST)) break;
      ++at;
    }
  g_topLevels.insert(at, h);
  KeepOwnedAbove(h, 0);
}
void TopLevelInsertAfter(HWND h, HWND after) {
  TopLevelRemove(h);
  auto it = std::find(g_topLevels.begin(), g_topLevels.end(), after);
  // Moving C after A in A, B, C gives A, C, B. If the other window is not listed, h goes to the
  // bottom.
  g_topLevels.insert(it == g_topLevels.end() ? g_topLevels.end() : it + 1, h);
}
void TopLevelLower(HWND h) {
  TopLevelRemove(h);
  g_topLevels.push_back(h);
}

// Qt keeps children bottom first; the platform's z-order lists the top one first.
std::vector<HWND> Children(const WndState* st) {
  std::vector<HWND> out;
  if (!st || !st->widget) return out;
  const QObjectList& kids = st->widget->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* w = dynamic_cast<Widget*>(*it);
    if (!w || !w->state() || w->isWindow()) continue;
    WndState* c = w->state();
    // Both the child style and the parent handle must agree, as being a child widget in Qt alone
    // is not enough. The result is a copy that stays usable while windows come and go.
    if (c->IsChild() && c->parent == st->hwnd) out.push_back(c->hwnd);
  }
  return out;
}

std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> out;
  for (HWND h : g_topLevels) {
    WndState* s = LookupUi(h);
    // For a top-level window the parent field holds its owner. Windows already being destroyed are
    // left out.
    if (s && s->parent == owner && !s->destroying) out.push_back(h);
  }
  return out;
}

const WndClassInfo* FindClass(LPCSTR name) {
  ClassTable& t = Classes();
  std::lock_guard<std::mutex> lock(t.lock);
  // No name means the general class. This has to come before the atom test, which a null pointer
  // would also pass.
  if (!name || !*name) return t.byName[Lower("AfxWnd42")].get();
  if (IS_INTRESOURCE(name)) return nullptr;
  auto it = t.byName.find(Lower(name));
  // The record is used after the lock is gone; that works because UnregisterClass forgets the name
  // without freeing the record.
  return it == t.byName.end() ? nullptr : it->second.get();
}

const WndClassInfo* DefaultClass() { return FindClass("AfxWnd42"); }

WndState* FromCWnd(const CWnd* w) {
  if (!w || !w->m_hWnd) return nullptr;
  WndState* st = Lookup(w->m_hWnd);
  // The state must point back at this very object, so a CWnd with the handle of a window bound to
  // another object gets null.
  return st && st->wnd == w ? st : nullptr;
}

}  // namespace qelwnd

using namespace qelwnd;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassTable& t = Classes();
  // Held over both the check and the insertion, so two threads cannot register the same name.
  std::lock_guard<std::mutex> lock(t.lock);
  std::string key = Lower(wc->lpszClassName);
  if (t.byName.count(key)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  auto c = std::make_unique<WndClassInfo>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  // Null marks a class with no procedure of its own; GetClassInfo turns it back into
  // DefWindowProc.
  c->proc = wc->lpfnWndProc == &DefWindowProc ? nullptr : wc->lpfnWndProc;
  c->cbWndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  t.byName[key] = std::move(c);
  // Counted after the insertion: with the five built-in classes the first one registered gives
  // 0xC006. FindClass does not accept this number in place of a name.
  return static_cast<ATOM>(0xC000 + t.byName.size());
}

// Classes stay while windows of them may live; unregistering only forgets the name.
BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  ClassTable& t = Classes();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.byName.find(Lower(name));
  if (it == t.byName.end()) return FALSE;
  it->second.release();  // windows may still point at the record
  t.byName.erase(it);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, LPWNDCLASS out) {
  const WndClassInfo* c = FindClass(name);
  // An empty name is refused here, although FindClass would answer it with the general class. The
  // strings given out point into the record.
  if (!c || !out || !name || !*name) return FALSE;
  out->style = c->style;
  out->lpfnWndProc = c->proc ? c->proc : &DefWindowProc;
  out->cbClsExtra = 0;
  out->cbWndExtra = c->cbWndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  out->lpszClassName = c->name.c_str();
  return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* wc) {
  WNDCLASS existing;
  // An existing class of that name counts as success and stays as it was, whereas RegisterClass
  // would fail.
  if (wc && GetClassInfo(wc->hInstance, wc->lpszClassName, &existing)) return TRUE;
  return RegisterClass(wc) != 0;
}

// The name is made from the four arguments, so equal arguments share one class. The returned
// pointer stays good because map entries do not move and none is removed.
LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex lock;
  static std::map<std::string, std::string> names;
  char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", style, (void*)cursor, (void*)background,
                (void*)icon);
  std::lock_guard<std::mutex> g(lock);
  auto it = names.find(name);
  if (it != names.end()) return it->second.c_str();
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = &DefWindowProc;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = name;
  RegisterClass(&wc);
  return names.emplace(name, name).first->second.c_str();
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  MessageNames& n = Names();
  std::lock_guard<std::mutex> lock(n.lock);
  std::string key = Lower(name);
  auto it = n.ids.find(key);
  // Case does not matter: if "Foo" got 0xC000, "FOO" gets 0xC000 too, and the next new name gets
  // 0xC001.
  if (it != n.ids.end()) return it->second;
  if (n.next > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  n.names[n.next] = name;
  return n.ids[key] = n.next++;
}

UINT FindWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  MessageNames& n = Names();
  std::lock_guard<std::mutex> lock(n.lock);
  auto it = n.ids.find(Lower(name));
  return it == n.ids.end() ? 0 : it->second;
}

int GetWindowMessageName(UINT message, LPSTR buffer, int size) {
  MessageNames& n = Names();
  std::lock_guard<std::mutex> lock(n.lock);
  auto it = n.names.find(message);
  if (it == n.names.end() || !buffer || size <= 0) return 0;
  // One byte is kept for the NUL: "Hello" with size 4 gives "Hel" and returns 3.
  const int len = std::min(static_cast<int>(it->second.size()), size - 1);
  std::memcpy(buffer, it->second.data(), static_cast<size_t>(len));
  buffer[len] = 0;
  return len;
}

BOOL QelIsUiThread() { return OnUiThread(); }

QString QelFrom950(std::string_view text) {
  std::u16string w = QelToUtf16(text, kQelAnsiCodePage);
  return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

std::string QelTo950(const QString& text) {
  // The size counts UTF-16 units, not characters, which is what the string constructor needs.
  std::u16string w(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  return QelFromUtf16(w, kQelAnsiCodePage);
}
