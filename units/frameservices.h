// The main frame's program-wide state and services that the views and the formula callbacks use
// below it: the pending show request, the current-security override and the current security of
// the program, the edit-focus test of key handling, and the colour-scheme switch of the views.
#pragma once

#include "platform/win/winuser.h"
#include "platform/win/wintypes.h"

// The composite views' current security and the pending function: set by OpenFuncInView before
// it tells the fixed view, read by the fixed view (its construction and its show handlers). The
// security starts as market 1, "601398", as the reload of the category data leaves it.
struct PendingShowRequest {
  char code[32] = "601398";   // the pending security's code text
  int market = 1;
  int function = -1;          // the pending function number, -1 none
};
extern PendingShowRequest g_PendingShow;

// -1, except while the strategy run window executes a trading function for one security.
extern int g_nCurGpOverride;

// The main frame's per-security table: one value per security index, read by the data callback's
// profile (+6) when positive. Waits for the server list that fills it (a record no host here lays
// out): until then every value is 0.
constexpr int kFrameGpTableSize = 19900;
extern short g_FrameGpTable[kFrameGpTableSize];

// 1 when the focused window is not read-only and is an edit ("Edit" in any case), a date-time
// picker or a rich edit; 0 when no window has the focus.
int IsEditFocus();

class CView;
// The current security of a view class above the units (the quote grids): -1 when the view is not
// one of its classes or has no current security. The program installs it at start-up.
using ViewCurGpHook = int (*)(CView* view);
void SetViewCurGpHook(ViewCurGpHook hook);
// The list unit of a view class above the units (the quote-grid view's grid), null when the view
// is not one of its classes. The program installs it at start-up.
class IListUnit;
using ViewListUnitHook = IListUnit* (*)(CView* view);
void SetViewListUnitHook(ViewListUnitHook hook);
IListUnit* GetViewListUnit(CView* view);
// The rows of a view class above the units that lists securities without a list unit (the
// report view's page): the count copied, -1 when the view is not one of its classes.
using ViewRowsHook = int (*)(CView* view, int* out, int max);
void SetViewRowsHook(ViewRowsHook hook);
int GetViewRows(CView* view, int* out, int max);
// The keyboard wizard's entry for a character of a view (the frame installs it): 1 when it took
// the character; *handled is 1 while the wizard runs.
using ViewCharHook = int (*)(const MSG* msg, HWND view, int* handled, int skipViewHandling);
void SetViewCharHook(ViewCharHook hook);
// The character to the installed wizard entry; 0 without one.
int PassCharToKeyGuy(const MSG* msg, HWND view);
// A command for the program's quote-grid view (the view named "Grid", opened when it is not):
// installed by the frame; FALSE without it or without the view.
using GridViewCommandHook = BOOL (*)(UINT command);
void SetGridViewCommandHook(GridViewCommandHook hook);
BOOL SendCommandToGridView(UINT command);
// Set while a composite view hands the TAB command (33092, the finance columns) to the quote-grid
// view: the view's activation then resets the latest-request slots instead of asking for its page.
extern int g_bTabToGridView;
// The frame's function opener by kind (2: a view function, its number): installed by the frame;
// 0 without it.
using FrameFuncHook = int (*)(int kind, int value);
void SetFrameFuncHook(FrameFuncHook hook);
int OpenFrameFunc(int kind, int value);
// The main frame told the active view's function (type name and title): installed by the frame;
// nothing without it.
using FrameCurFuncHook = void (*)(const char* name, const char* title);
void SetFrameCurFuncHook(FrameCurFuncHook hook);
void NotifyFrameCurFunc(const char* name, const char* title);
// The same with the view's own running flag and its skip-view-handling flag (a layout whose
// wizard opens securities outside the view).
int PassCharToKeyGuyEx(const MSG* msg, HWND view, int* handled, int skipViewHandling);

// Shows a page of the main frame's assistant bar (its ShowAssistBarPage); the frame installs it.
using AssistBarHook = void (*)(int page);
void SetAssistBarHook(AssistBarHook hook);
// Nothing without an installed hook.
void ShowFrameAssistBar(int page);

// Shows a page of the main frame's left tree bar (its ShowFuncTreePage); the frame installs it.
using TreeBarHook = void (*)(int page);
void SetTreeBarHook(TreeBarHook hook);
// Nothing without an installed hook.
void ShowFrameTreeBarPage(int page);

// Shows a security in the active view (the frame's ShowGpInCurView); the frame installs it.
using ShowInViewHook = int (*)(const char* code, int market);
void SetShowInViewHook(ShowInViewHook hook);
// The security in the active view through the installed hook; 0 without one.
int ShowGpInActiveView(const char* code, int market);

// The link opener of the information views (owner, address, mode, width, height): TRUE when the
// address was handed to something that took it; the frame installs it.
using LinkOpenerHook = BOOL (*)(HWND owner, const char* url, int mode, int width, int height);
void SetLinkOpenerHook(LinkOpenerHook hook);
// The address through the installed opener; FALSE without one.
BOOL OpenLinkByHook(HWND owner, const char* url, int mode, int width, int height);

// The hook installed now (null when none), for a view class that chains its own before it.
ViewCurGpHook GetViewCurGpHook();
// The current security of the program: the override, else the active view's (-1 none).
int GetCurGpIndex();
// The active fixed composite view's current security, -1 when the active view is none.
int GetComViewCurGp();
// The view's own recolour by its class (the composite views get 2238).
void RecolorView(CView* view);
// Makes scheme n current and recolours the active view (repaintActive set) or every open view.
void ApplyColorScheme(int scheme, BOOL repaintActive);

// Posts 6055 (load the stored address again) to every open home-page, script home-page and
// browser view of the registry; the number of registered views.
int NotifyHomeViews();
