// The pending show request, the current-security override, the program's current security,
// IsEditFocus and the colour-scheme switch of the views.
#include "units/frameservices.h"

#include <cstring>
#include <strings.h>

#include "app/settings/colorscheme.h"
#include "platform/ctl/ctlconst.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "units/comview.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

PendingShowRequest g_PendingShow;
int g_nCurGpOverride = -1;
static ViewCurGpHook g_pfnViewCurGp = nullptr;

void SetViewCurGpHook(ViewCurGpHook hook) { g_pfnViewCurGp = hook; }

static ViewListUnitHook g_pfnViewListUnit = nullptr;

void SetViewListUnitHook(ViewListUnitHook hook) { g_pfnViewListUnit = hook; }

IListUnit* GetViewListUnit(CView* view) { return view && g_pfnViewListUnit ? g_pfnViewListUnit(view) : nullptr; }

static ViewRowsHook g_pfnViewRows = nullptr;

void SetViewRowsHook(ViewRowsHook hook) { g_pfnViewRows = hook; }

int GetViewRows(CView* view, int* out, int max) {
  return view && g_pfnViewRows ? g_pfnViewRows(view, out, max) : -1;
}

static ViewCharHook g_pfnViewChar = nullptr;
void SetViewCharHook(ViewCharHook hook) { g_pfnViewChar = hook; }

namespace {
ShowInViewHook g_pfnShowInView = nullptr;
LinkOpenerHook g_pfnLinkOpener = nullptr;
}  // namespace

void SetLinkOpenerHook(LinkOpenerHook hook) { g_pfnLinkOpener = hook; }
BOOL OpenLinkByHook(HWND owner, const char* url, int mode, int width, int height) {
  return g_pfnLinkOpener && url ? g_pfnLinkOpener(owner, url, mode, width, height) : FALSE;
}

void SetShowInViewHook(ShowInViewHook hook) { g_pfnShowInView = hook; }
int ShowGpInActiveView(const char* code, int market) {
  return g_pfnShowInView && code ? g_pfnShowInView(code, market) : 0;
}
namespace {
GridViewCommandHook g_pfnGridViewCommand = nullptr;
FrameFuncHook g_pfnFrameFunc = nullptr;
FrameCurFuncHook g_pfnFrameCurFunc = nullptr;
}  // namespace
void SetGridViewCommandHook(GridViewCommandHook hook) { g_pfnGridViewCommand = hook; }
short g_FrameGpTable[kFrameGpTableSize] = {};
int g_bTabToGridView = 0;
BOOL SendCommandToGridView(UINT command) {
  if (!g_pfnGridViewCommand) return FALSE;
  const int was = g_bTabToGridView;
  if (command == 33092) g_bTabToGridView = 1;
  const BOOL sent = g_pfnGridViewCommand(command);
  g_bTabToGridView = was;
  return sent;
}
void SetFrameFuncHook(FrameFuncHook hook) { g_pfnFrameFunc = hook; }

static AssistBarHook g_pfnAssistBar = nullptr;
void SetAssistBarHook(AssistBarHook hook) { g_pfnAssistBar = hook; }
void ShowFrameAssistBar(int page) {
  if (g_pfnAssistBar) g_pfnAssistBar(page);
}
static TreeBarHook g_pfnTreeBar = nullptr;
void SetTreeBarHook(TreeBarHook hook) { g_pfnTreeBar = hook; }
void ShowFrameTreeBarPage(int page) {
  if (g_pfnTreeBar) g_pfnTreeBar(page);
}
int OpenFrameFunc(int kind, int value) { return g_pfnFrameFunc ? g_pfnFrameFunc(kind, value) : 0; }
void SetFrameCurFuncHook(FrameCurFuncHook hook) { g_pfnFrameCurFunc = hook; }
void NotifyFrameCurFunc(const char* name, const char* title) {
  if (g_pfnFrameCurFunc) g_pfnFrameCurFunc(name, title);
}
int PassCharToKeyGuy(const MSG* msg, HWND view) {
  int handled = 0;
  return PassCharToKeyGuyEx(msg, view, &handled, 0);
}
int PassCharToKeyGuyEx(const MSG* msg, HWND view, int* handled, int skipViewHandling) {
  if (!g_pfnViewChar || !msg || !handled) return 0;
  return g_pfnViewChar(msg, view, handled, skipViewHandling);
}
ViewCurGpHook GetViewCurGpHook() { return g_pfnViewCurGp; }

int IsEditFocus() {
  HWND focus = GetFocus();
  if (!focus) return 0;
  if (GetWindowLong(focus, GWL_STYLE) & ES_READONLY) return 0;
  char cls[64] = {};
  GetClassName(focus, cls, sizeof cls);
  if (strcasecmp(cls, "Edit") == 0) return 1;
  if (std::strstr(cls, "SysDateTimePick") || std::strstr(cls, "RichEdit20A")) return 1;
  return 0;
}

int GetCurGpIndex() {
  if (g_nCurGpOverride >= 0) return g_nCurGpOverride;
  if (!HasCurrentView()) return -1;
  CView* v = g_ViewManager.m_pActiveView;
  if (v->IsKindOf(RUNTIME_CLASS(CUnitView))) return static_cast<CUnitView*>(v)->GetCurrentSecurity();
  if (g_pfnViewCurGp) return g_pfnViewCurGp(v);
  // The quote grids and the page views answer through the hooks; the other views -1.
  return -1;
}

int GetComViewCurGp() {
  if (!HasCurrentView()) return -1;
  CView* v = g_ViewManager.m_pActiveView;
  return v->IsKindOf(RUNTIME_CLASS(CComView)) ? static_cast<CComView*>(v)->GetCurrentSecurity() : -1;
}

void RecolorView(CView* view) {
  if (!view || !view->GetSafeHwnd()) return;
  if (IsObjectOfClass(view, "CComView") || IsObjectOfClass(view, "CComView2")) {
    view->SendMessage(kUmRelayout, 0, 0);
    return;
  }
  // The quote grid, warrant, fund and T-grid views run their own recolour with argument 1, the
  // historical report with 2 (wparam); other views are left alone.
  if (IsObjectOfClass(view, "CGridView") || IsObjectOfClass(view, "CQzView") ||
      IsObjectOfClass(view, "CJJView") || IsObjectOfClass(view, "CTGridView")) {
    view->SendMessage(kUmRelayout, 1, 0);
    return;
  }
  if (IsObjectOfClass(view, "CHisView")) view->SendMessage(kUmRelayout, 2, 0);
}

void ApplyColorScheme(int scheme, BOOL repaintActive) {
  if (!SelectColorScheme(scheme)) return;
  g_DrawToolkit.CreateSchemeObjects();
  if (repaintActive && HasCurrentView()) {
    RecolorView(g_ViewManager.m_pActiveView);
    g_ViewManager.m_pActiveView->Invalidate(FALSE);
    return;
  }
  for (CView* v : g_ViewManager.m_views) RecolorView(v);
}

int NotifyHomeViews() {
  static const char* const kReloading[] = {"CHomePageView", "CHomeJsView", "CChromeView"};
  for (CView* v : g_ViewManager.m_views) {
    if (!v || !v->GetSafeHwnd()) continue;
    const char* name = v->GetRuntimeClass()->m_lpszClassName;
    for (const char* k : kReloading)
      if (std::strcmp(name, k) == 0) ::PostMessage(v->GetSafeHwnd(), 6055, 0, 0);
  }
  return g_ViewManager.GetViewCount();
}
