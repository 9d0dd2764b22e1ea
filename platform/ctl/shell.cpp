// Global memory handles, the clipboard on Qt's clipboard, the notification-area icon on
// QSystemTrayIcon, and the folder chooser on Qt's file dialog.
#include "platform/ctl/shell.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wndimpl.h"

// ---------------------------------------------------------------------------------------------
// Global memory.
namespace {

// Provides Win32-style memory handles, clipboard, tray icon and folder chooser calls on top of Qt.
// Blocks live in a table keyed by handle, and the clipboard calls use it to copy text in and out,
// so a handle is valid only while its entry exists. The clipboard must be opened before it is
// emptied, set or read. Tray icons are kept by window and id, and clicks are turned back into
// posted window messages. The folder chooser asks the caller's callback for a starting folder,
// then a hook or Qt's dialog for the answer, and returns an item list that the caller frees.
struct Block {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  bool fixed = false;
  int locks = 0;
};
// Built on first use, so it doesn't depend on the order in which static objects are initialised.
std::map<uintptr_t, Block>& Blocks() {
  static std::map<uintptr_t, Block> m;
  return m;
}
// Stepped before use, so the first movable handle is 0x7F000020. These values are only table keys,
// not addresses; callers must go through GlobalLock to reach the bytes.
uintptr_t g_nextHandle = 0x7F000010;

// The pointer stays valid while other blocks come and go, since map entries don't move, but it
// dies when this block is freed.
Block* BlockOf(HGLOBAL h) {
  auto it = Blocks().find(reinterpret_cast<uintptr_t>(h));
  return it == Blocks().end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  Block b;
  // A request for 0 bytes still allocates one, so GlobalLock has a real address to return, while
  // GlobalSize reports 0.
  b.data.reset(new (std::nothrow) char[bytes ? bytes : 1]);
  if (!b.data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(b.data.get(), 0, bytes ? bytes : 1);
  b.size = bytes;
  b.fixed = !(flags & GMEM_MOVEABLE);
  // The key has to be taken before the block is moved into the table, which leaves b.data empty.
  // Moving the owner doesn't move the bytes, so a fixed block's address remains its handle.
  uintptr_t key = b.fixed ? reinterpret_cast<uintptr_t>(b.data.get()) : (g_nextHandle += 16);
  Blocks()[key] = std::move(b);
  return reinterpret_cast<HGLOBAL>(key);
}

LPVOID GlobalLock(HGLOBAL h) {
  Block* b = BlockOf(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!b->fixed) ++b->locks;
  return b->data.get();
}

// Returns TRUE while locks remain: after two locks the first unlock gives TRUE and the second
// FALSE. FALSE is also the answer for fixed blocks, which keep no count, and for unknown handles.
BOOL GlobalUnlock(HGLOBAL h) {
  Block* b = BlockOf(h);
  if (!b || b->fixed) return FALSE;
  if (b->locks > 0) --b->locks;
  return b->locks > 0;
}

size_t GlobalSize(HGLOBAL h) {
  Block* b = BlockOf(h);
  return b ? b->size : 0;
}

// The lock count isn't consulted, so pointers obtained from GlobalLock end here even if they were
// never unlocked.
HGLOBAL GlobalFree(HGLOBAL h) {
  auto it = Blocks().find(reinterpret_cast<uintptr_t>(h));
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  Blocks().erase(it);
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The clipboard.
namespace {

// The open flag is separate from opener because the clipboard may be opened with a NULL window.
// The owner is the window that last emptied it and outlives closing.
struct ClipState {
  HWND opener = nullptr;
  bool open = false;
  HWND owner = nullptr;
  HGLOBAL given = nullptr;     // the block handed out by GetClipboardData
  HWND viewer = nullptr;       // the first of the viewer chain
  bool watching = false;       // the platform's clipboard tells of changes
};
ClipState& Clip() {
  static ClipState c;
  return c;
}

// Qt's clipboard needs a GUI application object. Without one this is null, and the calls that need
// the board fail instead of reaching Qt.
QClipboard* Board() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Ends the life of the handle last returned by GetClipboardData; the caller must not free that
// handle itself.
void DropGiven() {
  if (Clip().given) {
    GlobalFree(Clip().given);
    Clip().given = nullptr;
  }
}

}  // namespace

namespace qelctl {

std::string ClipboardText() {
  QClipboard* b = Board();
  return b ? QelTo950(b->text()) : std::string();
}

bool SetClipboardText(const std::string& text950) {
  QClipboard* b = Board();
  if (!b) return false;
  b->setText(QelFrom950(text950));
  return true;
}

}  // namespace qelctl

BOOL OpenClipboard(HWND owner) {
  if (!Board()) return FALSE;
  // The same window may open it again, but there is no nesting count, so a single CloseClipboard
  // ends it.
  if (Clip().open && Clip().opener != owner) return FALSE;
  if (owner && !IsWindow(owner)) return FALSE;
  Clip().open = true;
  Clip().opener = owner;
  return TRUE;
}

// The block handed out by GetClipboardData is kept, so it can still be read after closing, until
// the next read or EmptyClipboard.
BOOL CloseClipboard() {
  if (!Clip().open) return FALSE;
  Clip().open = false;
  Clip().opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!Clip().open) return FALSE;
  DropGiven();
  if (QClipboard* b = Board()) b->clear();
  // Ownership is assigned only here; setting data without emptying first leaves the previous owner
  // in place.
  Clip().owner = Clip().opener;
  return TRUE;
}

// On success the block is freed at once, since its text has been copied to Qt. The returned handle
// is then only a sign of success and must not be locked. On failure the block still belongs to the
// caller.
HANDLE SetClipboardData(UINT format, HANDLE mem) {
  if (!Clip().open) return nullptr;
  QClipboard* b = Board();
  if (!b) return nullptr;
  if (format != CF_TEXT && format != CF_OEMTEXT && format != CF_UNICODETEXT) return nullptr;
  Block* blk = BlockOf(mem);
  if (!blk) return nullptr;
  QString text;
  if (format == CF_UNICODETEXT) {
    const char16_t* p = reinterpret_cast<const char16_t*>(blk->data.get());
    // The text ends at the first zero unit or at the last whole unit in the block, so a terminator
    // isn't required. A 5-byte block yields at most two units.
    size_t n = 0;
    while ((n + 1) * 2 <= blk->size && p[n]) ++n;
    text = QString::fromUtf16(p, static_cast<qsizetype>(n));
  } else {
    // The search for the end is bounded by the block's size, as the bytes may lack a terminating
    // zero.
    size_t n = strnlen(blk->data.get(), blk->size);
    text = QelFrom950(std::string_view(blk->data.get(), n));
  }
  b->setText(text);
  GlobalFree(mem);  // the clipboard owns the block now
  return mem;
}

HANDLE GetClipboardData(UINT format) {
  if (!Clip().open) return nullptr;
  QClipboard* b = Board();
  if (!b) return nullptr;
  QString text = b->text();
  if (text.isEmpty() && !b->mimeData()) return nullptr;
  // The handle from an earlier call dies here, even if the format below is then refused, so
  // callers must copy the text before asking again.
  DropGiven();
  if (format == CF_UNICODETEXT) {
    std::u16string w(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    // The extra unit, zeroed by the allocation, is the terminator: two UTF-16 units take (2 + 1) *
    // 2 = 6 bytes, of which four are copied.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (w.size() + 1) * 2);
    if (!h) return nullptr;
    std::memcpy(GlobalLock(h), w.data(), w.size() * 2);
    GlobalUnlock(h);
    Clip().given = h;
    return h;
  }
  if (format != CF_TEXT && format != CF_OEMTEXT) return nullptr;
  std::string t = QelTo950(text);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, t.size() + 1);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), t.data(), t.size());
  GlobalUnlock(h);
  Clip().given = h;
  return h;
}

