// Opening, finding and closing views by type name, the current security by the active view's
// class, and the show-in-view calls to the composite views.
#include "frame/viewhelpers.h"

#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "frame/childframe.h"
#include "frame/mainframe.h"
#include "info/views/f10view.h"
#include "panels/deepwarn.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "info/views/webview.h"
#include "platform/docview/doctemplate.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Turns short type names into view classes and uses them to open, find and close views in
// g_ViewManager's registry. OpenFuncInView is the centre of the show calls: it writes the security
// into the global g_PendingShow, then messages an open "Com" view or opens one. The messages carry
// no security themselves, so that write has to come first. The list getters ask the active view
// and then the registry in order, and InstallFrameViewHooks connects the views back to the frame
// through function pointers.
const ViewTypeName g_ViewTypeNames[37] = {
    {"HomePage", "CHomePageView", 132}, {"Grid", "CGridView", 130},
    {"News", "CNewsView", 179},         {"Txt", "CTxtView", 178},
    {"F11Txt", "CF11View", 177},        {"His", "CHisView", 332},
    {"Com", "CComView", 449},           {"Com2", "CComView2", 448},
    {"WebInfo", "CIEBrowserView", 450}, {"Cjzx", "CCjzxView", 497},
    {"Cjzx2", "CCjzx2View", 498},       {"Jj", "CJJView", 796},
    {"TopFunc", "CTopFuncView", 797},   {"Pool", "CPoolView", 494},
    {"TGrid", "CTGridView", 793},       {"HkQz", "CQzView", 349},
    {"Topic", "CTopicView", 333},       {"F9", "CF9View", 338},
    {"BKHqxl", "CBKHqxlView", 339},     {"Py", "CPyView", 495},
    {"DBAdv", "CDBAdvView", 334},       {"HKAdv", "CHKAdvView", 335},
    {"BKAdv", "CBKAdvView", 330},       {"HGAdv", "CHGAdvView", 343},
    {"LLAdv", "CLLAdvView", 344},       {"CDBAdv", "CCDBAdvView", 345},
    {"JJAdv", "CJJAdvView", 336},       {"LCAdv", "CLCAdvView", 346},
    {"ZQAdv", "CZQAdvView", 347},       {"QHAdv", "CQHAdvView", 348},
    {"HomeJs", "CHomeJsView", 337},     {"OtherJs", "COtherJsView", 350},
    {"Chrome", "CChromeView", 176},     {"CloudCalc", "CCloudCalcView", 351},
    {"ZCAnaly", "CZCAnalyView", 352},   {"Cwzb", "CCwzbView", 499},
    {"BKCwzb", "CBKCwzbView", 331},
};

