// The main frame's function dispatch: a (kind, value) pair of the keyboard wizard, the function
// keys, plug-ins and pages into the right view and message, the function numbers of kind 0 into
// frame commands, the layout view's numbers and the command ranges routed the same way.
#include <cstring>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "comm/hostconnect.h"
#include "datastore/marketclock.h"
#include "app/reportstate.h"
#include "comm/dsconnect.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "frame/mainframe.h"
#include "frame/webcmds.h"
#include "frame/viewhelpers.h"
#include "app/util/appmsgbox.h"
#include "frame/keyguydlg.h"
#include "info/openers/urlopen.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "sectors/blocks/customblocks.h"
#include "trade/tradecheck.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/comview2.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// Turns numbers into window messages and view openings. OpenFuncByKind picks the target view by
// kind, ExecFuncNumber turns the numbers of kind 0 into commands, and OnMsg6400 unpacks a message
// into the same calls. Commands sent to the frame come back in through OnCommand, where
// RouteFuncCommand looks first and may call OpenFuncByKind again before the base class sees them.
// Function 5, for example, becomes command 33299, which RouteFuncCommand turns into kind 2 with
// value 300, 501 or 508. Between calls, m_bKlineReturn remembers which intraday page to go back
// to.
enum Way : BYTE { kRun, kPost, kPostToView };

// The extended markets' command of the Hong Kong warrant classes.
constexpr UINT kCmdHkWarrantClass = 9344;

// kRun finishes the command before ExecFuncNumber returns, kPost queues it behind the current
// message, and kPostToView goes to the active view and is dropped when there is none.
struct FuncCommand {
  int number;
  UINT command;
  Way way;
};

// Function numbers that name one frame command.
const FuncCommand kFuncCommands[] = {
    {0, 33045, kPost},     {5, 33299, kRun},      {9, 4104, kPost},      {89, 33112, kRun},
    {811, 33113, kRun},    {812, 33114, kRun},    {815, 33115, kRun},    {800, 645, kRun},
    {900, 33235, kRun},    {901, 33048, kRun},    {902, 33032, kRun},    {903, 33033, kRun},
    {904, 33034, kRun},    {905, 33030, kRun},    {906, 33154, kRun},    {907, 33177, kRun},
    {908, 9100, kRun},     {909, 9002, kRun},     {910, 33093, kRun},    {911, 33000, kRun},
    {912, 33251, kRun},    {913, 32979, kRun},    {914, 33302, kRun},    {915, 32976, kRun},
    {916, 33191, kRun},    {917, 32161, kRun},    {918, 33720, kRun},    {920, 33233, kPostToView},
    {921, 33666, kPost},   {922, 34067, kRun},    {923, 34103, kRun},    {924, 34393, kRun},
    {925, 32800, kRun},    {930, 32958, kRun},    {931, 9061, kRun},     {932, 9261, kRun},
    {933, 9279, kRun},     {934, 540, kRun},      {941, 9004, kRun},     {942, 9003, kRun},
    {943, 33101, kPost},   {944, 33152, kPostToView}, {945, 33100, kPost}, {946, 33282, kPost},
    {947, 33284, kPost},   {948, 32162, kRun},    {949, 33153, kPostToView}, {950, 33031, kRun},
    {1002, 5333, kRun},    {1004, 5335, kRun},    {1005, 5334, kRun},    {1006, 5291, kRun},
    {1007, 5311, kRun},    {1008, 5191, kRun},    {1009, 5204, kRun},    {1031, 5301, kRun},
    {1032, 5332, kRun},    {1033, 5101, kRun},    {1034, 5132, kRun},    {1035, 5201, kRun},
    {1036, 5225, kRun},    {1038, 4835, kRun},    {1051, 5420, kRun},    {1052, 5450, kRun},
    {1100, 622, kRun},     {1101, 605, kRun},     {1102, 624, kRun},     {1103, 33670, kRun},
    {1104, 32867, kPost},  {1106, 9270, kPost}};

// Function numbers 1011 to 1030: the quick orders at a book level, on a composite view only.
struct LevelOrder {
  int first;
  UINT command;
};
// Each row covers five numbers in sequence: 1018 lies in the row of 1016 and gives command 5081 +
// 2 = 5083.
const LevelOrder kLevelOrders[] = {{1011, 5091}, {1016, 5081}, {1021, 5111}, {1026, 5121}};

