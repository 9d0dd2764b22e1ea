// The Win32 window calls on HWND handles: messages and queues, window state and geometry, focus,
// capture, keys, cursors, timers, painting, classes, registered messages and enumeration. A stale
// or unknown handle is refused (0 / FALSE / NULL with ERROR_INVALID_WINDOW_HANDLE).
#pragma once

#include <string_view>

#include "platform/sys/resource.h"   // MAKEINTRESOURCE, IS_INTRESOURCE
#include "platform/win/wingdi.h"
#include "platform/win/winuser.h"

class QImage;
class QString;

// ---- Messages. SendMessage runs the window procedure at once on the UI thread; from another
// thread it waits until the UI thread has run it, and gives up with 0 when the window is destroyed
// or the program's message loop has ended. PostMessage and PostThreadMessage may be called from
// any thread; messages posted by one thread arrive in the order it posted them.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD idThread, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends as SendMessage and returns at once (the same on the UI thread; posted from others).
BOOL SendNotifyMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// On the UI thread: runs pending events of the platform (input, paint, timers) and returns the
// first posted message that matches hWnd (NULL: any) and the range (0, 0: all), removing it with
// PM_REMOVE. A pending quit is returned as WM_QUIT. On another thread: that thread's queue.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Keyboard input reaches windows already translated (WM_CHAR follows WM_KEYDOWN); a key message
// a program posted itself is not translated again, so this returns FALSE.
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();
// A window message unique to its name (case-insensitive) within this program, from 0xC000 up; 0
// for an empty name. HWND_BROADCAST reaches every top-level window of this program.
UINT RegisterWindowMessage(LPCSTR lpString);

// The layer's pumping (UI thread): delivers sent and posted messages, timers, input and paints
// that are pending, without waiting. The message loop of CWinThread::Run calls the same steps.
void QelPumpMessages();
// Delivers only messages other threads are waiting on (SendMessage from a worker): a UI-thread
// wait may call it so that such a sender is not held up.
void QelProcessSentMessages();
// Delivers WM_PAINT to every visible window with something to paint (as when the queue is empty).
void QelFlushPaints();
// The UI thread: the thread that created the application (or first used the layer).
BOOL QelIsUiThread();
// TRUE once the program's message loop has ended (sends from workers then give up at once).
BOOL QelIsQuitting();

// ---- Windows.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w, int h,
                         HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  return CreateWindowEx(0, cls, name, style, x, y, w, h, parent, menu, inst, param);
}
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL BringWindowToTop(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
inline BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetAncestor(HWND hWnd, UINT gaFlags);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND hWndParent, POINT point);
HWND ChildWindowFromPointEx(HWND hWndParent, POINT point, UINT flags);
LONG_PTR GetWindowLong(HWND hWnd, int nIndex);
LONG_PTR SetWindowLong(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline LONG_PTR GetWindowLongPtr(HWND h, int i) { return GetWindowLong(h, i); }
inline LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) { return SetWindowLong(h, i, v); }
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
ULONG_PTR GetClassLong(HWND hWnd, int nIndex);
ULONG_PTR SetClassLong(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline ULONG_PTR GetClassLongPtr(HWND h, int i) { return GetClassLong(h, i); }
inline ULONG_PTR SetClassLongPtr(HWND h, int i, LONG_PTR v) { return SetClassLong(h, i, v); }
// Window properties: handles kept with a window under a case-blind name or an atom
// (MAKEINTATOM: the atom's name), any thread; they go with the window.
BOOL SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetProp(HWND hWnd, LPCSTR lpString);   // NULL when not set
HANDLE RemoveProp(HWND hWnd, LPCSTR lpString);
ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass);
// Window texts are code page 950.
BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
// Top-level windows of this program, top of the z-order first.
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// Among this program's top-level windows; NULL class or title matches any; names without case.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
HWND FindWindowEx(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);

// ---- Focus, activation, capture.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
inline BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT e) { return TrackMouseEvent(e); }

// ---- Keys and the mouse. GetKeyState answers from the input the program has received (bit 15
// down, bit 0 toggled); GetAsyncKeyState also asks the platform for the modifier keys and buttons.
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
BOOL GetKeyboardState(BYTE* lpKeyState);
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);
UINT GetDoubleClickTime();
BOOL MessageBeep(UINT uType);

