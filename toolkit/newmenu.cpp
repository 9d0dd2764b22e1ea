// CNewMenu: conversion of menus into owner-drawn entries with item data, their building and
// searching, the mnemonic reply, the dispatch to the draw style, and the entry text colours.
#include "toolkit/newmenu.h"

#include <cctype>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "platform/sys/resource.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/menustyle.h"
#include "toolkit/newmenuwnd.h"

// Turns ordinary menus into owner-drawn ones and answers what frames ask about them. AttachMenu
// wraps the sub-menus first and then runs RebuildItems, which keeps a record per entry and gives
// its address to the platform entry as item data. m_items runs parallel to the platform's
// positions, so code that inserts or removes an entry changes both. When a popup opens,
// NewMenuInitPopup names it as pending, rebuilds it and counts it in its parent; MeasureMenuItem
// finds the CNewMenu for an entry, and MeasureItem and DrawItem pass the work to the current
// style. OnUnInitMenuPopup takes the count back.
const MenuTextColorEntry g_MenuTextColorTable[19] = {
    {5361, "", RGB(255, 0, 0)},  {2321, "", RGB(255, 0, 0)},  {2322, "", RGB(255, 0, 0)},
    {5091, "", RGB(255, 0, 0)},  {5111, "", RGB(255, 0, 0)},  {4835, "", RGB(255, 0, 0)},
    {5409, "", RGB(255, 0, 0)},  {39551, "", RGB(255, 0, 0)}, {39552, "", RGB(255, 0, 0)},
    {39553, "", RGB(255, 0, 0)}, {39554, "", RGB(255, 0, 0)}, {39555, "", RGB(255, 0, 0)},
    {0, "财富产品(&W)", RGB(255, 0, 0)}, {0, "决策(&T)", RGB(255, 0, 0)},
    {0, "特色(&T)", RGB(255, 0, 0)},     {0, "特色专区", RGB(255, 0, 0)},
    {0, "理财产品(&P)", RGB(255, 0, 0)}, {0, "精华资讯", RGB(255, 0, 0)},
    {0, "", RGB(255, 0, 0)}};

namespace {

// With MF_OWNERDRAW set, the platform takes the text argument of its append, insert and modify
// calls as item data, which is why AsData can pass a record there.
constexpr UINT kDataFlags = MF_OWNERDRAW | MF_BYPOSITION;   // 0x500

LPCSTR AsData(CNewMenuItemData* d) { return reinterpret_cast<LPCSTR>(d); }

// A text longer than 511 characters is cut to the buffer. A failed read leaves the zeroed buffer
// and so gives an empty string, which RebuildItems takes as "keep the stored text".
std::string MenuText(HMENU menu, int pos) {
  char text[512] = {};
  GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
  return text;
}

}  // namespace

// A sector colour replaces whatever the table gave. Both out pointers may be null, and *back is
// written only when a sector colour applies, so test *opaqueBack before reading it.
COLORREF MenuEntryTextColor(UINT id, const std::string& text, bool flatLook, COLORREF base,
                            bool* opaqueBack, COLORREF* back) {
  COLORREF colour = base;
  // The two searches differ only for a text with several tabs: "A\tB\tC" is compared as "A\tB"
  // with flatLook and as "A" without.
  const size_t tab = flatLook ? text.rfind('\t') : text.find('\t');
  const std::string shown = tab == std::string::npos ? text : text.substr(0, tab);
  // The first matching row wins. A row with id 0 can match by its text alone.
  for (const MenuTextColorEntry& row : g_MenuTextColorTable) {
    // Row texts are GB; entry texts are shown texts, so compare the row's shown form too.
    if ((row.id && row.id == id) ||
        (row.text[0] && (shown == row.text || shown == ToTradStr(row.text)))) {
      colour = row.color;
      break;
    }
  }
  if (opaqueBack) *opaqueBack = false;
  // Ids 36901 to 37300 become block numbers 2 to 401 (36901 - 36899 = 2). A sector colour of 0
  // counts as none and leaves the table's result standing.
  if (id >= 36901 && id <= 37300) {
    const COLORREF sector = GetBlockColor(static_cast<int>(id) - 36899, 0);
    if (sector) {
      colour = sector;
      if (opaqueBack) *opaqueBack = true;
      if (back) *back = GetSchemeColor(21);   // the grid background of the scheme
    }
  }
  return colour;
}