// Null without a current view. The two typed forms below are also null when the active view is of
// another class, so callers test the result.
CView* ActiveView() { return HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr; }
CComView* ActiveComView() { return dynamic_cast<CComView*>(ActiveView()); }
CComView2* ActiveLayoutView() { return dynamic_cast<CComView2*>(ActiveView()); }

// The grid view looked up or opened for a routed message, with the activation refresh held back.
CView* GridViewForRoute() {
  // The flag is back at 1 before the caller sends its message, so the lookup or opening runs with
  // it cleared but the message itself does not.
  g_bGridActivateRefresh = 0;
  CView* v = GetOrOpenView("Grid");
  g_bGridActivateRefresh = 1;
  return v;
}

}  // namespace

int g_bGridActivateRefresh = 1;

// The index runs over one list: the system layouts from 0, the cloud layouts from PadSysCount, the
// rest after both. The result tells that the view exists, not that the layout was opened.
int CMainFrame::SendToLayoutView(int index, int reopen) {
  CView* v = GetOrOpenView("Com2");
  if (!v) return 0;
  v->SendMessage(kMsgOpenPad, static_cast<WPARAM>(index), reopen);
  return 1;
}

void CMainFrame::ExecFuncNumber(int number) {
  // With 10 system and 4 cloud layouts, number 2003 opens index 10 + 4 + 3 = 17. Numbers from 2000
  // up end here, so the tables below hold smaller ones.
  if (number >= 2000) {
    SendToLayoutView(PadSysCount + PadCloudCount + number - 2000);
    return;
  }
  // Eight numbers map to eight commands in a row: 81 gives 33103 and 88 gives 33110.
  if (number >= 81 && number <= 88) {
    SendMessage(WM_COMMAND, 33103 + (number - 81), 0);
    return;
  }
  for (const LevelOrder& o : kLevelOrders) {
    if (number < o.first || number > o.first + 4) continue;
    if (ActiveComView()) SendMessage(WM_COMMAND, o.command + (number - o.first), 0);
    else AppMessageBox(GetSafeHwnd(), "请进入该品种的个股画面进行操作!", MB_ICONINFORMATION);
    return;
  }
  switch (number) {
    case 926:
      if (CComView* v = ActiveComView()) {
        // The screen kind sits above the low 16 bits of the field. Kinds other than 1 and 2 have
        // no command here, and the number is dropped.
        const int kind = v->GetScreenKindField() >> 16;
        if (kind == 1) PostMessage(WM_COMMAND, 33185, 0);
        else if (kind == 2) PostMessage(WM_COMMAND, 33186, 0);
      }
      return;
    case 998: {
      int result = 0;
      ConnectDsHost(0, &result, 0);
      return;
    }
    case 1000:
      SendMessage(WM_COMMAND, g_bCtpTradePageCurrent ? 33001 : 33029, 0);
      return;
    case 1001:
    case 1003: {
      // A security the futures plug-in trades has its own quick-order keys.
      const int current = GetCurGpIndex();
      const StockInfo* s = g_pHqDataMgr && current >= 0 ? g_pHqDataMgr->GetStockByIndex(current) : nullptr;
      if (g_CTPWTVersion && IsCtpTradable(s)) {
        AppMessageBox(GetSafeHwnd(), "当前品种不能使用此种下单方式,可以输入[0000]等快速下单操作键",
                      MB_ICONINFORMATION);
        return;
      }
      SendMessage(WM_COMMAND, number == 1001 ? 5091 : 5111, 0);
      return;
    }
    case 1105:
      GridViewForRoute();
      // Posted, so it is handled after this call, with the grid view already looked up. 39435 lies
      // in a range of kGridSent, which takes it on to that view.
      PostMessage(WM_COMMAND, 39435, 0);
      return;
    case 1107:
      if (CView* v = GetOrOpenView("HkQz")) v->SendMessage(6067, static_cast<WPARAM>(GetCurGpIndex()), 0);
      return;
    default:
      break;
  }
  if (number >= 1041 && number <= 1049) {
    // Grid trading: the trading host offers no grid-trade entry, so after the login check the
    // edition's refusal is all there is.
    if (!CheckTradeLogin(GetSafeHwnd(), FALSE)) return;
    AppMessageBox(GetSafeHwnd(), GetRightsDenyText(1018), MB_ICONWARNING);
    return;
  }
  // Reached by numbers that no test or case above took; one missing from the table does nothing.
  for (const FuncCommand& f : kFuncCommands) {
    if (f.number != number) continue;
    if (f.way == kRun) SendMessage(WM_COMMAND, f.command, 0);
    else if (f.way == kPost) PostMessage(WM_COMMAND, f.command, 0);
    else if (CView* v = ActiveView()) v->PostMessage(WM_COMMAND, f.command, 0);
    return;
  }
}