namespace {

constexpr int kKindShowGp = 0;
constexpr int kKindShowFunc = 1;
constexpr int kFuncCycleReturn = 501;
constexpr int kFuncNoList = 900;
constexpr UINT kCmdKlineScreen = 33041;   // "技術分析"
constexpr UINT kCmdPeriodBase = 4200;

// A view of the class, or of a class derived from it, whose name is the view's type.
bool IsViewOfType(CView* v, const char* name) {
  // A name that is not in the table gives a null class here and so matches no view, whatever the
  // view is.
  const char* cls = ViewClassOfTypeName(name);
  // A script view opened for a dedicated page is that page's own.
  if (auto* js = dynamic_cast<COtherJsView*>(v); js && js->m_bDedicated) return false;
  return cls && IsObjectOfClass(v, cls);
}

void ActivateFrameOf(CView* v) {
  if (CFrameWnd* f = v ? v->GetParentFrame() : nullptr) f->ActivateFrame();
}

// Function 8 and the range 801 to 825 belong to the layout view; OpenFuncInView never opens a
// "Com" view for them.
BOOL IsFunctionOfLayoutView(int f) { return f == 8 || (f >= 801 && f <= 825); }

// Accepts null, so the result of a failed find or open can be passed straight in; the IsKindOf
// test is what makes the static_cast valid.
CComView* AsComView(CView* v) {
  return v && v->IsKindOf(RUNTIME_CLASS(CComView)) ? static_cast<CComView*>(v) : nullptr;
}

// The paging list of the fixed view for a show call: the list given, or without one the present
// list kept only when it holds the pending security. The list state of the callers is an int
// and carries no grid context. Count -1 clears the list.
void SetPagingList(CComView* v, const int* list, int count, int position, int) {
  // The clear request is tested before the list pointer, so count -1 clears even when a list is
  // passed. A null list with count 0 is a different case and reaches the membership test at the
  // end.
  if (count == -1) {
    v->SetSecurityList(nullptr, -1, 0, nullptr);
    return;
  }
  if (list) {
    const CHqDataMgr* store = g_pHqDataMgr;
    // The pending security's own index wins over the caller's position. The position is used only
    // when there is no store or the store does not know the code, so g_PendingShow must already
    // hold the security being shown.
    const int current =
        store ? store->GetIndexByMarketCode(g_PendingShow.code, static_cast<short>(g_PendingShow.market)) : -1;
    v->SetSecurityList(list, count, current >= 0 ? current : position, nullptr);
    return;
  }
  if (!v->FindInSecurityList(g_PendingShow.market, g_PendingShow.code))
    v->SetSecurityList(nullptr, -1, 0, nullptr);
}

// Posted rather than sent, so the period changes only after the caller has finished its sent
// messages and the paging list. Period 3 becomes command 4203; -1 and the period already active
// post nothing.
void PostPeriodIfNew(CComView* v, int period) {
  if (period >= 0 && period != v->GetActiveKlinePeriod())
    v->PostMessage(WM_COMMAND, kCmdPeriodBase + period, 0);
}

}  // namespace

const char* ViewClassOfTypeName(const char* name) {
  if (!name) return nullptr;
  for (const ViewTypeName& t : g_ViewTypeNames)
    if (std::strcmp(t.name, name) == 0) return t.viewClass;
  return nullptr;
}

// The name is compared with the document name of each registered template, not with
// g_ViewTypeNames, so a type can be opened only once its template is registered. Null comes back
// for a null name, no matching template, a failed open or an exception.
CView* OpenViewByName(const char* name) {
  CWinApp* app = AfxGetApp();
  if (!app || !name) return nullptr;
  POSITION pos = app->GetFirstDocTemplatePosition();
  // GetNextDocTemplate moves pos forward itself, so the continue below still advances the loop.
  while (pos) {
    CDocTemplate* t = app->GetNextDocTemplate(pos);
    CString doc;
    if (!t || !t->GetDocString(doc, CDocTemplate::docName) || std::strcmp(doc, name) != 0)
      continue;
    try {
      // A null path asks the template for a new document instead of loading a file.
      if (!t->OpenDocumentFile(nullptr, TRUE)) return nullptr;
    } catch (...) {
      return nullptr;
    }
    if (g_ViewManager.m_views.empty()) return nullptr;
    // The template returns a document, not a view, so the new view is taken from the end of the
    // registry. This relies on a view adding itself at the back while it is being created.
    CView* v = g_ViewManager.m_views.back();
    ActivateFrameOf(v);
    return v;
  }
  return nullptr;
}

// Finding is not a passive query: the first match in registry order also has its frame activated.
// Callers that need the view that was active before must read it before calling this.
CView* FindViewByName(const char* name) {
  for (CView* v : g_ViewManager.m_views) {
    if (IsViewOfType(v, name)) {
      ActivateFrameOf(v);
      return v;
    }
  }
  return nullptr;
}

void CloseViewByName(const char* name) {
  for (CView* v : g_ViewManager.m_views) {
    if (IsViewOfType(v, name)) {
      // The close is sent, so the view may leave m_views before the call returns. The loop
      // iterator must not be used after it, which is why the function returns at once and closes
      // one view at most.
      if (CFrameWnd* f = v->GetParentFrame()) f->SendMessage(WM_CLOSE, 0, 0);
      return;
    }
  }
}

void CloseComViewsForRebuild() {
  CloseViewByName("Com");
  // Every "Com2" view is checked before one is closed. If any of them sits in the protected frame,
  // no "Com2" view is closed at all, while "Com" is already gone by then.
  for (CView* v : g_ViewManager.m_views) {
    CFrameWnd* f = IsViewOfType(v, "Com2") ? v->GetParentFrame() : nullptr;
    if (f && f->GetSafeHwnd() == g_hProtectedChildFrame) return;
  }
  CloseViewByName("Com2");
}