CNewMenu::CNewMenu(HMENU parent) : m_hParent(parent) {}

CNewMenu::~CNewMenu() { DestroyMenu(); }

BOOL CNewMenu::LoadMenu(UINT resource) {
  HMENU h = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(resource));
  if (!h) return FALSE;
  // A failed AttachMenu has not taken the handle, so it is destroyed here; after success this
  // object destroys it.
  if (!AttachMenu(h)) {
    ::DestroyMenu(h);
    return FALSE;
  }
  return TRUE;
}

BOOL CNewMenu::AttachMenu(HMENU menu) {
  if (!::IsMenu(menu) || !Attach(menu)) return FALSE;
  m_bPopup = FALSE;
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = ::GetSubMenu(menu, i);
    // A sub-menu that already has a permanent wrapper keeps it and stays out of m_subMenus; a
    // second wrapper would claim the same handle.
    if (!sub || CMenu::FromHandlePermanent(sub)) continue;
    auto child = std::make_unique<CNewMenu>(menu);
    if (child->AttachMenu(sub)) {
      // The child's own AttachMenu has just cleared this flag, so it has to be set afterwards.
      child->m_bPopup = TRUE;
      m_subMenus.push_back(std::move(child));
    }
  }
  RebuildItems();
  return TRUE;
}

// The wrappers let go of their handles first, because the platform destroys sub-menus together
// with their parent; a child still attached would destroy its handle again from its destructor. A
// second call finds empty lists and no handle and does nothing.
void CNewMenu::DestroyMenu() {
  while (!m_subMenus.empty()) {
    m_subMenus.back()->Detach();
    m_subMenus.pop_back();
  }
  m_items.clear();
  if (m_hMenu) CMenu::DestroyMenu();
}

// Matches the old records to the platform's present entries and builds a new array in the
// platform's order, so entries added, moved or deleted through platform calls are picked up. The
// image of a surviving entry lives in its record and comes along with it.
void CNewMenu::RebuildItems() {
  if (!m_hMenu) return;
  for (auto& d : m_items) d->used = 0;
  std::vector<std::unique_ptr<CNewMenuItemData>> next;
  const int n = ::GetMenuItemCount(m_hMenu);
  // Hands over the first unclaimed record that matches and leaves a null in its slot, hence the
  // test of d. Two entries with the same command thus get the first and the second of its records,
  // in order.
  auto take = [&](auto match) -> std::unique_ptr<CNewMenuItemData> {
    for (auto& d : m_items)
      if (d && !d->used && match(*d)) {
        d->used = 1;
        return std::move(d);
      }
    return nullptr;
  };
  for (int i = 0; i < n; ++i) {
    const UINT state = ::GetMenuState(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    const std::string text = MenuText(m_hMenu, i);
    HMENU sub = ::GetSubMenu(m_hMenu, i);
    std::unique_ptr<CNewMenuItemData> d;
    if (sub) {
      d = take([&](const CNewMenuItemData& x) { return x.command == reinterpret_cast<UINT_PTR>(sub); });
      const bool reused = d != nullptr;
      if (!d) {
        d = std::make_unique<CNewMenuItemData>();
        d->command = reinterpret_cast<UINT_PTR>(sub);
        // For a popup GetMenuState puts the number of entries into the high byte, so only the low
        // byte holds flags.
        d->menuFlags = (state & 0xFF) | MF_POPUP | kDataFlags;
      }
      if (!text.empty()) d->text = text;
      d->used = 1;
      // The sub-menu may have been hung under another menu since it was wrapped, and IsBarEntry
      // and the open count depend on this link.
      if (auto* child = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub))) child->m_hParent = m_hMenu;
      // Only a new record is handed to the platform; with a reused one the entry's flags and item
      // data stay as they stand.
      if (!reused)
        ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), d->menuFlags, reinterpret_cast<UINT_PTR>(sub), AsData(d.get()));
    } else {
      const UINT id = ::GetMenuItemID(m_hMenu, i);
      const bool separator = (state & MF_SEPARATOR) != 0;
      d = take([&](const CNewMenuItemData& x) { return x.command == (separator ? 0 : id); });
      if (!d) d = std::make_unique<CNewMenuItemData>();
      d->command = separator ? 0 : id;
      if (!text.empty() && !separator) d->text = text;
      d->used = 1;
      // Keeps low state bits such as checked and greyed, drops the popup bit and the high byte,
      // then puts back what belongs there: a checked default entry with state 0x1008 gets 0x1508.
      d->menuFlags = (state & ~(MF_POPUP | 0xFF00u)) | kDataFlags | (state & MF_DEFAULT) |
                     (separator ? MF_SEPARATOR : 0);
      ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), d->menuFlags, d->command, AsData(d.get()));
    }
    next.push_back(std::move(d));
  }
  // Has to stay after the loop: until an entry has been modified, the platform may still hold the
  // address of its old record.
  m_items = std::move(next);   // data left unmarked goes with the old array
}