void CMainFrame::OnQuoteAnalysis() {
  CView* v = ActiveView();
  // The class name can be null; the grid view is then opened without the test.
  const char* grid = ViewClassOfTypeName("Grid");
  if (v && grid && IsObjectOfClass(v, grid)) return;
  GetOrOpenView("Grid");
}

void CMainFrame::OnIntradayAnalysis() { OpenFuncByKind(2, 501); }

void CMainFrame::OnTechnicalAnalysis() { OpenFuncByKind(2, 300); }

// The result is no measure of success: kind 0 gives 0 even after its command ran, and
// RouteFuncCommand ignores the value and reports its command as taken.
int CMainFrame::OpenFuncByKind(int kind, int value) {
  switch (kind) {
    case 0:
      ExecFuncNumber(value);
      return 0;
    case 1: {
      // The posted 9344 returns through OnCommand and lies in the kGridSent range 9300 to 9425, so
      // it too ends at the grid view.
      if (value == 28 && g_bHkWarrantModule) {
        PostMessage(WM_COMMAND, kCmdHkWarrantClass, 0);
        return 1;
      }
      // The same step as in OnCommand, needed here because a call can arrive without a WM_COMMAND.
      // The window handle is tested before the bar is asked for its state.
      if (g_bHostOnline[kQuoteHost] && g_bMainFrameCreated && m_wndAssistBar.GetSafeHwnd() &&
          m_wndAssistBar.IsMaximized())
        m_wndAssistBar.SetMaximized(FALSE);
      if (value == 200) value = 201;
      CComView2* layout = ActiveLayoutView();
      // A layout view that holds a plain grid unit shows the function itself, so the user is not
      // taken away to the grid view.
      if (layout && layout->HasPlainGridUnit()) {
        layout->SendMessage(kMsgShowFunc, static_cast<WPARAM>(value), 0);
      } else if (CView* grid = GridViewForRoute()) {
        grid->SendMessage(kMsgShowFunc, static_cast<WPARAM>(value), 0);
      }
      return 1;
    }
    case 2: {
      if (!ActiveView()) return 0;
      // Values 150 to 199 pick a member of the kZxgBlock block by position: 153 is members[3], the
      // fourth. Past the end of the block no security changes. In both cases the value still goes
      // on to OpenFuncInView below.
      if (value >= 150 && value <= 199) {
        int members[kMaxBlockGp];
        const int n = GetCustomBlockGp(kZxgBlock, members, kMaxBlockGp, FALSE);
        const int k = value - 150;
        const StockInfo* s = k < n && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(members[k]) : nullptr;
        if (s) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
      }
      CComView* com = ActiveComView();
      if (value == 350) {
        SendMessage(WM_COMMAND, 33041, 0);
        return 1;
      }
      if (value == 351 && com && (com->GetScreenKindField() >> 16) == 2) {
        com->SendMessage(WM_COMMAND, 33035, 0);
        return 1;
      }
      // Does not return: the value is opened below as usual. The flag makes the next 33299 go back
      // to 508 instead of 501.
      if (value == 502 && com && (com->GetScreenKindField() >> 16) == 2) {
        m_bKlineReturn = TRUE;
        g_bDayReportRequest = 1;   // the next composite view shows the daily report for its ticks
      }
      const int cur = GetCurGpIndex();
      const StockInfo* s = cur >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(cur) : nullptr;
      // Mode 2 hands over the current security's code and market, mode 1 passes none. Mode 1
      // applies without a current security or when a composite view is active, and for values 8
      // and 801 to 825 in each case. In mode 2 the values 16, 17 and 30 open nothing.
      int mode = 2;
      if (!s || com) mode = 1;
      if (value == 8 || (value >= 801 && value <= 825)) mode = 1;
      else if (mode == 2 && (value == 16 || value == 17 || value == 30)) return 0;
      OpenFuncInView(mode, mode == 2 ? s->Code : nullptr, mode == 2 ? s->nMarket : 0, value, 0,
                     nullptr, -1, -1, 0, 0, -1);
      return 0;
    }
    case 3: {
      if (value != 801 && value != 802) return 0;
      // The markets with a configured company-data page open it instead.
      const int cur = GetCurGpIndex();
      const StockInfo* s = cur >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(cur) : nullptr;
      const int m = s ? s->nMarket : -1;
      // The markets are tested before the type, so a security of type 2 in market 45 gets
      // g_OTCF10Url. Markets 0 and 1 and a missing security yield an empty page, which opens
      // nothing.
      const char* page = m == 35 || m == 36 ? g_LCF10Url
                         : m == 45          ? g_OTCF10Url
                         : m == 63          ? g_QWF10Url
                         : s && m != 0 && m != 1 && s->nType == 2 ? g_HKF10Url
                                                                   : "";
      if (page[0]) {
        OpenURL(m_hWnd, page, 1);
        return 0;
      }
      // Waits for the text view's ex-rights list and its query mode: "Txt" (CTxtView) shows
      // only F10 pages.
      return 0;
    }
    case 4:
      if (CView* v = GetOrOpenView("News")) v->SendMessage(kMsgShowFunc, static_cast<WPARAM>(value), 0);
      return 1;
    case 5:
      // The report view shows the page itself; FindViewByName makes it the active view.
      if (CView* v = FindViewByName("His")) {
        v->SendMessage(kMsgShowFunc, static_cast<WPARAM>(value), 0);
        return 1;
      }
      // Value 400 needs no local day data; from 401 on the view stays closed when the check fails.
      if (value >= 401 && !CheckLocalDataReady(m_hWnd, FALSE, hisperiod::kDay, FALSE, nullptr))
        return 0;
      // The two globals are set before the view is opened. 402 gives report kind 2; 405 gives kind
      // 3 with g_nQjKind 405 - 403 = 2.
      if (value - 400 <= 2) {
        g_nReportKind = value - 400;
      } else {
        g_nReportKind = 3;
        g_nQjKind = value - 403;
      }
      OpenViewByName("His");
      return 0;
    case 6:
      return 1;
    case 7:
      if (!FindViewByName("Jj")) {
        OpenViewByName("Jj");
      } else if (CView* v = ActiveView()) {
        // FindViewByName has made the open view the active one, so ActiveView is the view meant.
        v->SendMessage(kMsgShowFunc, static_cast<WPARAM>(value), 0);
      }
      return 1;
    default:
      return 0;
  }
}

