// The main frame's two side bars: the function-tree bar with its tree pages and the assistant
// bar, made during the frame's creation, shown and hidden by commands 246 and 245.
#include <algorithm>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "frame/functrees.h"
#include "frame/mainframe.h"
#include "frame/tradepage.h"
#include "toolkit/ownertree.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "units/viewmanager.h"

namespace {

CView* CurrentView() { return HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr; }

void FocusCurrentView() {
  if (CView* v = CurrentView()) v->SetFocus();
}

constexpr DWORD kSideBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD kSideBarDockStyles = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

}  // namespace

BOOL CMainFrame::CreateSideBars() {
  // 18. The function-tree bar.
  m_wndTreeBar.SetImageList(&m_barImages);
  m_wndTreeBar.SetOptions(TRUE, FALSE, FALSE);
  if (!m_wndTreeBar.Create(this, 246, "功能树", kTreeBarDefaultWidth, 200, kSideBarStyle)) return FALSE;
  m_wndTreeBar.m_bResetWidthOnSelect = TRUE;
  std::fill(std::begin(m_treePages), std::end(m_treePages), -1);
  m_bTreeBarMade = TRUE;
  auto add = [this](int number, const char* name, CRuntimeClass* cls) {
    if (m_wndTreeBar.AddPage(name, cls)) m_treePages[number] = m_wndTreeBar.GetPageCount() - 1;
  };
  const bool brokerTree = EmbUiSettings.CustomQsZXTree != 0;
  if (brokerTree && EmbUiSettings.CustomQsZxTreeName[0]) {
    UserSettings.LastTreeSel = 0;
    // Waits for the information trees: the broker's page (CZx2Tree or CZx3Tree) and "市场信息"
    // (CZx4Tree or CZxTree).
    add(1, "品种", RUNTIME_CLASS(CGpTree));
    add(2, "指标", RUNTIME_CLASS(CZbTree));
    // Waits for the instant-messaging module: its page (CRuvekTree), which takes the place of the
    // two above.
  } else {
    if (!brokerTree) add(0, "功能", RUNTIME_CLASS(CGnTree));
    // Waits for the information trees: "资讯" (CZxTree, or CZx3Tree for the futures and HK editions).
    if (!g_HKVersion && !g_QHVersion && !g_DZVersion) add(1, "品种", RUNTIME_CLASS(CGpTree));
    add(2, "指标", RUNTIME_CLASS(CZbTree));
    // Waits for the instant-messaging module: its page (CRuvekTree), which takes the place of "指标".
  }
  // 19.
  m_wndTreeBar.SetBarStyle(m_wndTreeBar.GetBarStyle() | kSideBarDockStyles);
  m_wndTreeBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndTreeBar, AFX_IDW_DOCKBAR_LEFT);
  if (!UserSettings.bTreeShow) ShowControlBar(&m_wndTreeBar, FALSE, FALSE);
  m_wndTreeBar.SelectPage(UserSettings.LastTreeSel);

  // 20. The assistant bar.
  m_wndAssistBar.SetImageList(&m_barImages);
  m_wndAssistBar.SetOptions(TRUE, TRUE, TRUE);
  if (!m_wndAssistBar.Create(this, 245, "", 220, UserSettings.DefaultRestHeight, kSideBarStyle)) return FALSE;
  // No close button with trading built in or in the futures trade edition.
  if (IsTradeBuiltIn() || g_CTPWTVersion) m_wndAssistBar.m_bHideButton = FALSE;
  std::fill(std::begin(m_assistPages), std::end(m_assistPages), -1);
  // Page 2: the trading host's stock trading page, when the host is loaded and makes one.
  if (g_ModuleEntry.tcInitialised && g_ModuleEntry.pJelk_CreatePageWnd &&
      m_wndAssistBar.AddPage("交易", RUNTIME_CLASS(CJelkPageHost)))
    m_assistPages[2] = m_wndAssistBar.GetPageCount() - 1;
  // Page 3: the futures plug-in's page in the futures trade edition.
  if (g_CTPWTVersion && OptModuleEntry(kOptFutures, "CTP_CreatePageWnd") &&
      m_wndAssistBar.AddPage(g_QHShortName[0] ? g_QHShortName : "期货交易", RUNTIME_CLASS(CCtpPageHost)))
    m_assistPages[3] = m_wndAssistBar.GetPageCount() - 1;
  // Waits for the assistant windows (CAssisWnd), one page an assistant entry.
  m_wndAssistBar.SetBarStyle(m_wndAssistBar.GetBarStyle() | kSideBarDockStyles);
  m_wndAssistBar.EnableDocking(CBRS_ALIGN_BOTTOM);
  DockControlBar(&m_wndAssistBar, AFX_IDW_DOCKBAR_BOTTOM);
  if (!UserSettings.bRestShow) ShowControlBar(&m_wndAssistBar, FALSE, FALSE);
  m_wndAssistBar.SelectPage(UserSettings.LastRestSel);
  // 21.
  ShowTradePageAtCreation();
  return TRUE;
}