BOOL CNewMenu::AppendMenuItem(UINT flags, UINT_PTR id, const char* text) {
  if (!m_hMenu) return FALSE;
  auto d = std::make_unique<CNewMenuItemData>();
  d->command = id;
  if (id == 0 && !(flags & MF_POPUP)) {
    d->menuFlags = MF_OWNERDRAW | MF_SEPARATOR | (flags & MF_BYPOSITION);
  } else {
    d->menuFlags = flags | MF_OWNERDRAW;
    d->text = text ? text : "";
  }
  // The record joins m_items only once the platform has taken the entry; on failure it is freed
  // here and the two lists stay equally long.
  if (!::AppendMenuA(m_hMenu, d->menuFlags, id, AsData(d.get()))) return FALSE;
  if (flags & MF_POPUP)
    if (auto* child = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(id))))
      child->m_hParent = m_hMenu;
  m_items.push_back(std::move(d));
  return TRUE;
}

BOOL CNewMenu::InsertMenuItem(UINT position, UINT flags, UINT_PTR id, const char* text,
                              int imageSource) {
  CNewMenu* target = this;
  int pos = static_cast<int>(position);
  // A command found in a sub-menu redirects the insertion there; an unknown one inserts nothing.
  // Position -1 skips the search and, like a position past the end, becomes an append below.
  if (!(flags & MF_BYPOSITION) && position != static_cast<UINT>(-1)) {
    target = FindMenuByCommand(position, &pos);
    if (!target) return FALSE;
  }
  CNewMenuItemData* added = nullptr;
  if (pos < 0 || pos >= static_cast<int>(target->m_items.size())) {
    if (!target->AppendMenuItem(flags | MF_BYPOSITION, id, text)) return FALSE;
    added = target->m_items.back().get();
  } else {
    auto d = std::make_unique<CNewMenuItemData>();
    d->command = id;
    d->menuFlags = id == 0 ? (MF_OWNERDRAW | MF_SEPARATOR | MF_BYPOSITION) : (flags | kDataFlags);
    if (id) d->text = text ? text : "";
    if (!::InsertMenuA(target->m_hMenu, static_cast<UINT>(pos), d->menuFlags, id, AsData(d.get()))) return FALSE;
    added = d.get();
    target->m_items.insert(target->m_items.begin() + pos, std::move(d));
  }
  // The lookup uses this menu's mask colour, but the cell that grows is that of the menu receiving
  // the entry. An image that can't be found still leaves the entry inserted and the result TRUE.
  if (id && imageSource >= 0) {
    int index = -1;
    if (CNewMenuIcons* list = ResolveImage(id, imageSource, &index)) {
      added->SetImage(list, index);
      target->GrowCell(list->GetIconSize());
    }
  }
  return TRUE;
}

