// Inside the common controls: notifications to the parent, custom-draw rounds, the check-box
// pictures of state image lists, text copying, Qt widgets inside a control's window, and the
// registration of the common control classes. Not for use outside platform/ctl.
#pragma once

#include <QFont>
#include <Qt>

#include <string>
#include <string_view>

#include "platform/ctl/ctlimpl.h"
#include "platform/win/commctrl.h"

class QWidget;

namespace qelcmn {

// Fills hdr (hwndFrom, idFrom, code) and sends WM_NOTIFY to the control's parent: its answer.
LRESULT SendNotify(HWND h, NMHDR* hdr, UINT code);
// One custom-draw stage through NM_CUSTOMDRAW (cd holds the stage's record, its NMHDR first).
LRESULT CustomDraw(HWND h, NMCUSTOMDRAW* cd, DWORD stage);

// Code page 950 bytes of a UTF-8 literal (the layer's own texts).
std::string Big5Of(const char8_t* utf8);

// Copies a code page 950 text into a caller's buffer of size bytes, never half of a double-byte
// character; returns the bytes copied (0 when there is no room).
int CopyText(std::string_view text, char* buf, int size);

// The picture list of the check boxes of list and tree views: image 0 unchecked, 1 checked.
HIMAGELIST MakeCheckBoxList(int cx, int cy);

// A Qt widget covering a control's window inside its borders (client area plus the strips of its
// own scroll bars); it follows the window's size.
void PlaceOverClient(HWND h, QWidget* w, bool coverScrollStrips);
// The window's Qt widget (the parent for widgets placed in the control).
QWidget* WidgetOf(HWND h);
// A key typed into such a widget passes the thread's pre-translation as the control's key (so
// dialogs get Tab, Enter and Escape, frames their accelerators); TRUE when it was taken.
bool PreTranslateKey(HWND h, int qtKey, Qt::KeyboardModifiers mods, bool press);
// Keeps the layer's focus on the control while its Qt widget has Qt's focus.
void FollowFocus(HWND h, QWidget* w);

// The Qt font of a GDI font (the layer's mapping of faces and heights).
QFont QtFont(HFONT font);

// Registers the common control classes once (called by their wrappers and InitCommonControls).
void EnsureCommonClasses();
void RegisterHeaderClass();
void RegisterListViewClass();
void RegisterTreeViewClass();
void RegisterTabClass();
void RegisterDateTimeClass();
void RegisterHotKeyClass();
void RegisterRichEditClass();
void RegisterToolTipClass();

}  // namespace qelcmn
