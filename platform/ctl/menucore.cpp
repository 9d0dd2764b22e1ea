// The menu handle registry and the menu calls on items: append, insert, modify, delete, check,
// enable, item information, default items, and the CMenu object over them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/ctl/menuimpl.h"
#include "platform/gdi/gdiobj.h"
#include "platform/sys/codepage.h"
#include "platform/sys/cstring.h"

namespace qelmenu {
namespace {

// Handles start far above command ids and step by 4, so that (UINT)hMenu names one menu.
constexpr uintptr_t kHandleBase = 0x3A000000u;
// Incremented before use and not turned back when a menu dies, so the first handle is 0x3A000000 +
// (1 << 2) = 0x3A000004 and a destroyed menu's handle is not given to the next one.
uintptr_t g_serial = 0;

// The map is built on the first call, so a menu created while other files' statics are still being
// constructed finds it ready.
std::unordered_map<uintptr_t, Menu*>& Registry() {
  static std::unordered_map<uintptr_t, Menu*> map;
  return map;
}

bool IsLeadByte(unsigned char c) { return QelIsLeadByte(c); }

// Recursive search behind Locate. The depth limit ends the walk should a menu contain itself.
// Separators are passed over, so a search for id 0 does not stop at one. holder and pos are
// written only on a match, and the returned pointer goes stale once the holder's items are
// inserted or erased.
Item* LocateByCommand(Menu* m, UINT id, Menu** holder, int* pos, int depth) {
  if (depth > 32) return nullptr;
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (it.sub) {
      if (Menu* sub = Find(it.sub)) {
        if (Item* r = LocateByCommand(sub, id, holder, pos, depth + 1)) return r;
      }
      // Reached when nothing inside the sub-menu matched. The id of such an item is normally its
      // sub-menu's handle cast to UINT, so that value works as a command id here.
      if (it.id == id) {
        if (holder) *holder = m;
        if (pos) *pos = static_cast<int>(i);
        return &m->items[i];
      }
    } else if (it.id == id && !(it.type & MFT_SEPARATOR)) {
      if (holder) *holder = m;
      if (pos) *pos = static_cast<int>(i);
      return &it;
    }
  }
  return nullptr;
}

// Frees a menu with its sub-menus and unlinks the CMenu objects from it.
void DestroyTree(HMENU h, int depth) {
  Menu* m = Find(h);
  if (!m || depth > 32) return;
  // The handle leaves the registry before anything else happens. A sub-menu that leads back here
  // is then no longer found, and the temporary object's destructor below finds no record and
  // leaves this one alone.
  Registry().erase(reinterpret_cast<uintptr_t>(h));
  for (Item& it : m->items)
    if (it.sub) DestroyTree(it.sub, depth + 1);
  // The attached object belongs to its creator and lives on without a handle; the temporary one
  // belongs to the record and goes with it.
  if (m->permanent) m->permanent->m_hMenu = nullptr;
  delete m->temporary;
  delete m;
}

}  // namespace

// The handle is used as a map key and never dereferenced, so a stale or made-up value simply
// yields NULL.
Menu* Find(HMENU h) {
  if (!h) return nullptr;
  auto& reg = Registry();
  auto it = reg.find(reinterpret_cast<uintptr_t>(h));
  return it == reg.end() ? nullptr : it->second;
}

// Creates an empty record that stays registered until DestroyMenu is called on it or on a menu
// that holds it as a sub-menu.
HMENU Register(bool popup) {
  EnsureFrameHooks();
  auto* m = new Menu;
  ++g_serial;
  m->handle = reinterpret_cast<HMENU>(kHandleBase + (g_serial << 2));
  m->popup = popup;
  Registry()[reinterpret_cast<uintptr_t>(m->handle)] = m;
  return m->handle;
}