// ---- Cursors. The standard ones (IDC_*) come with a NULL instance; LoadCursor with an instance
// reads a cursor resource (RT_GROUP_CURSOR / RT_CURSOR) of that module.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// A .cur file (or any picture file, hot spot at its centre). GB path.
HCURSOR LoadCursorFromFile(LPCSTR lpFileName);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
int ShowCursor(BOOL bShow);
BOOL DestroyCursor(HCURSOR hCursor);
HCURSOR CopyCursor(HCURSOR hCursor);

// ---- Icons: the standard ones (IDI_*) with a NULL instance, else an icon resource
// (RT_GROUP_ICON / RT_ICON) of the module.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL DestroyIcon(HICON hIcon);
HICON CopyIcon(HICON hIcon);
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
inline HICON LoadIconA(HINSTANCE i, LPCSTR n) { return LoadIcon(i, n); }
// The layer's own: an icon from a picture, and the picture of an icon (NULL image when stale).
HICON QelCreateIcon(const QImage& image);
QImage QelIconImage(HICON hIcon);

// ---- Timers. A window's timer is keyed by (window, id); setting it again restarts it. Periods
// below 10 ms run at 10 ms. With a NULL window the id is chosen and the callback is required.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---- Painting.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
BOOL LockWindowUpdate(HWND hWndLock);
// A DC on the window's client area that draws into its backing image at once; NULL: a DC for
// measuring whose drawing is not shown (this layer draws on no screen outside its windows).
HDC GetDC(HWND hWnd);
// A DC over the whole window, frame included, for windows the layer frames (see CWindowDC).
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A DC with options: DCX_WINDOW covers the whole window (as GetWindowDC), DCX_INTERSECTRGN /
// DCX_EXCLUDERGN clip to (or outside) the region, which stays the caller's. DCX_LOCKWINDOWUPDATE
// gives a drag DC: it draws over child windows and every window of the program (the desktop
// window's in screen coordinates), for XOR tracking lines and rectangles drawn twice to erase;
// what such a DC shows is the XOR of what was drawn, not kept in any window's picture. Its viewport
// origin starts at the window's place on the screen.
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
// Moves the client area's picture by dx, dy within the scroll rectangle (NULL: all) and the clip;
// the part uncovered comes back in hrgnUpdate / prcUpdate and is invalidated with SW_INVALIDATE
// (erased with SW_ERASE); SW_SCROLLCHILDREN moves the children too. The region's kind, or ERROR.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
// The window's shape, in window coordinates (NULL: none). The window takes the region over and
// deletes its handle. GetWindowRgn copies it into hRgn.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
int GetWindowRgn(HWND hWnd, HRGN hRgn);
// Layered windows (WS_EX_LAYERED, top-level): a constant alpha for the whole window and a colour
// key (its pixels are left out of the window's shape); or a picture with per-pixel alpha that the
// window shows instead of painting (UpdateLayeredWindow, from a DC's bitmap). Fully transparent
// pixels are outside the window: the pictures and clicks behind show through. Partial alpha is
// blended by the desktop's compositor where there is one.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);
BOOL UpdateLayeredWindow(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc,
                         POINT* pptSrc, COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags);
// Turns the caption to the other state and back (windows the layer frames); a window framed by the
// platform asks the desktop for attention. Returns whether the window looked active before.
BOOL FlashWindow(HWND hWnd, BOOL bInvert);
BOOL FlashWindowEx(PFLASHWINFO pfwi);

// ---- The caret: one for the UI thread, owned by one window, inverting what lies beneath it.
// NULL bitmap: solid of the size given; (HBITMAP)1: grey; a bitmap: its white pixels invert.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);
// For tests: whether the caret shows, its window and rectangle (client coordinates).
BOOL QelCaretShown(HWND* pOwner, RECT* pRect);

