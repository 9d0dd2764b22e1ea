// Inside the menu layer: the records behind menu and accelerator handles, shared by the menu
// calls, the popup windows and tracking, the frame's menu bar and the resource loaders.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/menu.h"

namespace qelmenu {

struct Item {
  UINT type = MFT_STRING;      // MFT_* bits
  UINT state = 0;              // MFS_* bits
  UINT id = 0;                 // command; a sub-menu's handle for an item that opens one
  HMENU sub = nullptr;
  ULONG_PTR data = 0;
  std::string text;            // code page 950
  HBITMAP bmpItem = nullptr;
  HBITMAP bmpChecked = nullptr;
  HBITMAP bmpUnchecked = nullptr;
  RECT rect{};                 // while shown: client coordinates of the window showing it
};

struct Menu {
  HMENU handle = nullptr;
  bool popup = false;          // made by CreatePopupMenu or loaded as a sub-menu
  bool system = false;         // a window's system menu
  std::vector<Item> items;
  CMenu* permanent = nullptr;  // the object attached to it
  CMenu* temporary = nullptr;  // the object FromHandle made for it
  HWND shownIn = nullptr;      // the popup window or menu bar showing it now
};

// The record of a live handle; NULL for NULL, stale or unknown handles.
Menu* Find(HMENU h);
HMENU Register(bool popup);
// The item at a position (MF_BYPOSITION) or with a command id anywhere in the tree (depth
// first, a sub-menu searched before the item that opens it is taken); its menu and position.
Item* Locate(HMENU h, UINT item, UINT flags, Menu** holder = nullptr, int* pos = nullptr);
// Applies AppendMenu / InsertMenu / ModifyMenu flags and arguments to an item.
bool SetFromFlags(Item& it, UINT flags, UINT_PTR idNew, LPCSTR newItem);
// The flags GetMenuState reports for an item.
UINT StateFlags(const Item& it);
// Tells a bar or popup showing the menu that its items changed.
void NoteChanged(Menu* m);

// The text before and after the tab, and the mnemonic character ("&x", lower case ASCII).
std::string TextPart(const std::string& text);
std::string AccelPart(const std::string& text);
int Mnemonic(const std::string& text);

// Code page 950 bytes of a UTF-8 literal (the layer's own texts).
std::string Big5(const char8_t* utf8);

// The font menus are drawn in (the non-client metrics' menu font).
HFONT MenuFont();

// ---- Tracking (menutrack.cpp).
// The owner's default-draw path: WM_MEASUREITEM / WM_DRAWITEM to the owner; when it leaves the
// message to the default, the menu's own CMenu object (if any) measures or draws.
void MeasureOwnerDrawn(HWND owner, HMENU menu, const Item& it, bool bar, int* width, int* height);
void DrawOwnerDrawn(HWND owner, HMENU menu, const Item& it, UINT action, UINT state, CDC* dc,
                    const RECT& rc);
// A menu loop from the frame's menu bar: item is the bar item to open first (-1: keyboard mode
// with the first item hot).
void TrackFromBar(HWND frame, HWND bar, HMENU barMenu, int item, bool byKeyboard);
bool Tracking();
// Mouse input the bar window received while a menu loop runs (screen coordinates).
void TrackerMouse(UINT msg, POINT screen);
// The owner's map handles the owner-draw message msg.
bool OwnerTakes(HWND owner, UINT msg);

// ---- The frame's menu bar (menubar.cpp).
// The bar window showing hMenu for frame (NULL when the frame has none).
HWND BarOf(HWND frame);
// Item rectangles of the bar in its client coordinates; hot/open item drawing.
void BarSetHot(HWND bar, int item, bool open);
void BarRefresh(HWND frame);
// Links the frame hooks (menus, accelerators, the menu bar) into every program that uses menus.
void EnsureFrameHooks();

// ---- Accelerators (menuload.cpp).
struct AccelTable {
  std::vector<ACCEL> entries;
};
AccelTable* FindAccel(HACCEL h);

}  // namespace qelmenu
