// Internals shared by the control layer's sources: window-class registration, per-window control
// state, notifications, fonts and colours, text in code page 950, and painting helpers.
// Not for use outside platform/ctl.
// With dlgtemplate.*, one piece: templates measure in the fonts kept here; controls come from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/gdi/dc.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

class QPainter;

namespace qelctl {

// Registers the standard control classes (Button, Static, Edit, ListBox, ComboBox, ComboLBox,
// ScrollBar, msctls_updown32, msctls_trackbar32, msctls_progress32) once.
void EnsureClasses();
// Each control source registers its class through one of these (called by EnsureClasses).
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboClass();
void RegisterScrollBarClass();
void RegisterSpinClass();
void RegisterSliderClass();
void RegisterProgressClass();
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor = nullptr);

// The control's state object lives in the first extra slot of its window.
template <class T>
T* StateOf(HWND h) {
  return reinterpret_cast<T*>(GetWindowLong(h, 0));
}
inline void SetStateOf(HWND h, void* p) { SetWindowLong(h, 0, reinterpret_cast<LONG_PTR>(p)); }

// The opening of every control's window procedure. WM_NCCREATE makes the state (then `created`
// sets it up from the CREATESTRUCT); WM_NCDESTROY hands it to `destroyed` for what the control
// owns beside it, then deletes it; a message the window gets without a state goes to
// DefWindowProc. Returns the state to handle the message with, or null when it is answered
// (*answer).
template <class T>
T* EnterControlProc(HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT* answer,
                    void (*created)(HWND, T*, const CREATESTRUCT*) = nullptr,
                    void (*destroyed)(HWND, T*) = nullptr) {
  T* s = StateOf<T>(h);
  switch (msg) {
    case WM_NCCREATE:
      if (!s) {
        s = new T;
        SetStateOf(h, s);
        if (created) created(h, s, reinterpret_cast<const CREATESTRUCT*>(l));
      }
      *answer = TRUE;
      return nullptr;
    case WM_NCDESTROY:
      if (s && destroyed) destroyed(h, s);
      // `destroyed` may send notifications: the slot is read again.
      delete StateOf<T>(h);
      SetStateOf(h, nullptr);
      *answer = DefWindowProc(h, msg, w, l);
      return nullptr;
    default:
      if (!s) *answer = DefWindowProc(h, msg, w, l);
      return s;
  }
}

// WM_PAINT of a control that paints through paint(h, s, dc) between BeginPaint and EndPaint.
template <class T>
LRESULT PaintControl(HWND h, T* s, void (*paint)(HWND, T*, HDC)) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (dc) paint(h, s, dc);
  EndPaint(h, &ps);
  return 0;
}

// WM_COMMAND (id, code) to the control's parent.
void Notify(HWND h, int code);
// The control's font (WM_GETFONT), or the default dialog face.
HFONT FontOf(HWND h);
HFONT DefaultFont();
// Text metrics of a font: line height (tmHeight) and average character width.
int LineHeight(HFONT font);
int AverageCharWidth(HFONT font);
int TextWidth(HFONT font, std::string_view text);

// WM_CTLCOLORxxx to the parent (with reflection); the DC gets the colours, the brush is returned
// (the system colour's brush when the parent gives none).
HBRUSH CtlColor(HWND h, HDC dc, UINT message);
// Fills the DC with the parent's picture beneath the control (so a hollow brush shows the
// parent), then with the brush unless it is hollow.
void PaintBackground(HWND h, CDC* dc, HBRUSH brush, const RECT& rc);
bool IsHollow(HBRUSH brush);

COLORREF Sys(int index);

// The client rectangle.
RECT ClientRect(HWND h);
// A control is drawn by its own state: the controls of a window disabled while a modal dialog
// is up look as they did (and need no repaint when it is enabled again).
bool Enabled(HWND h);
bool EnabledWithParents(HWND h);   // the window and its parents are enabled
DWORD Style(HWND h);
void Redraw(HWND h);

// Code page 950 text: the number of bytes of the character at i (1 or 2), the start of the
// character before i, and the character count.
size_t CharLen(std::string_view s, size_t i);
size_t PrevChar(std::string_view s, size_t i);
size_t CharCount(std::string_view s);
// Clamps a byte offset to a character boundary at or before it.
size_t Boundary(std::string_view s, size_t i);

// Compares two texts as list and combo boxes sort them (without ASCII case, then bytes).
int CompareText(std::string_view a, std::string_view b);
// TRUE when text starts with prefix, without ASCII case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Owner-draw and item messages sent to the parent on behalf of a control.
void SendDrawItem(HWND h, UINT ctlType, UINT itemId, UINT action, UINT state, HDC dc,
                  const RECT& rc, ULONG_PTR data, HWND hwndItem = nullptr, HWND parent = nullptr,
                  UINT ctlId = 0);