// Works without opening the clipboard.
BOOL IsClipboardFormatAvailable(UINT format) {
  QClipboard* b = Board();
  if (!b) return FALSE;
  if (format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT) return !b->text().isEmpty();
  if (format == CF_BITMAP) return !b->image().isNull();
  return FALSE;
}

HWND SetClipboardViewer(HWND viewer) {
  ClipState& c = Clip();
  if (!viewer || !IsWindow(viewer)) return nullptr;
  QClipboard* b = Board();
  // The change signal is connected once for the whole program. The handler looks up the first
  // viewer when it runs, so later changes of viewer need no new connection.
  if (b && !c.watching) {
    c.watching = true;
    QObject::connect(b, &QClipboard::dataChanged, b, [] {
      const HWND first = Clip().viewer;
      if (first && IsWindow(first)) SendMessage(first, WM_DRAWCLIPBOARD, 0, 0);
      else Clip().viewer = nullptr;
    });
  }
  const HWND next = c.viewer && IsWindow(c.viewer) ? c.viewer : nullptr;
  c.viewer = viewer;
  // A window registering again gets NULL rather than itself; otherwise it would pass each message
  // on to itself without end.
  return next == viewer ? nullptr : next;
}

// Only the head of the chain is known here. If another window is leaving, the head is told and has
// to update its own next window or pass the message along.
BOOL ChangeClipboardChain(HWND remove, HWND next) {
  ClipState& c = Clip();
  if (!remove) return FALSE;
  if (c.viewer == remove) {
    c.viewer = next && IsWindow(next) ? next : nullptr;
    return TRUE;
  }
  if (c.viewer && IsWindow(c.viewer))
    SendMessage(c.viewer, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove), reinterpret_cast<LPARAM>(next));
  return TRUE;
}

