// Shell pieces of the platform: global memory handles, the clipboard (text in code page 950), the
// notification-area icon, and the folder chooser. Screen and work-area sizes are the window
// layer's GetSystemMetrics and SystemParametersInfo(SPI_GETWORKAREA); MessageBeep is there too.
#pragma once

#include "platform/win/wintypes.h"
#include "platform/win/winuser.h"

// ---- Global memory: the handles the clipboard takes and gives.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// A fixed block's handle is its address. NULL when the size cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
size_t GlobalSize(HGLOBAL hMem);
// NULL on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL hMem);

// ---- The clipboard. Text formats: CF_TEXT and CF_OEMTEXT are code page 950 bytes, CF_UNICODETEXT
// UTF-16; all three are one text for the platform's clipboard. A window must open it first; only
// one may have it open at a time. SetClipboardData takes the memory (the clipboard frees it);
// GetClipboardData's memory stays the clipboard's until it is closed and emptied again.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_UNICODETEXT 13
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// The viewer chain: SetClipboardViewer makes the window the first viewer and returns the one
// before it (the next in the chain, which the window passes WM_DRAWCLIPBOARD on to); a change of
// the clipboard sends the first viewer WM_DRAWCLIPBOARD. ChangeClipboardChain takes the window out,
// its next taking its place (the others are told with WM_CHANGECBCHAIN (removed, next)).
#ifndef WM_DRAWCLIPBOARD
#define WM_DRAWCLIPBOARD 0x0308
#define WM_CHANGECBCHAIN 0x030D
#endif
HWND SetClipboardViewer(HWND hWndNewViewer);
BOOL ChangeClipboardChain(HWND hWndRemove, HWND hWndNewNext);
HWND GetClipboardViewer();

// ---- The notification-area icon. Mouse actions on it reach hWnd as uCallbackMessage with the
// icon's id in wParam and the mouse message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
// WM_RBUTTONDOWN, WM_RBUTTONUP, ...) in lParam. Texts are code page 950.
#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u
#define NIM_SETFOCUS 0x00000003u
#define NIM_SETVERSION 0x00000004u
#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u
#define NIF_STATE 0x00000008u
#define NIF_INFO 0x00000010u
#define NIS_HIDDEN 0x00000001u
#define NIIF_NONE 0x00000000u
#define NIIF_INFO 0x00000001u
#define NIIF_WARNING 0x00000002u
#define NIIF_ERROR 0x00000003u
#define NIN_BALLOONUSERCLICK (WM_USER + 5)

struct NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  CHAR szInfo[256];
  UINT uTimeout;
  CHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};
typedef NOTIFYICONDATAA NOTIFYICONDATA;
typedef NOTIFYICONDATAA* PNOTIFYICONDATAA;
typedef NOTIFYICONDATAA* PNOTIFYICONDATA;
// FALSE for NIM_ADD of an icon that is there, NIM_MODIFY / NIM_DELETE of one that is not, or when
// the program has no window system to put an icon on.
BOOL Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData);
inline BOOL Shell_NotifyIcon(DWORD m, PNOTIFYICONDATA d) { return Shell_NotifyIconA(m, d); }

// ---- The folder chooser. The chosen folder is handed out as an item list (an opaque block here)
// that SHGetPathFromIDList turns into its path (GB, as the program's paths are) and
// CoTaskMemFree frees (it frees nothing else). The callback gets BFFM_INITIALIZED and may answer
// BFFM_SETSELECTION with the folder to start in.
struct QelItemIdList;
typedef QelItemIdList ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef int (*BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);
#define BIF_RETURNONLYFSDIRS 0x0001u
#define BIF_DONTGOBELOWDOMAIN 0x0002u
#define BIF_STATUSTEXT 0x0004u
#define BIF_EDITBOX 0x0010u
#define BIF_VALIDATE 0x0020u
#define BIF_NEWDIALOGSTYLE 0x0040u
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_NONEWFOLDERBUTTON 0x0200u
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

struct BROWSEINFOA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;
  LPSTR pszDisplayName;   // MAX_PATH bytes: the chosen folder's name
  LPCSTR lpszTitle;       // code page 950
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
typedef BROWSEINFOA BROWSEINFO;
typedef BROWSEINFOA* LPBROWSEINFOA;
typedef BROWSEINFOA* LPBROWSEINFO;
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA lpbi);
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath);
void CoTaskMemFree(LPVOID pv);
inline LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO b) { return SHBrowseForFolderA(b); }
inline BOOL SHGetPathFromIDList(LPCITEMIDLIST p, LPSTR s) { return SHGetPathFromIDListA(p, s); }