BOOL CNewMenu::AppendMenuItemFromList(UINT flags, UINT_PTR id, const char* text, HIMAGELIST list,
                                      int image) {
  if (!AppendMenuItem(flags, id, text)) return FALSE;
  int index = -1;
  if (CNewMenuBitmaps* icons = list && image >= 0 ? CopyListImage(&index, static_cast<UINT>(id), list, image)
                                                  : nullptr) {
    m_items.back()->SetImage(icons, index);
    GrowCell(icons->GetIconSize());
  }
  return TRUE;
}

CNewMenuIcons* CNewMenu::ResolveImage(UINT_PTR id, int imageSource, int* index) const {
  *index = -1;
  if (imageSource < 0) return nullptr;
  const UINT resource = static_cast<UINT>(imageSource);
  // The number may name a tool bar or a bitmap, so the tool bar is tried first, and only if it
  // lists the command. A command without a button in the loaded list falls through to the bitmap.
  if (ToolBarImageOfCommand(static_cast<UINT>(id), resource)) {
    if (CNewMenuIcons* icons = FindToolBarIcons(resource, nullptr, m_bitmapMask)) {
      *index = icons->FindCommandImage(static_cast<UINT>(id));
      if (*index >= 0) return icons;
    }
  }
  return FindBitmapImage(index, resource, m_bitmapMask);
}

// Walks the tree depth first and counts the matches in *found, so that ModifyMenuItem can fail
// when nothing matched although ok is still TRUE.
BOOL CNewMenu::ModifyInTree(const char* text, UINT_PTR id, int imageSource, int* found) {
  BOOL ok = TRUE;
  for (size_t i = 0; i < m_items.size(); ++i) {
    HMENU sub = m_hMenu ? ::GetSubMenu(m_hMenu, static_cast<int>(i)) : nullptr;
    if (sub) {
      // The call stands left of the &&, so an earlier failure does not keep the remaining
      // sub-menus from being changed.
      if (auto* child = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub)))
        ok = child->ModifyInTree(text, id, imageSource, found) && ok;
      continue;
    }
    CNewMenuItemData& d = *m_items[i];
    if (d.command != id || (d.menuFlags & MF_SEPARATOR)) continue;
    ++*found;
    if (text) d.text = text;
    int index = -1;
    CNewMenuIcons* list = ResolveImage(id, imageSource, &index);
    // With no image found, this also drops the one the entry had.
    d.SetImage(list, index);
    if (list) GrowCell(list->GetIconSize());
    // The platform entry loses its item data here, but the record stays in m_items under its
    // command, by which RebuildItems finds it and attaches it again.
    ok = ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | MF_ENABLED | MF_UNCHECKED,
                       id, d.text.c_str()) && ok;
  }
  return ok;
}

BOOL CNewMenu::ModifyMenuItem(const char* text, UINT_PTR id, int imageSource) {
  int found = 0;
  const BOOL ok = ModifyInTree(text, id, imageSource, &found);
  return found > 0 && ok;
}