// By position the search covers only h's own items; by command it descends into sub-menus, so
// holder may differ from h's record. Callers that change an item must notify holder. A position of
// -1 is the largest UINT and fails the range test.
Item* Locate(HMENU h, UINT item, UINT flags, Menu** holder, int* pos) {
  Menu* m = Find(h);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (holder) *holder = m;
    if (pos) *pos = static_cast<int>(item);
    return &m->items[item];
  }
  return LocateByCommand(m, item, holder, pos, 0);
}

// Rewrites type, state, id, sub-menu, text and bitmap, but leaves the check mark bitmaps alone,
// and data too unless the item is owner-drawn. An unknown sub-menu returns false after type and
// state were already cleared, so callers pass a new item or a copy, never the live one.
bool SetFromFlags(Item& it, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
  it.type = 0;
  it.state = 0;
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(idNew);
    if (!Find(sub)) return false;
    it.sub = sub;
    it.id = static_cast<UINT>(idNew);
  } else {
    it.sub = nullptr;
    it.id = static_cast<UINT>(idNew);
  }
  it.text.clear();
  it.bmpItem = nullptr;
  // The kinds are tested in a fixed order: separator, bitmap, owner-drawn, string. With both
  // MF_BITMAP and MF_OWNERDRAW set, the item becomes a bitmap item.
  if (flags & MF_SEPARATOR) {
    it.type |= MFT_SEPARATOR;
    // An owner-drawn separator keeps its data and is drawn by its owner.
    if (flags & MF_OWNERDRAW) {
      it.type |= MFT_OWNERDRAW;
      it.data = reinterpret_cast<ULONG_PTR>(newItem);
    }
  } else if (flags & MF_BITMAP) {
    it.type |= MFT_BITMAP;
    // newItem carries a bitmap handle here, not text, and must not be read as a string.
    it.bmpItem = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    it.type |= MFT_OWNERDRAW;
    it.data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (!newItem) {
    it.type |= MFT_SEPARATOR;  // a string item without a string, as the platform makes it
  } else {
    it.text = newItem;
  }
  if (flags & MF_MENUBREAK) it.type |= MFT_MENUBREAK;
  if (flags & MF_MENUBARBREAK) it.type |= MFT_MENUBARBREAK;
  if (flags & MF_RIGHTJUSTIFY) it.type |= MFT_RIGHTJUSTIFY;
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
  return true;
}

// For an item that opens a sub-menu the low byte holds the flags and the next byte the sub-menu's
// item count. A checked item (0x08) opening a menu of 5 items gives 0x08 | 0x10 | (5 << 8) =
// 0x518.
UINT StateFlags(const Item& it) {
  UINT f = (it.type | it.state) & 0xFFFF;
  if (it.sub) {
    f |= MF_POPUP;
    Menu* sub = Find(it.sub);
    // A sub-menu that was destroyed separately counts as 0 items; counts above 255 are capped so
    // that they stay within their byte.
    UINT n = sub ? static_cast<UINT>(sub->items.size()) : 0;
    return (f & 0xFF) | (std::min<UINT>(n, 0xFF) << 8);
  }
  return f;
}

// Accepts NULL, and a menu that is not on screen costs nothing. The window is checked because
// shownIn may outlive it. The call only invalidates; the drawing follows with the window's next
// paint.
void NoteChanged(Menu* m) {
  if (!m || !m->shownIn) return;
  if (::IsWindow(m->shownIn)) ::InvalidateRect(m->shownIn, nullptr, TRUE);
}

// "&Open\tCtrl+O" gives "&Open", and text without a tab comes back whole. Searching by bytes is
// enough, as a tab cannot be the second byte of a Big5 character.
std::string TextPart(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? text : text.substr(0, tab);
}

