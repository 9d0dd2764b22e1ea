// What the toolkit's own controls share: the numbers of the messages they send, the nine-colour
// look of the bars with its defaults from the current scheme, window classes, fonts and text cuts.
#pragma once

#include <cstddef>

#include "platform/gdi/gdi.h"
#include "platform/win/winuser.h"

class CWnd;

#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif

// ---- Messages the controls send (wParam, lParam as noted).
constexpr UINT kMsgSkinButtonClick = WM_USER + 1001;   // 2025: 0, control id (posted)
constexpr UINT kMsgSkinButtonTick = WM_USER + 1002;    // 2026: 0, control id (posted, while checked)
constexpr UINT kMsgScrollPos = WM_USER + 1106;         // 2130: the trees' scroll bars, position
constexpr UINT kMsgOwnerTreeScroll = WM_USER + 1150;   // 2174: tree control id, 0
constexpr UINT kMsgTreeBarTab = WM_USER + 1553;        // 2577: tab index, 0
constexpr UINT kMsgDropBoxButton = WM_USER + 3007;     // 4031: box id, 0/1 step arrow, 2 list button
constexpr UINT kMsgDropBoxChosen = WM_USER + 3008;     // 4032: box id, item index
constexpr UINT kMsgDropBoxChanged = WM_USER + 3009;    // 4033: box id, 0
constexpr UINT kMsgDropBoxFocus = WM_USER + 3010;      // 4034: box id, 0

// ---- The look of a bar: nine colours in the order SetLook takes them.
enum BarColor {
  kBarBack,      // 0 the bar's background
  kBarSelBack,   // 1 the selected item's background
  kBarItemBack,  // 2 an item's background
  kBarHotBack,   // 3 the background of the item under the mouse
  kBarFrame,     // 4 frames and separators
  kBarText,      // 5 item text
  kBarSelText,   // 6 the selected item's text
  kBarHotText,   // 7 the text of the item under the mouse
  kBarSelMark,   // 8 the mark line of the selected item
  kBarColorNum
};

// The default colours of a bar style (CSwitchEx styles), taken from the current scheme at the
// time of the call.
void DefaultBarLook(int style, COLORREF out[kBarColorNum]);

// ---- Window classes and fonts.
// Registers a class of the toolkit (default window procedure, the arrow cursor, no background
// brush) once; returns its name.
LPCSTR RegisterToolkitClass(LPCSTR name, UINT classStyle = CS_DBLCLKS);
// A look font: face (code page 950 or GB bytes, as the drawing layer takes them; NULL or empty
// "Arial"), height as a logical font height (below 0 the character height), weight: 0 or FALSE
// normal, 1 or TRUE bold, anything above 1 the weight itself. FALSE when it cannot be made.
BOOL MakeLookFont(CFont* font, LPCSTR face, int height, int weight);

// Asks for WM_MOUSELEAVE once the mouse leaves the window; TRUE when it will come.
BOOL TrackMouseLeave(HWND window);
// The brush (and DC colours) the control's parent answers to the colour message, NULL when it
// gives none.
HBRUSH ParentColorBrush(CWnd* control, CDC* dc, UINT ctlColorMessage);

// ---- Texts.
// Copies at most size - 1 bytes of text and a zero, never the first half of a double-byte
// character alone (GB and Big5 lead bytes are 0x81 to 0xFE). NULL copies nothing but the zero.
void CopyTextCut(char* out, size_t size, const char* text);
// 2 for a double-byte character at p, 1 for a single byte (0 at the end of the text).
int CharByteLength(const char* p);
// The length of the first `max` bytes of text that ends on a whole character.
size_t WholeCharLength(const char* text, size_t max);