CView* GetOrOpenView(const char* name) {
  CView* v = FindViewByName(name);
  return v ? v : OpenViewByName(name);
}

namespace {

// The views that hold a list, in the order they are asked: the quote-grid view (through the
// installed hook), the layout view
// (its active unit when that is a quote grid), the fixed view (its paging list).
int ListOfView(CView* v, int* out, int max) {
  // The result -1 means the view holds no list and the search should go on, while 0 is a real but
  // empty list.
  if (!v) return -1;
  if (IListUnit* grid = GetViewListUnit(v)) return grid->GetList(out, max);
  if (v->IsKindOf(RUNTIME_CLASS(CComView2))) return static_cast<CComView2*>(v)->GetGridList(out, max);
  const int rows = GetViewRows(v, out, max);
  if (rows >= 0) return rows;
  if (v->IsKindOf(RUNTIME_CLASS(CComView))) return static_cast<CComView*>(v)->GetSecurityList(out, max);
  return -1;
}

// isListView tells the caller to stop searching. For a layout view it is TRUE even when the grid
// object returned is null, because its active unit need not be a grid.
IListUnit* GridOfView(CView* v, BOOL* isListView) {
  *isListView = FALSE;
  if (!v) return nullptr;
  if (IListUnit* grid = GetViewListUnit(v)) {
    *isListView = TRUE;
    return grid;
  }
  if (v->IsKindOf(RUNTIME_CLASS(CComView2))) {
    *isListView = TRUE;
    return static_cast<CComView2*>(v)->GetGridObject();
  }
  return nullptr;
}

}  // namespace

int GetCurGpList(int* out, int max) {
  if (!HasCurrentView() || !out || max <= 0) return 0;
  // An empty list ends the search as well. If the active view answers -1 and the first registered
  // view answers 0, the result is 0 even when a later view holds 40 entries.
  int n = ListOfView(g_ViewManager.m_pActiveView, out, max);
  for (size_t i = 0; n < 0 && i < g_ViewManager.m_views.size(); ++i)
    n = ListOfView(g_ViewManager.m_views[i], out, max);
  return n < 0 ? 0 : n;
}

IListUnit* GetCurGridObject() {
  if (!HasCurrentView()) return nullptr;
  BOOL listView = FALSE;
  IListUnit* grid = GridOfView(g_ViewManager.m_pActiveView, &listView);
  // The loop tests the flag and not the pointer, so an active layout view without a grid gives
  // null instead of a grid from some other view.
  for (size_t i = 0; !listView && i < g_ViewManager.m_views.size(); ++i)
    grid = GridOfView(g_ViewManager.m_views[i], &listView);
  return grid;
}