BOOL CNewMenu::RemoveImpl(UINT position, UINT flags, bool destroy) {
  CNewMenu* target = this;
  int pos = static_cast<int>(position);
  if (!(flags & MF_BYPOSITION)) {
    target = FindMenuByCommand(position, &pos);
    if (!target) return FALSE;
  }
  if (pos < 0 || pos >= static_cast<int>(target->m_items.size())) return FALSE;
  HMENU sub = ::GetSubMenu(target->m_hMenu, pos);
  // The wrapper goes before the platform entry. When the sub-menu is to live on, Detach must come
  // before the erase, since the destructor of an attached wrapper would destroy the menu.
  for (size_t i = 0; sub && i < target->m_subMenus.size(); ++i) {
    if (target->m_subMenus[i]->m_hMenu != sub) continue;
    if (destroy) {
      target->m_subMenus[i]->DestroyMenu();
    } else {
      target->m_subMenus[i]->Detach();
    }
    target->m_subMenus.erase(target->m_subMenus.begin() + static_cast<long>(i));
    break;
  }
  // DeleteMenu destroys the sub-menu an entry opens, while RemoveMenu only unlinks it; this
  // decides the fate of sub-menus without a wrapper in m_subMenus.
  const BOOL ok = destroy ? ::DeleteMenu(target->m_hMenu, static_cast<UINT>(pos), MF_BYPOSITION)
                          : ::RemoveMenu(target->m_hMenu, static_cast<UINT>(pos), MF_BYPOSITION);
  target->m_items.erase(target->m_items.begin() + pos);
  return ok;
}

BOOL CNewMenu::RemoveMenuItem(UINT position, UINT flags) { return RemoveImpl(position, flags, true); }
BOOL CNewMenu::UnlinkMenuItem(UINT position, UINT flags) { return RemoveImpl(position, flags, false); }

BOOL CNewMenu::GetMenuItemText(UINT position, std::string* text, UINT flags) {
  CNewMenu* target = this;
  int pos = static_cast<int>(position);
  if (!(flags & MF_BYPOSITION)) target = FindMenuByCommand(position, &pos);
  CNewMenuItemData* d = target ? target->ItemAt(pos) : nullptr;
  if (!d) return FALSE;
  *text = d->text;
  return TRUE;
}

CNewMenuItemData* CNewMenu::ItemAt(int position) const {
  return position >= 0 && position < static_cast<int>(m_items.size())
             ? m_items[static_cast<size_t>(position)].get()
             : nullptr;
}

// Entries that open a sub-menu are entered, not compared, so a sub-menu handle passed as id
// matches none of them. Id 0 is refused because separators carry it.
CNewMenu* CNewMenu::FindMenuByCommand(UINT_PTR id, int* position) {
  if (position) *position = -1;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    HMENU sub = m_hMenu ? ::GetSubMenu(m_hMenu, i) : nullptr;
    if (sub) {
      if (auto* child = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub)))
        if (CNewMenu* m = child->FindMenuByCommand(id, position)) return m;
      continue;
    }
    if (m_items[static_cast<size_t>(i)]->command == id && id != 0) {
      if (position) *position = i;
      return this;
    }
  }
  return nullptr;
}

LRESULT CNewMenu::FindMenuChar(UINT ch, UINT, CMenu* menu) {
  auto* m = dynamic_cast<CNewMenu*>(menu);
  if (!m || !m->m_hMenu) return 0;
  // The reply is a position in the platform's menu, so records that no longer agree with it in
  // number are rebuilt first.
  if (::GetMenuItemCount(m->m_hMenu) != static_cast<int>(m->m_items.size())) m->RebuildItems();
  // The cast keeps bytes above 127 from turning negative, which tolower does not accept;
  // double-byte texts contain such bytes.
  const int want = std::tolower(static_cast<unsigned char>(ch));
  // The 2 in the high word tells the platform to execute the entry. Position 0 gives 0x20000,
  // which stays distinct from the 0 for no match.
  for (size_t i = 0; i < m->m_items.size(); ++i) {
    const std::string& t = m->m_items[i]->text;
    for (size_t k = 0; k + 1 < t.size(); ++k)
      if (t[k] == '&' && std::tolower(static_cast<unsigned char>(t[k + 1])) == want)
        return MAKELONG(static_cast<WORD>(i), 2);
  }
  return 0;
}