// "&Open\tCtrl+O" gives "Ctrl+O"; without a tab the result is empty.
std::string AccelPart(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Looks only at the part before the tab. "Save &As" gives 'a'; "A&&&B" skips the pair "&&", a
// literal ampersand, and gives 'b'; "R&&D" and a lone '&' at the end give -1.
int Mnemonic(const std::string& text) {
  std::string t = TextPart(text);
  for (size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (IsLeadByte(c)) {
      ++i;
      continue;
    }
    if (c != '&' || i + 1 >= t.size()) continue;
    unsigned char n = static_cast<unsigned char>(t[i + 1]);
    if (n == '&') {
      ++i;
      continue;
    }
    // A double-byte character cannot serve as a mnemonic, and the search ends here rather than
    // going on to a later '&'.
    if (IsLeadByte(n)) return -1;
    return (n >= 'A' && n <= 'Z') ? n - 'A' + 'a' : n;
  }
  return -1;
}

std::string Big5(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), kQelAnsiCodePage);
}

// The font is created on the first call and shared by all callers from then on, so none of them
// may delete the handle.
HFONT MenuFont() {
  static CFont* font = nullptr;
  if (!font) {
    font = new CFont;
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // "新細明體", as its Big5 bytes.
    std::string face = Big5(u8"新細明體");
    // lf starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays terminated
    // even when it is cut.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font->CreateFontIndirect(&lf);
  }
  return static_cast<HFONT>(font->GetSafeHandle());
}

}  // namespace qelmenu

using namespace qelmenu;

// ---------------------------------------------------------------------------------------------
HMENU CreateMenu() { return Register(false); }
HMENU CreatePopupMenu() { return Register(true); }

// Sub-menus are destroyed along with the menu. A second call with the same handle finds no record
// and returns FALSE.
BOOL DestroyMenu(HMENU h) {
  if (!Find(h)) return FALSE;
  DestroyTree(h, 0);
  return TRUE;
}

BOOL IsMenu(HMENU h) { return Find(h) != nullptr; }

namespace {

// The item is completed before the list is touched, so a rejected sub-menu handle leaves the menu
// as it was. Inserting may move the items, which makes earlier Item pointers into this menu stale.
BOOL InsertAt(Menu* m, size_t pos, UINT flags, UINT_PTR id, LPCSTR text) {
  Item it;
  if (!SetFromFlags(it, flags, id, text)) return FALSE;
  if (pos > m->items.size()) pos = m->items.size();
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(it));
  NoteChanged(m);
  return TRUE;
}

}  // namespace

BOOL AppendMenuA(HMENU h, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = Find(h);
  if (!m) return FALSE;
  return InsertAt(m, m->items.size(), flags, id, text);
}

BOOL InsertMenuA(HMENU h, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = Find(h);
  if (!m) return FALSE;
  if (flags & MF_BYPOSITION) {
    // Beyond the end (and -1) appends.
    size_t pos = position >= m->items.size() ? m->items.size() : position;
    return InsertAt(m, pos, flags, id, text);
  }
  // By command, the new item goes in front of the one found, in whichever menu of the tree holds
  // that one.
  Menu* holder = nullptr;
  int pos = 0;
  if (!LocateByCommand(m, position, &holder, &pos, 0)) {
    // An id of -1 that matches no item appends to h itself; other unknown ids fail.
    if (position == static_cast<UINT>(-1)) return InsertAt(m, m->items.size(), flags, id, text);
    return FALSE;
  }
  return InsertAt(holder, static_cast<size_t>(pos), flags, id, text);
}

// The change is made on a copy and moved over the item only once it has succeeded. The copy also
// carries over what the flags do not describe, such as the check mark bitmaps.
BOOL ModifyMenuA(HMENU h, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* holder = nullptr;
  Item* it = Locate(h, position, flags, &holder);
  if (!it) return FALSE;
  Item next = *it;
  if (!SetFromFlags(next, flags, id, text)) return FALSE;
  // A sub-menu the item no longer opens is destroyed with the change.
  HMENU old = it->sub;
  *it = std::move(next);
  // Passing the handle the item already has keeps that sub-menu alive.
  if (old && old != it->sub) DestroyMenu(old);
  NoteChanged(holder);
  return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT position, UINT flags) {
  Menu* holder = nullptr;
  int pos = 0;
  Item* it = Locate(h, position, flags, &holder, &pos);
  if (!it) return FALSE;
  // Read before the erase below, which leaves the item pointer invalid.
  HMENU sub = it->sub;
  holder->items.erase(holder->items.begin() + pos);
  if (sub) DestroyMenu(sub);
  NoteChanged(holder);
  return TRUE;
}