int OpenFuncInView(int kind, const char* code, int market, int function, int, const int* list,
                   int count, int position, int listState, int bCycle, int period) {
  if (!HasCurrentView()) return 0;
  // Kind 1 leaves the pending security as it was, and so does a null code; the views then keep
  // working with the one stored earlier. Codes are cut at 31 characters.
  if ((kind == 0 || kind == 2) && code) {
    std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "%.31s", code);
    g_PendingShow.market = market;
  }
  // Read before the finds below, since FindViewByName activates frames and can change the active
  // view.
  CView* active = g_ViewManager.m_pActiveView;
  if (IsObjectOfClass(active, "CComView2")) {
    CView* com2 = FindViewByName("Com2");
    // Only a function switch of the layout view's own range ends here, and it returns the view's
    // answer to the message rather than a fixed 1.
    if (com2 && kind == kKindShowFunc && IsFunctionOfLayoutView(function))
      return static_cast<int>(com2->SendMessage(kMsgShowFunc, static_cast<WPARAM>(function), 0));
  }
  if (CComView* v = AsComView(FindViewByName("Com"))) {
    if (kind == kKindShowGp) {
      // Only settings 2 and 3 together with bCycle show the security with function 501; otherwise
      // the view is just told that the security changed.
      if ((UserSettings.CycleReturn == 2 || UserSettings.CycleReturn == 3) && bCycle)
        v->SendMessage(kMsgShowFuncGp, kFuncCycleReturn, 0);
      else
        v->SendMessage(kMsgCurGpChanged, 0, 0);
      // Set after the message has been handled, so the list is applied to a view that already
      // shows the new security.
      SetPagingList(v, list, count, position, listState);
    } else if (kind == kKindShowFunc) {
      v->SendMessage(kMsgShowFunc, static_cast<WPARAM>(function), 0);
      // Functions 101 to 120 drop the paging list, here and again below for a newly opened view;
      // other functions leave it alone.
      if (function >= 101 && function <= 120) SetPagingList(v, nullptr, -1, 0, 0);
    } else {
      v->SendMessage(kMsgShowFuncGp, static_cast<WPARAM>(function), 0);
      if (function != kFuncNoList) SetPagingList(v, list, count, position, listState);
    }
    // A plain function switch never changes the period, nor does kind 2 with function 900, which
    // leaves the paging list untouched too.
    if (kind == kKindShowGp || (kind == 2 && function != kFuncNoList)) PostPeriodIfNew(v, period);
    if (!AsComView(active)) g_ViewManager.ActivateView(TRUE, v);
    return 1;
  }
  // Reached only without an open "Com" view. Layout functions answer 0 here before anything is
  // opened.
  if (IsFunctionOfLayoutView(function)) return 0;
  // Stored before the view is opened. Below, only functions from 30000 up are also sent as a
  // message, so for the smaller ones this field is the only thing that carries the number.
  if (kind == 1 || kind == 2) g_PendingShow.function = function;
  CComView* v = AsComView(OpenViewByName("Com"));
  if (!v || function == kFuncNoList) return v ? 1 : 0;
  if (function >= 30000) v->SendMessage(kMsgShowFunc, static_cast<WPARAM>(function), 0);
  if (kind == kKindShowFunc) {
    if (function >= 101 && function <= 120) SetPagingList(v, nullptr, -1, 0, 0);
    return 1;
  }
  SetPagingList(v, list, count, position, listState);
  PostPeriodIfNew(v, period);
  return 1;
}

// Mode 1 skips the layout view, mode 2 tries nothing but the layout view and returns 0 if it
// cannot take the security, and other values try it and then go on to "Com". With bWithFunction
// the mode is ignored and function 501 is shown.
int ShowGpInCurView(const char* code, int market, int bWithFunction, int mode) {
  if (bWithFunction)
    return OpenFuncInView(2, code, market, kFuncCycleReturn, 0, nullptr, 0, 0, 0, 0, -1);
  if (mode != 1 && HasCurrentView()) {
    if (auto* layout = dynamic_cast<CComView2*>(g_ViewManager.m_pActiveView)) {
      const int index =
          g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(code, static_cast<short>(market)) : -1;
      // The layout view takes the security only when the store knows it and a linked follower
      // exists; otherwise the call falls through to the mode test.
      if (index >= 0 && layout->HasLinkedFollower(0)) {
        layout->ChangeSecurity(index, 0, 0, 0);
        return 1;
      }
    }
  }
  if (mode == 2) return 0;
  return OpenFuncInView(0, code, market, 0, 0, nullptr, 0, 0, 0, 0, -1);
}

int OpenGpInView(const char* code, int market, int reserved, const int* list, int count,
                 int position, int listState, int period) {
  return OpenFuncInView(0, code, market, 0, reserved, list, count, position, listState, 0, period);
}

void ShowKlineAnalysis(int* bAlreadyShown) {
  if (bAlreadyShown) *bAlreadyShown = 0;
  if (!HasCurrentView() || !AsComView(g_ViewManager.m_pActiveView)) GetOrOpenView("Com");
  // Read again after GetOrOpenView, which may have changed the active view. If the active view is
  // still not a "Com" view, nothing is posted and the flag stays 0.
  CComView* v = HasCurrentView() ? AsComView(g_ViewManager.m_pActiveView) : nullptr;
  CWinApp* app = AfxGetApp();
  if (!v || !app || !app->m_pMainWnd) return;
  if (v->GetScreenKindField() == 0x20000) {
    if (bAlreadyShown) *bAlreadyShown = 1;
  } else {
    app->m_pMainWnd->PostMessage(WM_COMMAND, kCmdKlineScreen, 0);
  }
}