LRESULT CMainFrame::OnMsg6400(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case 0:
      // The high word is the kind and the low word the value: 0x0002012C calls OpenFuncByKind(2,
      // 300).
      OpenFuncByKind(HIWORD(lParam), LOWORD(lParam));
      return 0;
    case 1:
      if (lParam != 10000)
        if (CView* v = GridViewForRoute()) v->SendMessage(2228, 0, lParam);
      return 0;
    case 2: {
      if (lParam == 0xFFFF) return 0;
      const int high = HIWORD(lParam), low = LOWORD(lParam);
      // A composite view takes high words 1 to 3 itself, with 3 sent as 0. Otherwise the low word
      // is shifted into a function number: low 5 gives 30005 with high word 0 and 52005 with any
      // other.
      if (high >= 1 && high <= 3 && ActiveComView()) {
        ActiveComView()->SendMessage(kUmView2230, high == 3 ? 0 : static_cast<WPARAM>(high), low);
        return 0;
      }
      OpenFuncInView(1, nullptr, 0, low + (high == 0 ? 30000 : 52000), 0, nullptr, 0, -1, -1, 0, -1);
      return 0;
    }
    case 5:
      // The program's browser view: lparam the address (GB text), sent, never posted.
      if (lParam) OpenBrowserView(reinterpret_cast<const char*>(lParam));
      return 0;
    default:
      // Waits for the information trees and the news views (CCjzxView): the special pages 4 and 6
      // to 8 (SelectInfoPage, then 6402 to the active view).
      return 0;
  }
}