// Each side grows on its own: a 16 x 15 cell given a 20 x 12 image becomes 20 x 15.
void CNewMenu::GrowCell(CSize size) {
  if (size.cx > m_iconWidth) m_iconWidth = size.cx;
  if (size.cy > m_iconHeight) m_iconHeight = size.cy;
}

void CNewMenu::ApplyIcons(CNewMenuIcons* icons) {
  for (size_t i = 0; i < m_items.size(); ++i) {
    HMENU sub = m_hMenu ? ::GetSubMenu(m_hMenu, static_cast<int>(i)) : nullptr;
    if (sub) {
      if (auto* child = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub))) child->ApplyIcons(icons);
      continue;
    }
    CNewMenuItemData& d = *m_items[i];
    const int at = d.command ? icons->FindCommandImage(static_cast<UINT>(d.command)) : -1;
    // An entry without a button in this list keeps its image, so several tool bars can be applied
    // one after another.
    if (at < 0) continue;
    d.SetImage(icons, at);
    GrowCell(icons->GetIconSize());
  }
}

BOOL CNewMenu::LoadToolBarIcons(UINT resource, HINSTANCE module) {
  CNewMenuIcons* icons = FindToolBarIcons(resource, module, m_bitmapMask);
  if (!icons) return FALSE;
  ApplyIcons(icons);
  return TRUE;
}

BOOL ToolBarImageOfCommand(UINT id, UINT resource) {
  HINSTANCE inst = AfxGetResourceHandle();
  HRSRC res = FindResourceA(inst, MAKEINTRESOURCE(resource), RT_TOOLBAR);
  const auto* d = res ? static_cast<const unsigned char*>(LockResource(LoadResource(inst, res))) : nullptr;
  const DWORD size = d ? SizeofResource(inst, res) : 0;
  if (!d || size < 8) return FALSE;
  // The resource starts with four little-endian words (version, width, height, count), followed by
  // one word per item.
  const int count = d[6] | (d[7] << 8);
  // The size test bounds a count larger than the data: with 12 bytes and a count of 5 only items 0
  // and 1 are read, as 8 + 2 + 1 is below 12 and 8 + 4 + 1 is not. Separators are stored as 0,
  // which the test of id keeps from matching.
  for (int i = 0; i < count && 8u + 2u * static_cast<DWORD>(i) + 1 < size; ++i)
    if (id && static_cast<UINT>(d[8 + 2 * i] | (d[9 + 2 * i] << 8)) == id) return TRUE;
  return FALSE;
}

// Changes the first entry of the command only, unlike ModifyMenuItem. If the bitmap can't be
// found, the entry loses its old image too and the result is FALSE.
BOOL CNewMenu::SetItemBitmap(UINT_PTR id, UINT bitmap) {
  int pos = -1;
  CNewMenu* holder = FindMenuByCommand(id, &pos);
  CNewMenuItemData* d = holder ? holder->ItemAt(pos) : nullptr;
  if (!d) return FALSE;
  int index = -1;
  CNewMenuBitmaps* list = FindBitmapImage(&index, bitmap, m_bitmapMask);
  d->SetImage(list, index);
  if (list) holder->GrowCell(list->GetIconSize());
  return list != nullptr;
}

void CNewMenu::OnInitMenuPopup() {
  m_bPopup = TRUE;
  RebuildItems();
  // The shift of the restore, close and minimise ids belongs to one old system, not this one.
}

void CNewMenu::OnUnInitMenuPopup(HWND owner) {
  auto* parent = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(m_hParent));
  if (!parent) return;
  if (parent->m_nOpen > 0) --parent->m_nOpen;
  // A parent that is neither a popup nor below another menu is the bar. Its count goes straight to
  // 0, so the next popup counts as the first and has the bar redrawn.
  if (!parent->m_bPopup && !parent->m_hParent) {
    parent->m_nOpen = 0;
    // The bar entry is drawn again without its open look.
    if (owner && ::IsWindow(owner)) ::DrawMenuBar(owner);
  }
}