HWND GetClipboardViewer() { return IsWindow(Clip().viewer) ? Clip().viewer : nullptr; }

HWND GetClipboardOwner() { return IsWindow(Clip().owner) ? Clip().owner : nullptr; }
HWND GetOpenClipboardWindow() { return Clip().open ? Clip().opener : nullptr; }

// ---------------------------------------------------------------------------------------------
// The notification-area icon.
namespace {

// The info is kept even when there is no Qt icon, so modifying, deleting and listing work the same
// without a system tray.
struct TrayEntry {
  QelTrayIconInfo info;
  std::unique_ptr<QSystemTrayIcon> icon;
};
std::map<std::pair<HWND, UINT>, TrayEntry>& Tray() {
  static std::map<std::pair<HWND, UINT>, TrayEntry> m;
  return m;
}

// A callback message of 0 means the program asked for no reports. Posting lets the window handle
// the click from its own message loop, outside Qt's signal.
void PostMouse(HWND h, UINT id, UINT cb, UINT mouse) {
  if (cb && IsWindow(h)) PostMessage(h, cb, id, static_cast<LPARAM>(mouse));
}

// Only the fields named in uFlags are taken over, so the others keep their earlier values. The
// record is updated first, and the Qt icon, where there is one, follows it.
void Apply(TrayEntry& e, const NOTIFYICONDATAA& d) {
  if (d.uFlags & NIF_MESSAGE) e.info.callbackMessage = d.uCallbackMessage;
  if (d.uFlags & NIF_ICON) e.info.icon = d.hIcon;
  // The length is bounded by the array because a text that fills it has no terminator.
  if (d.uFlags & NIF_TIP) e.info.tip = std::string(d.szTip, strnlen(d.szTip, sizeof d.szTip));
  if (d.uFlags & NIF_STATE) e.info.hidden = (d.dwState & d.dwStateMask & NIS_HIDDEN) != 0;
  if (d.uFlags & NIF_INFO) {
    e.info.balloonTitle = std::string(d.szInfoTitle, strnlen(d.szInfoTitle, sizeof d.szInfoTitle));
    e.info.balloonText = std::string(d.szInfo, strnlen(d.szInfo, sizeof d.szInfo));
  }
  if (!e.icon) return;
  if (d.uFlags & NIF_ICON) {
    QImage img = QelIconImage(e.info.icon);
    e.icon->setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
  }
  if (d.uFlags & NIF_TIP) e.icon->setToolTip(QelFrom950(e.info.tip));
  // The icon is shown only once it has a picture, so adding an entry without NIF_ICON leaves it
  // invisible until a later change supplies one.
  if (d.uFlags & (NIF_STATE | NIF_ICON)) e.icon->setVisible(!e.info.hidden && !e.icon->icon().isNull());
  // Clearing the balloon text updates the record but pops up nothing. A timeout of 0 becomes 10000
  // milliseconds below.
  if ((d.uFlags & NIF_INFO) && !e.info.balloonText.empty()) {
    QSystemTrayIcon::MessageIcon kind = QSystemTrayIcon::NoIcon;
    switch (d.dwInfoFlags & 3) {
      case NIIF_INFO: kind = QSystemTrayIcon::Information; break;
      case NIIF_WARNING: kind = QSystemTrayIcon::Warning; break;
      case NIIF_ERROR: kind = QSystemTrayIcon::Critical; break;
      default: break;
    }
    e.icon->showMessage(QelFrom950(e.info.balloonTitle), QelFrom950(e.info.balloonText), kind,
                        static_cast<int>(d.uTimeout ? d.uTimeout : 10000));
  }
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA d) {
  // QSystemTrayIcon belongs to Qt's widgets, so a plain GUI or console application object isn't
  // enough.
  if (!d || !qobject_cast<QApplication*>(QCoreApplication::instance())) return FALSE;
  auto key = std::make_pair(d->hWnd, d->uID);
  auto it = Tray().find(key);
  switch (message) {
    case NIM_ADD: {
      if (it != Tray().end() || !IsWindow(d->hWnd)) return FALSE;
      TrayEntry& e = Tray()[key];
      e.info.hwnd = d->hWnd;
      e.info.id = d->uID;
      if (qelwnd::HasWindowSystem() && QSystemTrayIcon::isSystemTrayAvailable()) {
        e.icon = std::make_unique<QSystemTrayIcon>();
        // The handlers outlive this call and the caller's structure, so they capture copies of the
        // window and id. They look the entry up again when they fire and so use the callback
        // message a later NIM_MODIFY has set.
        HWND h = d->hWnd;
        UINT id = d->uID;
        QObject::connect(e.icon.get(), &QSystemTrayIcon::activated, [h, id](QSystemTrayIcon::ActivationReason r) {
          QelCtlTest::ClickTrayIcon(h, id, r == QSystemTrayIcon::DoubleClick ? WM_LBUTTONDBLCLK
                                           : r == QSystemTrayIcon::Context     ? WM_RBUTTONUP
                                           : r == QSystemTrayIcon::MiddleClick ? WM_MBUTTONUP
                                                                               : WM_LBUTTONUP);
        });
        QObject::connect(e.icon.get(), &QSystemTrayIcon::messageClicked, [h, id] {
          auto f = Tray().find(std::make_pair(h, id));
          if (f != Tray().end()) PostMouse(h, id, f->second.info.callbackMessage, NIN_BALLOONUSERCLICK);
        });
      }
      Apply(e, *d);
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == Tray().end()) return FALSE;
      Apply(it->second, *d);
      return TRUE;
    case NIM_DELETE:
      if (it == Tray().end()) return FALSE;
      // Erasing the entry destroys its Qt icon too, which takes it off the tray and drops its
      // signal connections.
      Tray().erase(it);
      return TRUE;
    case NIM_SETFOCUS:
    case NIM_SETVERSION:
      return it != Tray().end();
    default:
      return FALSE;
  }
}

// Returns copies in key order, so the result doesn't follow later changes.
std::vector<QelTrayIconInfo> QelCtlTest::TrayIcons() {
  std::vector<QelTrayIconInfo> out;
  for (auto& kv : Tray()) out.push_back(kv.second.info);
  return out;
}

// A release is preceded by its matching press, as programs may act on either. A right click on id
// 7 posts WM_RBUTTONDOWN and then WM_RBUTTONUP, both with 7 in wParam; a double click is posted
// alone.
BOOL QelCtlTest::ClickTrayIcon(HWND hWnd, UINT id, UINT mouseMessage) {
  auto it = Tray().find(std::make_pair(hWnd, id));
  if (it == Tray().end()) return FALSE;
  UINT cb = it->second.info.callbackMessage;
  // The platform reports a click as the button going down and up.
  switch (mouseMessage) {
    case WM_LBUTTONUP: PostMouse(hWnd, id, cb, WM_LBUTTONDOWN); break;
    case WM_RBUTTONUP: PostMouse(hWnd, id, cb, WM_RBUTTONDOWN); break;
    case WM_MBUTTONUP: PostMouse(hWnd, id, cb, WM_MBUTTONDOWN); break;
    default: break;
  }
  PostMouse(hWnd, id, cb, mouseMessage);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The folder chooser.
struct QelItemIdList {
  std::string path;  // GB
};

namespace {

// Holds the item lists not yet freed, which is how CoTaskMemFree recognises its own pointers.
std::set<QelItemIdList*>& ItemLists() {
  static std::set<QelItemIdList*> s;
  return s;
}

// The window the callback talks to while the chooser starts: it takes the starting folder.
std::string g_browseStart;
LRESULT BrowseProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == BFFM_SETSELECTIONA && l) {
    // A nonzero wParam says that lParam is a path string, zero that it is an item list. Either way
    // the path is copied, so the callback's buffer may go away afterwards.
    if (w) g_browseStart = reinterpret_cast<LPCSTR>(l);
    else if (const QelItemIdList* p = reinterpret_cast<const QelItemIdList*>(l)) g_browseStart = p->path;
    return TRUE;
  }
  if (msg == BFFM_SETSTATUSTEXTA || msg == BFFM_ENABLEOK) return 0;
  return DefWindowProc(h, msg, w, l);
}

}  // namespace

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA bi) {
  if (!bi) return nullptr;
  qelctl::CommonRequest req;
  req.kind = qelctl::kCommonFolder;
  req.owner = bi->hwndOwner;
  req.title = bi->lpszTitle ? bi->lpszTitle : "";
  req.flags = bi->ulFlags;
  if (bi->pidlRoot) req.initial = bi->pidlRoot->path;
  if (bi->lpfn) {
    static bool registered = false;
    if (!registered) {
      qelctl::RegisterControlClass("QelBrowseForFolder", &BrowseProc, 0);
      registered = true;
    }
    // A folder left from an earlier call would otherwise be used when this callback names none.
    g_browseStart.clear();
    HWND probe = CreateWindowEx(0, "QelBrowseForFolder", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (probe) {
      bi->lpfn(probe, BFFM_INITIALIZED, 0, bi->lParam);
      DestroyWindow(probe);
    }
    // A folder named by the callback wins over the one from pidlRoot.
    if (!g_browseStart.empty()) req.initial = g_browseStart;
  }
  qelctl::CommonAnswer ans;
  bool answered = false;
  // A hook that returns true replaces Qt's dialog altogether, including when its answer is a
  // cancel.
  if (qelctl::QelCommonHook hook = qelctl::GetCommonHook()) answered = hook(req, &ans);
  if (!answered) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    CWnd* owner = CWnd::FromHandle(bi->hwndOwner);
    QString dir = QFileDialog::getExistingDirectory(owner ? owner->QelWidget() : nullptr, QelFrom950(req.title),
                                                    QString::fromStdString(QelPathToOs(req.initial)));
    ans.ok = !dir.isEmpty();
    if (ans.ok) ans.paths.push_back(QelPathFromOs(dir.toStdString()));
  }
  if (!ans.ok || ans.paths.empty()) return nullptr;
  auto* pidl = new QelItemIdList{ans.paths.front()};
  // Registering the list is what makes it freeable; ownership passes to the caller with the return
  // value.
  ItemLists().insert(pidl);
  if (bi->pszDisplayName) {
    // The display name is the last part of the path. Trailing separators go first, or the name
    // would come out empty: "D:\Games\Data\" gives "Data". A path without separators is used
    // whole.
    std::string name = pidl->path;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    std::strncpy(bi->pszDisplayName, name.c_str(), MAX_PATH - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    bi->pszDisplayName[MAX_PATH - 1] = 0;
  }
  return pidl;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path) {
  if (!pidl || !path) return FALSE;
  std::strncpy(path, pidl->path.c_str(), MAX_PATH - 1);
  path[MAX_PATH - 1] = 0;
  // A path that doesn't fit is still written, cut to MAX_PATH - 1 bytes, and the result is FALSE
  // to tell the caller so.
  return pidl->path.size() < MAX_PATH;
}

// Only the item lists the chooser handed out are freed here; anything else is left alone.
void CoTaskMemFree(LPVOID pv) {
  // The pointer is only compared until it is found, so NULL or a list already freed is ignored.
  auto it = ItemLists().find(static_cast<QelItemIdList*>(pv));
  if (it == ItemLists().end()) return;
  ItemLists().erase(it);
  delete static_cast<QelItemIdList*>(pv);
}