// ---- Hooks of the UI thread (dwThreadId 0 or the UI thread's id): WH_CALLWNDPROC and
// WH_CALLWNDPROCRET around sent messages, WH_GETMESSAGE for queued ones, WH_KEYBOARD and
// WH_KEYBOARD_LL for keys and WH_MOUSE for mouse messages (nonzero from a hook takes the input
// away), WH_DEBUG before each of those. Keys and the mouse are this program's only. Other kinds fail.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
inline HHOOK SetWindowsHookExA(int id, HOOKPROC fn, HINSTANCE mod, DWORD tid) {
  return SetWindowsHookEx(id, fn, mod, tid);
}
BOOL UnhookWindowsHookEx(HHOOK hhk);
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

// The window's client area as painted (WM_PAINT is run first where due), children included.
BOOL QelSaveWindowPicture(HWND hWnd, LPCSTR lpFileName);

// ---- Screen.
int GetSystemMetrics(int nIndex);
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni);
DWORD GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);

// ---- Text at the layer's edge: code page 950 <-> Qt.
QString QelFrom950(std::string_view text);
std::string QelTo950(const QString& text);

// ANSI spellings of the calls above.
inline LRESULT SendMessageA(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessage(h, m, w, l); }
inline BOOL PostMessageA(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l); }
inline BOOL PostThreadMessageA(DWORD t, UINT m, WPARAM w, LPARAM l) { return PostThreadMessage(t, m, w, l); }
inline LRESULT DefWindowProcA(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
inline LRESULT CallWindowProcA(WNDPROC p, HWND h, UINT m, WPARAM w, LPARAM l) { return CallWindowProc(p, h, m, w, l); }
inline BOOL PeekMessageA(LPMSG m, HWND h, UINT lo, UINT hi, UINT r) { return PeekMessage(m, h, lo, hi, r); }
inline LRESULT DispatchMessageA(const MSG* m) { return DispatchMessage(m); }
inline UINT RegisterWindowMessageA(LPCSTR s) { return RegisterWindowMessage(s); }
inline HWND CreateWindowExA(DWORD ex, LPCSTR c, LPCSTR n, DWORD s, int x, int y, int w, int h,
                            HWND p, HMENU m, HINSTANCE i, LPVOID lp) {
  return CreateWindowEx(ex, c, n, s, x, y, w, h, p, m, i, lp);
}
inline ATOM RegisterClassA(const WNDCLASS* c) { return RegisterClass(c); }
inline BOOL SetPropA(HWND h, LPCSTR s, HANDLE d) { return SetProp(h, s, d); }
inline HANDLE GetPropA(HWND h, LPCSTR s) { return GetProp(h, s); }
inline HANDLE RemovePropA(HWND h, LPCSTR s) { return RemoveProp(h, s); }
inline BOOL SetWindowTextA(HWND h, LPCSTR s) { return SetWindowText(h, s); }
inline int GetWindowTextA(HWND h, LPSTR s, int n) { return GetWindowText(h, s, n); }
inline int GetWindowTextLengthA(HWND h) { return GetWindowTextLength(h); }
inline HWND FindWindowA(LPCSTR c, LPCSTR n) { return FindWindow(c, n); }
inline HWND FindWindowExA(HWND p, HWND a, LPCSTR c, LPCSTR n) { return FindWindowEx(p, a, c, n); }
inline LONG_PTR GetWindowLongA(HWND h, int i) { return GetWindowLong(h, i); }
inline LONG_PTR SetWindowLongA(HWND h, int i, LONG_PTR v) { return SetWindowLong(h, i, v); }
inline int GetClassNameA(HWND h, LPSTR s, int n) { return GetClassName(h, s, n); }
inline HCURSOR LoadCursorA(HINSTANCE i, LPCSTR n) { return LoadCursor(i, n); }
inline HCURSOR LoadCursorFromFileA(LPCSTR f) { return LoadCursorFromFile(f); }
inline BOOL SystemParametersInfoA(UINT a, UINT p, LPVOID pv, UINT f) { return SystemParametersInfo(a, p, pv, f); }

// The wait cursor of CCmdTarget::BeginWaitCursor / EndWaitCursor: 1 adds a level, -1 removes
// one, 0 shows it again when a level is held.
void QelDoWaitCursor(int nCode);