// MeasureMenuItem has a bar entry measured by the sub-menu it opens, so the bar is then one level
// up. The IsMenu test keeps out plain commands in a popup directly below the bar, for which the
// parent test holds as well.
bool CNewMenu::IsBarEntry(const CNewMenuItemData* d) const {
  if (!d || !::IsMenu(reinterpret_cast<HMENU>(d->command))) return false;
  auto* parent = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(m_hParent));
  const bool bar = (!m_hParent && !m_bPopup) || (parent && !parent->m_hParent && !parent->m_bPopup);
  return bar;
}

void CNewMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  auto* d = reinterpret_cast<CNewMenuItemData*>(mis->itemData);
  if (CNewMenuStyle* s = CurrentMenuStyle()) s->Measure()(this, mis, IsBarEntry(d) ? TRUE : FALSE);
}

void CNewMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  const BOOL bar = !m_hParent && !m_bPopup;
  if (CNewMenuStyle* s = CurrentMenuStyle()) s->Draw()(this, dis, bar);
}

void NewMenuInitPopup(CWnd* wnd, CMenu* menu, UINT, BOOL) {
  // Comes before the type test, so the next popup window is tied to its menu even if that is no
  // CNewMenu; a null menu clears the pending one.
  SetPendingPopupMenu(menu ? menu->m_hMenu : nullptr);
  auto* m = dynamic_cast<CNewMenu*>(menu);
  if (!m) return;
  m->OnInitMenuPopup();
  auto* parent = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(m->Parent()));
  if (!parent) return;
  // Has to be read before CountOpen raises the count; only the step from 0 to 1 changes the look
  // of the bar.
  const bool first = parent->OpenCount() == 0;
  parent->CountOpen();
  // The bar entry takes its open look.
  if (first && !parent->Parent() && !parent->IsPopup() && !parent->m_rcBarItem.IsRectEmpty() && wnd)
    ::DrawMenuBar(wnd->m_hWnd);
}

// Entries may share a command id, but the item data is the address of one record, so both together
// pin down the entry. The result is null if the menu holding it has no CNewMenu.
CNewMenu* FindMenuByItemData(HMENU root, UINT id, ULONG_PTR data) {
  const int n = ::GetMenuItemCount(root);
  for (int i = 0; i < n; ++i) {
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
    if (!::GetMenuItemInfoA(root, static_cast<UINT>(i), TRUE, &mii)) continue;
    if (mii.hSubMenu) {
      if (CNewMenu* found = FindMenuByItemData(mii.hSubMenu, id, data)) return found;
    } else if (mii.wID == id && mii.dwItemData == data) {
      return dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(root));
    }
  }
  return nullptr;
}

BOOL MeasureMenuItem(CWnd* wnd, MEASUREITEMSTRUCT* mis) {
  if (!wnd || !mis || mis->CtlType != ODT_MENU) return FALSE;
  // For an entry that opens a sub-menu, itemID carries the sub-menu's handle instead of a command.
  const auto asMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(mis->itemID));
  if (::IsMenu(asMenu)) {
    auto* sub = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(asMenu));
    if (!sub) return FALSE;
    sub->MeasureItem(mis);
    return TRUE;
  }
  HWND owner = nullptr;
  HMENU tracked = QelTrackingMenu(&owner);
  // A popup shown on its own is not part of the window's menu, so it is searched separately, and
  // only if it was shown for this window. FALSE makes GetSystemMenu return the current system menu
  // instead of resetting it.
  const HMENU roots[] = {owner == wnd->m_hWnd ? tracked : nullptr, ::GetMenu(wnd->m_hWnd),
                         ::GetSystemMenu(wnd->m_hWnd, FALSE)};
  for (HMENU root : roots) {
    if (!root) continue;
    if (CNewMenu* m = FindMenuByItemData(root, mis->itemID, mis->itemData)) {
      m->MeasureItem(mis);
      return TRUE;
    }
  }
  return FALSE;
}
