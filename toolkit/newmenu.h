// CNewMenu, the program's owner-drawn menu: every entry owner-drawn with an item data record,
// sub-menus wrapped, searched by command and mnemonic, measured and drawn by the current draw
// style; the highlighted-entry table and the colour rule of entry texts.
// The menu is one object over newmenu.*, menustyle.*, menuicons.* and newmenuwnd.*.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ctl/menu.h"
#include "toolkit/menuicons.h"

// One entry's record; its pointer is the platform entry's item data.
class CNewMenuItemData {
 public:
  ~CNewMenuItemData() { CNewMenuIcons::Release(images); }
  // The entry's image: the shared list (one reference held) and its normal image's index.
  void SetImage(CNewMenuIcons* list, int index) {
    CNewMenuIcons::AddRef(list);
    CNewMenuIcons::Release(images);
    images = list;
    imageIndex = list ? index : -1;
  }
  std::string text;          // with the tab and the accelerator behind it (code page 950)
  UINT titleFlags = 0;
  UINT menuFlags = 0;        // the flags the entry was last made with (owner-draw always set)
  UINT_PTR command = 0;      // command id, or the sub-menu handle
  int used = 0;              // set while the menu is rebuilt
  CNewMenuIcons* images = nullptr;
  int imageIndex = -1;
};

class CNewMenu : public CMenu {
 public:
  explicit CNewMenu(HMENU parent = nullptr);
  ~CNewMenu() override;
  CNewMenu(const CNewMenu&) = delete;
  CNewMenu& operator=(const CNewMenu&) = delete;

  BOOL LoadMenu(UINT resource);
  // Takes the menu over: sub-menus wrapped (their parent this menu), every entry owner-drawn.
  BOOL AttachMenu(HMENU menu);
  void DestroyMenu();
  // Id 0 appends a separator (owner-draw and separator, the by-position bit kept).
  BOOL AppendMenuItem(UINT flags, UINT_PTR id, const char* text);
  // Before the position (-1 at the end); without MF_BYPOSITION the position names a command and
  // the entry goes into the sub-menu holding it, before it.
  // imageSource: -1 none; else a tool-bar resource holding the command (its image from that tool
  // bar's shared list) or a bitmap resource used as the image.
  BOOL InsertMenuItem(UINT position, UINT flags, UINT_PTR id, const char* text, int imageSource = -1);
  // Appended with the image of an image list's entry (copied into a shared bitmap list).
  BOOL AppendMenuItemFromList(UINT flags, UINT_PTR id, const char* text, HIMAGELIST list, int image);
  // Every entry of the command in the tree: the text (when given) and the image (imageSource as
  // for InsertMenuItem, -1 none); the platform entry becomes a plain enabled unchecked text entry
  // until its popup opens again. 0 when no entry has the id.
  BOOL ModifyMenuItem(const char* text, UINT_PTR id, int imageSource);
  BOOL RemoveMenuItem(UINT position, UINT flags);   // a sub-menu it opens is destroyed
  BOOL UnlinkMenuItem(UINT position, UINT flags);   // a sub-menu it opens stays alive
  BOOL GetMenuItemText(UINT position, std::string* text, UINT flags);
  // The menu of the first entry with the id (this or a wrapped sub-menu, depth first), or null.
  CNewMenu* FindMenuByCommand(UINT_PTR id, int* position);
  // The reply to a menu character: MAKELONG(position, 2) for the first entry holding "&" and the
  // character (no case); 0 when none.
  static LRESULT FindMenuChar(UINT ch, UINT flags, CMenu* menu);
  // Makes the entries owner-drawn again (the platform's entries are the truth).
  void RebuildItems();
  void OnInitMenuPopup();
  // The popup's window has gone (owner: the window it was shown for).
  void OnUnInitMenuPopup(HWND owner = nullptr);

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

  void SetIconSize(int w, int h) { m_iconWidth = w, m_iconHeight = h; }
  // Every entry of a command of the tool bar gets that button's image; nonzero when the list was
  // found or loaded.
  BOOL LoadToolBarIcons(UINT resource, HINSTANCE module = nullptr);
  // The image of the entry of a command from a bitmap resource (a shared bitmap list).
  BOOL SetItemBitmap(UINT_PTR id, UINT bitmap);
  int IconWidth() const { return m_iconWidth; }
  int IconHeight() const { return m_iconHeight; }
  HMENU Parent() const { return m_hParent; }
  BOOL IsPopup() const { return m_bPopup; }
  int OpenCount() const { return m_nOpen; }
  void CountOpen() { ++m_nOpen; }
  // The bar entry's rectangle (screen) that is open or hot.
  CRect m_rcBarItem;
  const std::vector<std::unique_ptr<CNewMenuItemData>>& Items() const { return m_items; }

 private:
  CNewMenuItemData* ItemAt(int position) const;
  BOOL RemoveImpl(UINT position, UINT flags, bool destroy);
  bool IsBarEntry(const CNewMenuItemData* data) const;
  void ApplyIcons(CNewMenuIcons* icons);
  // The list and image of an image source for the command; null and -1 for none.
  CNewMenuIcons* ResolveImage(UINT_PTR id, int imageSource, int* index) const;
  BOOL ModifyInTree(const char* text, UINT_PTR id, int imageSource, int* found);
  void GrowCell(CSize size);

  std::vector<std::unique_ptr<CNewMenuItemData>> m_items;
  std::vector<std::unique_ptr<CNewMenu>> m_subMenus;
  int m_iconWidth = 16, m_iconHeight = 15;
  COLORREF m_bitmapMask = RGB(192, 192, 192);
  HMENU m_hParent = nullptr;
  BOOL m_bPopup = TRUE;
  int m_nOpen = 0;
};

// Nonzero when the tool-bar resource lists the command.
BOOL ToolBarImageOfCommand(UINT id, UINT resource);

// A frame's init-popup step, after its own handling: the menu becomes the pending popup menu of
// the next popup window, the popup is rebuilt and its bar parent counts it open.
void NewMenuInitPopup(CWnd* wnd, CMenu* menu, UINT index, BOOL sysMenu);

// The CNewMenu of the menu in the tree of root that holds the entry with the id and item data.
CNewMenu* FindMenuByItemData(HMENU root, UINT id, ULONG_PTR data);
// A frame's measure step: an entry opening a sub-menu is measured by that sub-menu's CNewMenu,
// another by the CNewMenu holding it in the popup tracked for the window, its menu or its system
// menu. 0 when no CNewMenu measured it (the platform measures then).
BOOL MeasureMenuItem(CWnd* wnd, MEASUREITEMSTRUCT* mis);

// The highlighted entries: a command id, or a text compared up to a tab, and their colour.
struct MenuTextColorEntry {
  UINT id;
  char text[50];
  COLORREF color;
};
extern const MenuTextColorEntry g_MenuTextColorTable[19];
// The text colour of a normal entry (base: the system's), with flatLook comparing the text up to
// the last tab, else the first; *opaqueBack is set (with *back) for a custom-sector entry whose
// sector has a colour.
COLORREF MenuEntryTextColor(UINT id, const std::string& text, bool flatLook, COLORREF base,
                            bool* opaqueBack, COLORREF* back);