// Sector codes: the custom sectors from 0, the concept sectors from 700, the index sectors from
// 1300.
int ShowCustomBlockInGrid(const char* name) {
  // The three sector kinds share one number space: index 5 is sent as 5 for a custom sector, 705
  // for a concept sector and 1305 for an index sector. The ranges stay apart only below 700 custom
  // and 600 concept sectors.
  const int i = name ? FindCustomBlock(name) : -1;
  return i < 0 ? 0 : RefreshGridBlock(i);
}

int ShowGnBlockInGrid(const char* name) {
  const int i = name ? FindGnBlock(name) : -1;
  return i < 0 ? 0 : RefreshGridBlock(700 + i);
}

int ShowZsBlockInGrid(const char* name) {
  const int i = name ? FindZsBlock(name) : -1;
  return i < 0 ? 0 : RefreshGridBlock(1300 + i);
}

static PeriodRankRunner g_pfnPeriodRank = nullptr;
void SetPeriodRankRunner(PeriodRankRunner runner) { g_pfnPeriodRank = runner; }
PeriodRankRunner GetPeriodRankRunner() { return g_pfnPeriodRank; }

// ---- The frame's hooks of the views

namespace {

ViewCurGpHook g_pfnOtherViewCurGp = nullptr;

// Answers -1 for an empty code, a negative market or no data manager, the same value a view
// without a security gives.
int SecurityIndex(const std::string& code, int market) {
  if (code.empty() || market < 0 || !g_pHqDataMgr) return -1;
  return g_pHqDataMgr->GetIndexByMarketCode(code.c_str(), static_cast<short>(market));
}

// The company-data, query and data pages answer the security they show; any other view is
// asked through the hook installed before (the quote grids).
int PageViewCurGp(CView* view) {
  if (view->IsKindOf(RUNTIME_CLASS(CTxtView))) {
    auto* v = static_cast<CTxtView*>(view);
    return SecurityIndex(v->GetCode(), v->GetMarket());
  }
  if (view->IsKindOf(RUNTIME_CLASS(CF11View))) {
    auto* v = static_cast<CF11View*>(view);
    return SecurityIndex(v->GetCode(), v->GetMarket());
  }
  if (view->IsKindOf(RUNTIME_CLASS(CF9View))) {
    auto* v = static_cast<CF9View*>(view);
    return SecurityIndex(v->GetCode(), v->GetMarket());
  }
  return g_pfnOtherViewCurGp ? g_pfnOtherViewCurGp(view) : -1;
}

}  // namespace

void FetchFileThroughFrame(const char* remote, const char* local, int mode) {
  if (!g_pMainFrame || !g_pMainFrame->GetSafeHwnd() || !remote || !local) return;
  // Reset first so that nothing from an earlier request remains. The command carries no arguments,
  // so all fields must be filled before the send, which returns once the command has been handled.
  g_DataUpdateRequest = DataUpdateRequest{};
  g_DataUpdateRequest.mode = mode;
  g_DataUpdateRequest.remote = remote;
  g_DataUpdateRequest.local = local;
  g_pMainFrame->SendMessage(WM_COMMAND, 33659, 0);
}

void InstallFrameViewHooks() {
  const ViewCurGpHook current = GetViewCurGpHook();
  // Without this test a second call would save PageViewCurGp as its own fallback, and any view it
  // does not know would make it call itself without end.
  if (current != &PageViewCurGp) {
    g_pfnOtherViewCurGp = current;
    SetViewCurGpHook(&PageViewCurGp);
  }
  // The hooks look up the main frame on each call, so they can be installed before its window
  // exists and do nothing once it is gone.
  SetAssistBarHook([](int page) {
    if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) g_pMainFrame->ShowAssistBarPage(page);
  });
  SetTreeBarHook([](int page) {
    if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) g_pMainFrame->ShowFuncTreePage(page);
  });
  SetDeepWarnFetcher(&FetchFileThroughFrame);
}