void CMainFrame::ShowSideBar(CControlBar& bar, BOOL show) {
  if (!bar.GetSafeHwnd()) return;
  ShowControlBar(&bar, show, FALSE);
  RecalcLayout();
}

void CMainFrame::ShowFuncTreePage(int number) {
  if (!m_bTreeBarMade) return;
  const int page = TreePageOf(number);
  if (page >= 0) m_wndTreeBar.SelectPage(page);
  if (!m_wndTreeBar.IsWindowVisible()) ShowSideBar(m_wndTreeBar, TRUE);
}

void CMainFrame::RefillTreePages(BOOL functionOnly) {
  if (!m_bTreeBarMade) return;
  for (int i = 0; i < m_wndTreeBar.GetPageCount(); ++i) {
    CWnd* page = m_wndTreeBar.GetPage(i);
    if (functionOnly && !page->IsKindOf(RUNTIME_CLASS(CGnTree))) continue;
    if (auto* tree = dynamic_cast<CFuncTreePage*>(page)) tree->Refill();
  }
}

void CMainFrame::RecolourTreePages() {
  if (!m_bTreeBarMade) return;
  for (int i = 0; i < m_wndTreeBar.GetPageCount(); ++i)
    if (auto* page = dynamic_cast<CFuncTreePage*>(m_wndTreeBar.GetPage(i))) {
      TreeColours(&page->Tree());
      page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    }
}

// Command 246 "功能树".
void CMainFrame::OnToggleTreeBar() {
  if (!m_wndTreeBar.GetSafeHwnd()) return;
  const BOOL show = !m_wndTreeBar.IsWindowVisible();
  ShowSideBar(m_wndTreeBar, show);
  if (!show) FocusCurrentView();
}

// Command 603 "Qel": the indicator page (tree page 2) hidden when it shows, else shown with the
// K-line chart.
void CMainFrame::OnIndicatorTree() {
  if (!m_wndTreeBar.GetSafeHwnd()) return;
  const int page = TreePageOf(kIndicatorTreePage);
  if (page >= 0 && m_wndTreeBar.IsWindowVisible() && m_wndTreeBar.GetCurPage() == page) {
    ShowSideBar(m_wndTreeBar, FALSE);
    FocusCurrentView();
    return;
  }
  ShowFuncTreePage(kIndicatorTreePage);
  OpenFuncByKind(2, 300);
}

// Command 245 "辅助区".
void CMainFrame::OnToggleAssistBar() {
  if (!m_wndAssistBar.GetSafeHwnd()) return;
  // A hidden bar on the trading page without a trading login: the trading road logs in first.
  if (const UINT login = AssistBarWantsTradeLogin()) {
    SendMessage(WM_COMMAND, login, 0);
    return;
  }
  const BOOL show = !m_wndAssistBar.IsWindowVisible();
  ShowSideBar(m_wndAssistBar, show);
  if (!UserSettings.bRestShow) m_wndAssistBar.SendMessage(6432, 0, 0);
  if (show) {
    SendMessage(g_uSendMineMsg, 1000000, 0);
    SendMessage(g_uReReadGGBWMsg, 0, 0);
  } else {
    FocusCurrentView();
  }
}