// Unlike DeleteMenu, this takes the item out and leaves its sub-menu alive, so the caller has to
// destroy that sub-menu or insert it elsewhere.
BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
  Menu* holder = nullptr;
  int pos = 0;
  if (!Locate(h, position, flags, &holder, &pos)) return FALSE;
  holder->items.erase(holder->items.begin() + pos);
  NoteChanged(holder);
  return TRUE;
}

// check holds both the way to look up the item (MF_BYPOSITION) and the new state. The result is
// the previous check state, or -1 without such an item; the window is invalidated only if the
// state really changed.
DWORD CheckMenuItem(HMENU h, UINT item, UINT check) {
  Menu* holder = nullptr;
  Item* it = Locate(h, item, check, &holder);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->state & MF_CHECKED;
  if (check & MF_CHECKED) it->state |= MF_CHECKED;
  else it->state &= ~MF_CHECKED;
  if (old != (it->state & MF_CHECKED)) NoteChanged(holder);
  return old;
}

BOOL EnableMenuItem(HMENU h, UINT item, UINT enable) {
  Menu* holder = nullptr;
  Item* it = Locate(h, item, enable, &holder);
  if (!it) return -1;
  UINT old = it->state & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. A grayed item (1) set
  // to MF_DISABLED (2) ends up with state 2, and the call returns 1.
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  if (old != (it->state & (MF_GRAYED | MF_DISABLED))) NoteChanged(holder);
  return static_cast<BOOL>(old);
}

// The group lies in the one menu that holds the item to check, and first and last are both
// included. With ids 10 to 13, a range of 10 to 12 and check 11, item 11 gets the radio mark, 10
// and 12 lose theirs, and 13 is untouched. If check lies outside the range, the range ends up with
// no mark.
BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
  Menu* m = Find(h);
  if (!m) return FALSE;
  Menu* holder = nullptr;
  int at = 0;
  if (!Locate(h, check, flags, &holder, &at)) return FALSE;
  bool byPos = (flags & MF_BYPOSITION) != 0;
  for (size_t i = 0; i < holder->items.size(); ++i) {
    Item& it = holder->items[i];
    UINT key = byPos ? static_cast<UINT>(i) : it.id;
    if (key < first || key > last || (it.type & MFT_SEPARATOR)) continue;
    if (static_cast<int>(i) == at) {
      it.state |= MFS_CHECKED;
      it.type |= MFT_RADIOCHECK;
    } else {
      it.state &= ~MFS_CHECKED;
      it.type &= ~MFT_RADIOCHECK;
    }
  }
  NoteChanged(holder);
  return TRUE;
}

