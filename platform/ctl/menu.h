// Menus: CMenu and the menu calls over a handle registry (bars, popups, items, check and enable
// states, column breaks, owner-drawn items), menu resources, popup tracking and accelerators.
#pragma once

#include "platform/ctl/ctlmsgmap.h"
#include "platform/sys/cstring.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/wnd.h"

class CBitmap;

// A menu handle is a number from the registry, never given out twice, far above command ids (so
// an item id that is a sub-menu's handle is told from a command). A destroyed menu's handle is
// refused by every call. Menus live on the UI thread. Texts are code page 950.
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
// uIDNewItem is the sub-menu's handle with MF_POPUP. Texts: code page 950 with "&" mnemonics and
// a tab before the accelerator text; with MF_BITMAP the "text" is an HBITMAP, with MF_OWNERDRAW
// the item's data.
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// DeleteMenu destroys a sub-menu the item opens; RemoveMenu leaves it alive.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Previous state (MF_CHECKED / MF_UNCHECKED, MF_ENABLED / MF_GRAYED / MF_DISABLED), or
// (UINT)-1 (DWORD for CheckMenuItem) when the item does not exist.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);
int GetMenuItemCount(HMENU hMenu);
// -1 for an item that opens a sub-menu, 0 for a separator.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// The item's flags; for an item opening a sub-menu, its item count in the high byte. -1 when the
// item does not exist.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// Copies at most nMaxCount - 1 bytes (never half a double-byte character) and a zero; returns the
// length copied (the text's length when lpString is NULL).
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO lpmii);
BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFO lpmii);
BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmi);
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked,
                        HBITMAP hBitmapChecked);
LONG GetMenuCheckMarkDimensions();
// The screen rectangle of an item while its menu is shown (a popup open, or the bar of hWnd).
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
int MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen);

// Menu resources (RT_MENU) of a module, and the template format they are stored in.
HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
HMENU LoadMenuIndirectA(const void* lpMenuTemplate);

// The menu of a top-level window (its menu bar when the window is a frame).
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
BOOL DrawMenuBar(HWND hWnd);
// The window's own copy of the system menu (made on first use); bRevert drops the copy (NULL).
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

// Shows the popup at (x, y) (screen) for hWnd and tracks it until an item is chosen or the menu
// is cancelled. With TPM_RETURNCMD the chosen command (0 when none); otherwise the command is
// posted to hWnd (WM_SYSCOMMAND for a system menu) and the result is TRUE. hWnd gets
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP (after the update pass of a frame),
// WM_MEASUREITEM / WM_DRAWITEM for owner-drawn items, WM_MENUSELECT, WM_MENUCHAR,
// WM_UNINITMENUPOPUP and WM_EXITMENULOOP, as the platform sends them.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                    const RECT* prcRect);
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);
// Closes the menu being tracked (the track call returns as if cancelled).
BOOL EndMenu();
// The root menu being tracked now and its owner window; NULL when no menu is open.
HMENU QelTrackingMenu(HWND* owner);

// Accelerator tables: RT_ACCELERATOR resources or made from ACCEL records.
HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName);
HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
// A WM_KEYDOWN / WM_SYSKEYDOWN (virtual keys) or WM_CHAR / WM_SYSCHAR (ASCII keys) that matches
// an entry becomes WM_COMMAND (wParam MAKEWPARAM(cmd, 1)) sent to hWnd; TRUE when it did. A
// command whose menu item is disabled is not sent (the key is still taken).
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA
#define GetMenuItemInfo GetMenuItemInfoA
#define SetMenuItemInfo SetMenuItemInfoA
#define InsertMenuItem InsertMenuItemA
#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
#define LoadAccelerators LoadAcceleratorsA
#define CreateAcceleratorTable CreateAcceleratorTableA
#define CopyAcceleratorTable CopyAcceleratorTableA
#define TranslateAccelerator TranslateAcceleratorA

// The class library's menu object. FromHandle gives the object attached to a handle (Attach,
// LoadMenu, CreateMenu...) or a temporary one the layer keeps until the menu is destroyed.
// Destroying the object destroys its menu unless it was detached first.
class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
public:
  HMENU m_hMenu = nullptr;

  CMenu();
  ~CMenu() override;

  operator HMENU() const { return GetSafeHmenu(); }
  // NULL also for a NULL object pointer, as the class library's.
  HMENU GetSafeHmenu() const;
  static CMenu* FromHandle(HMENU hMenu);
  static CMenu* FromHandlePermanent(HMENU hMenu);
  static void DeleteTempMap() {}
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  BOOL operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }
  BOOL operator!=(const CMenu& menu) const { return m_hMenu != menu.m_hMenu; }

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenuIndirect(const void* lpMenuTemplate);
  BOOL DestroyMenu();

  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                          const CBitmap* pBmpChecked);
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
  UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);

  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  CMenu* GetSubMenu(int nPos) const;

  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
  BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

  // Owner-drawn items of this menu: the owner window's default WM_MEASUREITEM / WM_DRAWITEM
  // handling calls these for the menu they belong to.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};

// ---- Message-map entries of the menu messages, with the class library's handler signatures
// (ON_WM_DRAWITEM and ON_WM_MEASUREITEM are in ctlmsgmap.h).
#define ON_WM_INITMENU() \
  QEL_MSG_ENTRY(WM_INITMENU, 0, 0, 0, nullptr, p->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam))))
#define ON_WM_INITMENUPOPUP()                                                              \
  QEL_MSG_ENTRY(WM_INITMENUPOPUP, 0, 0, 0, nullptr,                                        \
                p->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam)),   \
                                   LOWORD(a.lParam), (BOOL)HIWORD(a.lParam)))
#define ON_WM_UNINITMENUPOPUP()                                                            \
  QEL_MSG_ENTRY(WM_UNINITMENUPOPUP, 0, 0, 0, nullptr,                                      \
                p->OnUnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam)), \
                                     HIWORD(a.lParam)))
#define ON_WM_MENUSELECT()                                                                 \
  QEL_MSG_ENTRY(WM_MENUSELECT, 0, 0, 0, nullptr,                                           \
                p->OnMenuSelect(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<HMENU>(a.lParam)))
#define ON_WM_MENUCHAR()                                                                   \
  QEL_MSG_ENTRY(WM_MENUCHAR, 0, 0, 0, nullptr,                                             \
                a.result = p->OnMenuChar(LOWORD(a.wParam), HIWORD(a.wParam),               \
                                         CMenu::FromHandle(reinterpret_cast<HMENU>(a.lParam))))
#define ON_WM_ENTERMENULOOP() \
  QEL_MSG_ENTRY(WM_ENTERMENULOOP, 0, 0, 0, nullptr, p->OnEnterMenuLoop((BOOL)a.wParam))
#define ON_WM_EXITMENULOOP() \
  QEL_MSG_ENTRY(WM_EXITMENULOOP, 0, 0, 0, nullptr, p->OnExitMenuLoop((BOOL)a.wParam))

// The update pass of a popup about to open: each item's command is offered to the frame's
// update handlers (CCmdUI on the item: Enable, SetCheck, SetRadio, SetText change the item), and
// with bAutoMenuEnable a command nobody handles is greyed. The menu layer runs it before it sends
// WM_INITMENUPOPUP to an owner that is a frame, as the frame's own handling does.
void QelUpdateMenuPopup(CWnd* pTarget, CMenu* pPopup, BOOL bAutoMenuEnable);