// TRUE ends the command here, even when no view was there to take it; FALSE lets the base class
// handle it.
BOOL CMainFrame::RouteFuncCommand(UINT id) {
  struct Range {
    UINT first, last;
  };
  static const Range kGridSent[] = {{32845, 32883}, {36901, 37300}, {31977, 32002},
                                    {9300, 9425},   {30001, 31000}, {39401, 39600}};
  if (id == 570) return OpenFuncByKind(1, 16), TRUE;
  // Both commands show grid function 67; 581 then also runs function 87, which is command 33109.
  if (id == 581 || id == 584) {
    SendMessage(WM_COMMAND, 33039, 0);
    OpenFuncByKind(1, 67);
    if (id == 581) OpenFuncByKind(0, 87);
    return TRUE;
  }
  if (id == 33299) {
    CView* v = ActiveView();
    if (!v) return TRUE;
    if (auto* layout = ActiveLayoutView()) {
      // Waits for the layout view's own intraday and K-line switch, which none of the layout
      // view's steps lays out.
      (void)layout;
      return TRUE;
    }
    CComView* com = ActiveComView();
    const int kind = com ? com->GetScreenKindField() >> 16 : 0;
    // Switches between the two charts: from screen kind 1 or 7 to function 300, from anything else
    // to the intraday page. m_bKlineReturn is cleared as it is read, so 508 is chosen once and the
    // next switch gives 501.
    if (com && (kind == 1 || kind == 7)) return OpenFuncByKind(2, 300), TRUE;
    const BOOL back = m_bKlineReturn;
    m_bKlineReturn = FALSE;
    OpenFuncByKind(2, back ? 508 : 501);
    return TRUE;
  }
  // 4301 to 4320 become values 101 to 120. In the next range 4330 is 300, and 4331 to 4338 become
  // 501 to 508.
  if (id >= 4301 && id <= 4320) return OpenFuncByKind(2, static_cast<int>(id) - 4200), TRUE;
  if (id >= 4330 && id <= 4338)
    return OpenFuncByKind(2, id == 4330 ? 300 : static_cast<int>(id) - 3830), TRUE;
  // 33084 becomes value 33084 - 32682 = 402.
  if (id >= 33082 && id <= 33088) return OpenFuncByKind(5, static_cast<int>(id) - 32682), TRUE;
  if (id == 33768) return OpenFuncByKind(3, 802), TRUE;
  if (id == 33061) {
    if (const PeriodRankRunner run = GetPeriodRankRunner()) run(this);
    return TRUE;
  }
  if (id == 33065) {
    CView* v = ActiveView();
    if (v && IsObjectOfClass(v, "CHisView")) return TRUE;
    // An open report view is brought to the front by the lookup, so the data check applies just to
    // opening a new one, and there just in the special edition.
    if (FindViewByName("His")) return TRUE;
    if (g_bSpecialEdition && !CheckLocalDataReady(m_hWnd, FALSE, hisperiod::kDay, FALSE, nullptr))
      return TRUE;
    OpenViewByName("His");
    return TRUE;
  }
  for (const Range& r : kGridSent) {
    if (id < r.first || id > r.last) continue;
    if (CView* v = GridViewForRoute()) v->SendMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  if (id >= 7090 && id <= 7097) {
    // Posted, unlike the ranges above, so the grid view handles it after this command has
    // returned.
    if (CView* v = GridViewForRoute()) v->PostMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  // Three command ranges address the list of SendToLayoutView: 2500 starts at the system layouts,
  // 2700 at the cloud layouts and 2100 after both. Command 2103 and function 2003 open the same
  // layout.
  if (id >= 2100 && id <= 2199)
    return SendToLayoutView(PadSysCount + PadCloudCount + static_cast<int>(id) - 2100), TRUE;
  if (id >= 2500 && id <= 2699) return SendToLayoutView(static_cast<int>(id) - 2500), TRUE;
  if (id >= 2700 && id <= 2899)
    return SendToLayoutView(PadSysCount + static_cast<int>(id) - 2700), TRUE;
  if (id == 33669) return ShowGnBlockInGrid("ETF基金"), TRUE;
  if (id == 33670) return ShowZsBlockInGrid("重点沪指"), TRUE;
  return FALSE;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A maximised assistant bar returns to its height before a command of the program.
  if (!g_QSWTVersion && wParam < 0x10000 && LOWORD(wParam) > 100 && g_bHostOnline[kQuoteHost] && g_bMainFrameCreated &&
      m_wndAssistBar.GetSafeHwnd() && m_wndAssistBar.IsMaximized())
    m_wndAssistBar.SetMaximized(FALSE);
  // The high word is 0 for a menu choice, a button click and the commands this code sends itself.
  // Accelerators and other control notifications skip the routing and go to the base class.
  if (HIWORD(wParam) == 0 && RouteFuncCommand(LOWORD(wParam))) return TRUE;
  return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::OnKeyGuyCommand() { OpenKeyGuyAtActiveView(); }