// -1 stands for an unknown handle, which keeps it apart from an empty menu's 0.
int GetMenuItemCount(HMENU h) {
  Menu* m = Find(h);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// An item that opens a sub-menu reports -1, the same as a bad position, so callers need GetSubMenu
// to tell the two apart. Separators report 0.
UINT GetMenuItemID(HMENU h, int pos) {
  Menu* m = Find(h);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return static_cast<UINT>(-1);
  const Item& it = m->items[static_cast<size_t>(pos)];
  if (it.sub) return static_cast<UINT>(-1);
  if (it.type & MFT_SEPARATOR) return 0;
  return it.id;
}

UINT GetMenuState(HMENU h, UINT id, UINT flags) {
  Item* it = Locate(h, id, flags);
  return it ? StateFlags(*it) : static_cast<UINT>(-1);
}

// Without a buffer the result is the full length in bytes, not counting the terminating zero. With
// one, max includes that zero and the result is the number of bytes copied before it.
int GetMenuStringA(HMENU h, UINT id, LPSTR out, int max, UINT flags) {
  Item* it = Locate(h, id, flags);
  if (!it) {
    if (out && max > 0) out[0] = 0;
    return 0;
  }
  const std::string& t = it->text;
  if (!out) return static_cast<int>(t.size());
  if (max <= 0) return 0;
  size_t n = std::min(t.size(), static_cast<size_t>(max - 1));
  size_t i = 0;
  // Advances by whole characters so that the cut never splits a double-byte one. For two
  // double-byte characters and max 4, n is 3; i reaches 2, the next step would end at 4, and 2
  // bytes are copied.
  while (i < n) {
    size_t step = IsLeadByte(static_cast<unsigned char>(t[i])) ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  std::memcpy(out, t.data(), i);
  out[i] = 0;
  return static_cast<int>(i);
}

HMENU GetSubMenu(HMENU h, int pos) {
  Menu* m = Find(h);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
  HMENU sub = m->items[static_cast<size_t>(pos)].sub;
  // The item may still name a sub-menu that was destroyed on its own; such a handle is reported as
  // none.
  return Find(sub) ? sub : nullptr;
}

// Fills only the fields that fMask asks for and leaves the others as the caller set them.
BOOL GetMenuItemInfoA(HMENU h, UINT item, BOOL byPos, LPMENUITEMINFO mii) {
  if (!mii) return FALSE;
  Item* it = Locate(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  const UINT mask = mii->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) mii->fType = it->type;
  if (mask & MIIM_STATE) mii->fState = it->state;
  if (mask & MIIM_ID) mii->wID = it->id;
  if (mask & MIIM_SUBMENU) mii->hSubMenu = it->sub;
  if (mask & MIIM_DATA) mii->dwItemData = it->data;
  if (mask & MIIM_CHECKMARKS) {
    mii->hbmpChecked = it->bmpChecked;
    mii->hbmpUnchecked = it->bmpUnchecked;
  }
  if (mask & MIIM_BITMAP) mii->hbmpItem = it->bmpItem;
  // MIIM_STRING asks for the text whatever the item's type; MIIM_TYPE brings it only for string
  // items, since dwTypeData has another meaning for the other kinds.
  bool wantText = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(it->type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
  if ((mask & MIIM_TYPE) && (it->type & MFT_BITMAP)) mii->dwTypeData = reinterpret_cast<LPSTR>(it->bmpItem);
  if (wantText) {
    // cch goes in as the buffer size and comes back as the text length. A caller can ask with a
    // NULL dwTypeData first and then pass a buffer of cch + 1 bytes; "Open" with cch 3 yields "Op"
    // and cch 2.
    if (mii->dwTypeData && mii->cch > 0) {
      size_t n = std::min(it->text.size(), static_cast<size_t>(mii->cch - 1));
      std::memcpy(mii->dwTypeData, it->text.data(), n);
      mii->dwTypeData[n] = 0;
      mii->cch = static_cast<UINT>(n);
    } else {
      mii->cch = static_cast<UINT>(it->text.size());
    }
  }
  return TRUE;
}

namespace {

// Copies the masked fields into an item, the counterpart of SetFromFlags for MENUITEMINFO. The
// sub-menu is checked before anything is written, so a failure leaves the item unchanged.
bool ApplyInfo(Item& it, LPCMENUITEMINFO mii) {
  const UINT mask = mii->fMask;
  if (mask & MIIM_SUBMENU) {
    if (mii->hSubMenu && !Find(mii->hSubMenu)) return false;
    it.sub = mii->hSubMenu;
    // Gives the item its sub-menu's handle as id. This has to come before the MIIM_ID step below,
    // so that an id the caller passes explicitly wins.
    if (it.sub) it.id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(it.sub));
  }
  if (mask & MIIM_TYPE) {
    it.type = mii->fType;
    if (it.type & MFT_BITMAP) {
      it.bmpItem = reinterpret_cast<HBITMAP>(mii->dwTypeData);
      it.text.clear();
    } else if (!(it.type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      it.text = mii->dwTypeData ? mii->dwTypeData : "";
    }
  }
  if (mask & MIIM_FTYPE) it.type = mii->fType;
  if (mask & MIIM_STRING) it.text = mii->dwTypeData ? mii->dwTypeData : "";
  if (mask & MIIM_BITMAP) it.bmpItem = mii->hbmpItem;
  if (mask & MIIM_STATE) it.state = mii->fState;
  if (mask & MIIM_ID) it.id = mii->wID;
  if (mask & MIIM_DATA) it.data = mii->dwItemData;
  if (mask & MIIM_CHECKMARKS) {
    it.bmpChecked = mii->hbmpChecked;
    it.bmpUnchecked = mii->hbmpUnchecked;
  }
  return true;
}

}  // namespace

// Fields outside the mask keep their values, because the changes go onto a copy of the item. A
// sub-menu replaced here is not destroyed, unlike in ModifyMenuA.
BOOL SetMenuItemInfoA(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFO mii) {
  if (!mii) return FALSE;
  Menu* holder = nullptr;
  Item* it = Locate(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND, &holder);
  if (!it) return FALSE;
  Item next = *it;
  if (!ApplyInfo(next, mii)) return FALSE;
  *it = std::move(next);
  NoteChanged(holder);
  return TRUE;
}

BOOL InsertMenuItemA(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFO mii) {
  Menu* m = Find(h);
  if (!m || !mii) return FALSE;
  Item it;
  if (!ApplyInfo(it, mii)) return FALSE;
  Menu* holder = m;
  size_t pos = m->items.size();
  if (byPos) {
    pos = std::min<size_t>(item, m->items.size());
  } else {
    int at = 0;
    // An id that is not found leaves holder and pos at their defaults, so the item is appended to
    // h, where InsertMenuA would return FALSE.
    if (LocateByCommand(m, item, &holder, &at, 0)) pos = static_cast<size_t>(at);
  }
  holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(it));
  NoteChanged(holder);
  return TRUE;
}

// Works on h's own items and does not search sub-menus. Old marks are cleared first, so one item
// at most carries the default; with duplicate ids it is the first. Passing -1 just clears, and an
// unknown item returns FALSE with the old default already gone.
BOOL SetMenuDefaultItem(HMENU h, UINT item, UINT byPos) {
  Menu* m = Find(h);
  if (!m) return FALSE;
  for (Item& it : m->items) it.state &= ~MFS_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (byPos ? i == item : it.id == item) {
      it.state |= MFS_DEFAULT;
      NoteChanged(m);
      return TRUE;
    }
  }
  return FALSE;
}

#define GMDI_USEDISABLED 0x0001
#define GMDI_GOINTOPOPUPS 0x0002

// A disabled default item ends the search with -1 unless GMDI_USEDISABLED is given.
UINT GetMenuDefaultItem(HMENU h, UINT byPos, UINT flags) {
  Menu* m = Find(h);
  if (!m) return static_cast<UINT>(-1);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (!(it.state & MFS_DEFAULT)) continue;
    if ((it.state & (MF_GRAYED | MF_DISABLED)) && !(flags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
    if (it.sub && (flags & GMDI_GOINTOPOPUPS)) {
      // The sub-menu's own default takes precedence, and the opening item is the answer only if
      // there is none. By position, the result then counts within the inner menu, not within h.
      UINT inner = GetMenuDefaultItem(it.sub, byPos, flags);
      if (inner != static_cast<UINT>(-1)) return inner;
    }
    return byPos ? static_cast<UINT>(i) : it.id;
  }
  return static_cast<UINT>(-1);
}

BOOL SetMenuItemBitmaps(HMENU h, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Menu* holder = nullptr;
  Item* it = Locate(h, pos, flags, &holder);
  if (!it) return FALSE;
  // The item keeps just the handles and no menu call here deletes them, so the caller must keep
  // both bitmaps alive while the menu uses them.
  it->bmpUnchecked = unchecked;
  it->bmpChecked = checked;
  NoteChanged(holder);
  return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
  return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::CMenu() = default;

// An attached object takes its menu down with it, sub-menus included; a temporary one only unlinks
// itself from the record.
CMenu::~CMenu() {
  if (Menu* m = Find(m_hMenu)) {
    if (m->permanent == this) {
      // Cleared first so that DestroyTree does not write to the object being destroyed.
      m->permanent = nullptr;
      ::DestroyMenu(m_hMenu);
    } else if (m->temporary == this) {
      m->temporary = nullptr;
    }
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
HMENU CMenu::GetSafeHmenu() const {
  const volatile void* self = this;
  return self ? m_hMenu : nullptr;
}
#pragma GCC diagnostic pop

// Unlike FromHandle, this creates nothing: a menu with no attached object gives NULL.
CMenu* CMenu::FromHandlePermanent(HMENU h) {
  Menu* m = Find(h);
  return m ? m->permanent : nullptr;
}

// The attached object is preferred; otherwise a temporary one is made once and kept in the record,
// so repeated calls return the same pointer. The record owns it: callers must not delete it or use
// it after the menu is destroyed.
CMenu* CMenu::FromHandle(HMENU h) {
  Menu* m = Find(h);
  if (!m) return nullptr;
  if (m->permanent) return m->permanent;
  if (!m->temporary) {
    m->temporary = new CMenu;
    m->temporary->m_hMenu = h;
  }
  return m->temporary;
}

// Keeps the pairing one to one: it fails if this object still holds a live menu or if another
// object is attached to h. A NULL handle, as from a failed load, fails too.
BOOL CMenu::Attach(HMENU h) {
  Menu* m = Find(h);
  // A handle destroyed behind the object's back (with its parent menu) counts as none.
  if (!m || (m_hMenu && Find(m_hMenu)) || (m->permanent && m->permanent != this)) return FALSE;
  m_hMenu = h;
  m->permanent = this;
  return TRUE;
}

// The menu itself stays alive, and destroying it becomes the caller's task.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (Menu* m = Find(h))
    if (m->permanent == this) m->permanent = nullptr;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenuA(AfxGetResourceHandle(), name)); }
BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }
BOOL CMenu::LoadMenuIndirect(const void* tmpl) { return Attach(::LoadMenuIndirectA(tmpl)); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first clears both links, so the object is already empty when the menu is destroyed.
  HMENU h = Detach();
  return ::DestroyMenu(h);
}

BOOL CMenu::DeleteMenu(UINT p, UINT f) { return ::DeleteMenu(m_hMenu, p, f); }
BOOL CMenu::RemoveMenu(UINT p, UINT f) { return ::RemoveMenu(m_hMenu, p, f); }
BOOL CMenu::AppendMenu(UINT f, UINT_PTR id, LPCSTR t) { return ::AppendMenuA(m_hMenu, f, id, t); }
// The bitmap's handle travels in the text argument, and the added MF_BITMAP makes SetFromFlags
// store it as a handle. A NULL bitmap passes a NULL handle.
BOOL CMenu::AppendMenu(UINT f, UINT_PTR id, const CBitmap* b) {
  return ::AppendMenuA(m_hMenu, f | MF_BITMAP, id, reinterpret_cast<LPCSTR>(b ? b->GetSafeHandle() : nullptr));
}
BOOL CMenu::InsertMenu(UINT p, UINT f, UINT_PTR id, LPCSTR t) { return ::InsertMenuA(m_hMenu, p, f, id, t); }
BOOL CMenu::InsertMenu(UINT p, UINT f, UINT_PTR id, const CBitmap* b) {
  return ::InsertMenuA(m_hMenu, p, f | MF_BITMAP, id, reinterpret_cast<LPCSTR>(b ? b->GetSafeHandle() : nullptr));
}
BOOL CMenu::ModifyMenu(UINT p, UINT f, UINT_PTR id, LPCSTR t) { return ::ModifyMenuA(m_hMenu, p, f, id, t); }
BOOL CMenu::ModifyMenu(UINT p, UINT f, UINT_PTR id, const CBitmap* b) {
  return ::ModifyMenuA(m_hMenu, p, f | MF_BITMAP, id, reinterpret_cast<LPCSTR>(b ? b->GetSafeHandle() : nullptr));
}
UINT CMenu::CheckMenuItem(UINT id, UINT c) { return ::CheckMenuItem(m_hMenu, id, c); }
UINT CMenu::EnableMenuItem(UINT id, UINT e) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, e)); }
BOOL CMenu::CheckMenuRadioItem(UINT a, UINT b, UINT c, UINT f) { return ::CheckMenuRadioItem(m_hMenu, a, b, c, f); }
BOOL CMenu::SetMenuItemBitmaps(UINT p, UINT f, const CBitmap* u, const CBitmap* c) {
  return ::SetMenuItemBitmaps(m_hMenu, p, f, u ? static_cast<HBITMAP>(u->GetSafeHandle()) : nullptr,
                              c ? static_cast<HBITMAP>(c->GetSafeHandle()) : nullptr);
}
BOOL CMenu::SetDefaultItem(UINT i, BOOL byPos) { return ::SetMenuDefaultItem(m_hMenu, i, byPos); }
// The member takes the flags first and the global call takes byPos first, hence the swapped
// arguments.
UINT CMenu::GetDefaultItem(UINT f, BOOL byPos) { return ::GetMenuDefaultItem(m_hMenu, byPos, f); }
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int p) const { return ::GetMenuItemID(m_hMenu, p); }
UINT CMenu::GetMenuState(UINT id, UINT f) const { return ::GetMenuState(m_hMenu, id, f); }
int CMenu::GetMenuString(UINT id, LPSTR s, int n, UINT f) const { return ::GetMenuStringA(m_hMenu, id, s, n, f); }
// Reads the item's text directly, so no buffer size limits it; a missing item empties s and
// returns 0.
int CMenu::GetMenuString(UINT id, CString& s, UINT f) const {
  Item* it = Locate(m_hMenu, id, f);
  s = it ? CString(it->text) : CString();
  return s.GetLength();
}
BOOL CMenu::GetMenuItemInfo(UINT i, LPMENUITEMINFO m, BOOL p) { return ::GetMenuItemInfoA(m_hMenu, i, p, m); }
BOOL CMenu::SetMenuItemInfo(UINT i, LPMENUITEMINFO m, BOOL p) { return ::SetMenuItemInfoA(m_hMenu, i, p, m); }
BOOL CMenu::InsertMenuItem(UINT i, LPMENUITEMINFO m, BOOL p) { return ::InsertMenuItemA(m_hMenu, i, p, m); }
// The result may be a temporary object owned by the sub-menu's record; it is NULL if the item
// opens no live sub-menu.
CMenu* CMenu::GetSubMenu(int p) const { return FromHandle(::GetSubMenu(m_hMenu, p)); }

BOOL CMenu::TrackPopupMenu(UINT f, int x, int y, CWnd* w, LPCRECT rc) {
  return ::TrackPopupMenu(m_hMenu, f, x, y, 0, w ? w->GetSafeHwnd() : nullptr, rc);
}
BOOL CMenu::TrackPopupMenuEx(UINT f, int x, int y, CWnd* w, LPTPMPARAMS p) {
  return ::TrackPopupMenuEx(m_hMenu, f, x, y, w ? w->GetSafeHwnd() : nullptr, p);
}

// These do nothing by default; a menu class with owner-drawn items overrides both to measure and
// draw them.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