// ---- Scroll bars: the geometry and painting shared by the ScrollBar control and the bars of
// windows (SB_HORZ / SB_VERT).
struct BarInfo {
  int nMin = 0;
  int nMax = 100;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
  UINT disabledArrows = 0;    // ESB_DISABLE_*
  bool enabled = true;
  bool disableNoScroll = false;
};
enum BarPart { kBarNone, kBarArrowUp, kBarPageUp, kBarThumb, kBarPageDown, kBarArrowDown };
struct BarGeometry {
  bool vertical = true;
  int length = 0;       // along the bar
  int thickness = 0;    // across
  int arrow = 0;        // arrow button length
  int thumbStart = 0;   // from the start of the bar
  int thumbLen = 0;     // 0 when there is no thumb
};
BarGeometry LayoutBar(const BarInfo& info, bool vertical, int width, int height, int trackPos);
BarPart HitBar(const BarGeometry& g, int x, int y);
// The position a thumb dragged to offset (from the start of the bar) stands for.
int PosFromThumb(const BarInfo& info, const BarGeometry& g, int thumbStart);
int MaxScrollPos(const BarInfo& info);
void PaintBar(QPainter& p, const BarInfo& info, const BarGeometry& g, BarPart pressed,
              bool pressedInside);

// The combo box a list box or edit belongs to (NULL when none): set by the combo box.
HWND ComboOf(HWND h);
void SetComboOf(HWND h, HWND combo);

// Combo box internals used by its list and edit.
LRESULT ComboListEvent(HWND combo, UINT what, int index);
enum { kComboListSelected = 1, kComboListClicked = 2, kComboListCancel = 3, kComboListDblClk = 4 };
bool ComboDropped(HWND combo);

// ---- Dialogs (dialog.cpp).
// Asked by every modal dialog (and property sheet) once it is made and initialised, before it is
// shown: TRUE when the hook has answered it (it has then ended).
using QelModalHook = bool (*)(CWnd* dialog, HWND hDlg);
void SetModalHook(QelModalHook hook);
QelModalHook GetModalHook();
bool IsDialogWindow(HWND h);
bool DialogEnded(HWND h);
INT_PTR DialogResult(HWND h);
UINT DialogTemplateId(HWND h);
void SetDialogTemplateId(HWND h, UINT id);
LRESULT DlgDefProc(HWND h, UINT msg, WPARAM w, LPARAM l);
// Builds a dialog from a template record: the window (hidden unless the template shows it), its
// font, the controls through the control factory, then WM_INITDIALOG. NULL on failure.
HWND CreateDialogFrom(const QelDlgTemplateInfo& t, HWND owner, DLGPROC proc, LPARAM param,
                      CWnd* object, bool modal);
// Sizes a window so that its client area is cx x cy (keepCentre: about the same centre).
void SetClientSize(HWND h, int cx, int cy, bool keepCentre);
// The control a dialog gives its first focus to when it is shown.
void SetDialogInitialFocus(HWND dlg, HWND ctl);
// Shows a modal dialog and gives it its first focus.
void ShowModal(HWND h);
// Gives a control the focus as the dialog manager does (its text selected, default button shown).
void FocusControl(HWND dlg, HWND ctl);

// ---- Common dialogs (commdlg.cpp, shell.cpp): what a test may answer instead of the user.
enum CommonKind { kCommonFileOpen, kCommonFileSave, kCommonFolder, kCommonColor, kCommonFont };
struct CommonRequest {
  CommonKind kind;
  HWND owner = nullptr;
  std::string title;       // code page 950
  std::string initial;     // GB path: the file or folder to start from
  std::string filter;      // the platform's filter list, '\0'-separated pairs
  DWORD flags = 0;
  COLORREF color = 0;
  LOGFONTA font{};
};
struct CommonAnswer {
  bool ok = false;                  // FALSE: cancelled
  std::vector<std::string> paths;   // GB paths (files, or the folder)
  COLORREF color = 0;
  LOGFONTA font{};
  DWORD filterIndex = 0;            // the filter chosen (1-based), 0: as it was
};
// TRUE when the hook answered (then *answer holds the answer).
using QelCommonHook = bool (*)(const CommonRequest& request, CommonAnswer* answer);
void SetCommonHook(QelCommonHook hook);
QelCommonHook GetCommonHook();
// A message box of the layer itself (overwrite prompt, file not found): through MessageBoxA.
int LayerMessageBox(HWND owner, const char* utf8Text, UINT type);

// The clipboard's text in code page 950 (empty when it holds none).
std::string ClipboardText();
bool SetClipboardText(const std::string& text950);

}  // namespace qelctl

namespace qelctl {

// The owner-draw messages reflected to a list or combo box: its DrawItem, MeasureItem,
// CompareItem and DeleteItem. TRUE when the message was one of them.
template <class Box>
BOOL ReflectOwnerDraw(Box* box, UINT message, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM: box->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;
    case WM_MEASUREITEM: box->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;
    case WM_COMPAREITEM: *pResult = box->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); return TRUE;
    case WM_DELETEITEM: box->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;
    default: return FALSE;
  }
}

}  // namespace qelctl
