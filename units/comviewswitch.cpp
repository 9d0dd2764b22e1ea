// CComView's switching: another screen code (only the units that differ are recreated), a
// function code to a screen and its further effect, another security with the related tabs'
// upkeep, and the view messages 2229, 2231 and 2234 that drive them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/switchex.h"
#include "units/comswitch.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/padmenus.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"

// Decides whether slot 0 of the intraday screen holds unit type 19 or type 0. Function 508 turns
// it on; 501, 506 and 507 turn it off.
int g_bLightningMode = 0;
int g_bZstArrowHold = 0;
// Bounds the indicator functions: with 5, functions 301 to 305 are accepted and 306 to 350 are
// ignored.
int g_nCommonIndicatorCount = 0;

namespace {

constexpr UINT kCmdInvestDiary = 32977;   // the main frame's "投資日記"
constexpr UINT kUmPeriodOfChart = 1124;   // to a K-line chart: wparam the period code

constexpr UINT kMsgFixedGroupSignal = 5087;   // a unit's signal to the units of the screen

const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}
BOOL IsHkL2(const StockInfo* s) { return s && IsHkStock(s) && g_PredInputs.bHKRight; }
BOOL IsL2(const StockInfo* s) { return s && IsLevel2Gp(s); }

}  // namespace

// Returns -1 for a missing store, an empty code or an unknown security. Callers must test for that
// before they use the index.
int CComView::LookupSecurity(const char* code, int market) const {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !code || !code[0]) return -1;
  if (market == 0 || market == 1) {
    char six[7] = {};
    // Takes at most six characters, so the seventh byte of the buffer stays the terminator. The
    // code is then matched as a number together with its market: "000001" becomes 1.
    std::memcpy(six, code, strnlen(code, 6));
    return store->GetIndexByNumCode(std::atol(six), static_cast<short>(market));
  }
  if (market < 126 && store->IsExtLoaded()) {
    const StockInfo* s = store->FindExtStock(market, code);
    return s ? store->GetIndexOf(s) : -1;
  }
  return store->GetIndexByCode(code, TRUE);
}

// Compares the new code with the stored one and recreates as little as it can: the main chart for
// a swap between intraday and K-line, slot 2 for a side choice, slot 4 for a lower choice, and the
// whole screen for another kind. newPanel forces the quote panel in slot 1 to be recreated even
// when the code is unchanged.
void CComView::SetMode(int code, BOOL newPanel, BOOL level2) {
  if (code == m_nScreenCode && !newPanel) {
    // The lightning chart shares the intraday screen's code: slot 0 follows the lightning mode.
    const int wanted = g_bLightningMode ? 19 : 0;
    if (ScreenKindOf(code) == kScreenIntraday && !m_nF10Mode && GetUnit(0) &&
        m_nUnitType[0] != wanted) {
      CreateUnit(0, m_nCurGp, wanted, m_nZstStyle);
      ArrangeUnits(1, -1);
      NotifyScreenKind();
    }
    return;
  }
  // The old parts have to be read before StoreCode replaces the screen code.
  const int oldKind = ScreenKindOf(m_nScreenCode);
  const int oldSide = SideChoiceOf(m_nScreenCode);
  const int oldLower = LowerChoiceOf(m_nScreenCode);
  if (newPanel) {
    const int kind = ScreenKindOf(code);
    // Intraday and K-line screens have separate settings for the level-2 panel, so the choice
    // follows the kind of the new code.
    const int face = kind == kScreenIntraday ? UserSettings.ZSTLevel2Face : UserSettings.FXTLevel2Face;
    m_bL2Face = level2 && face ? 1 : 0;
  }
  // ZoomScreen reads this to find the way back from a multi or full-list screen.
  m_nPrevScreenCode = m_nScreenCode;
  if (GetUnit(1) && IsChartScreen(oldKind)) m_bPanelShownCopy = m_bRemoved[1] ? 0 : 1;
  StoreCode(code);
  const int kind = ScreenKindOf(code);
  const int side = SideChoiceOf(code);
  if (kind != oldKind) {
    // The swap keeps the other units and therefore needs an unchanged side choice; otherwise the
    // screen is rebuilt.
    const bool chartSwap = ((oldKind == kScreenIntraday && kind == kScreenKline) ||
                            (oldKind == kScreenKline && kind == kScreenIntraday)) &&
                           side == oldSide;
    if (chartSwap) {
      // While F10 is open the new code is stored, but no unit is created or arranged here.
      if (m_nF10Mode) return;
      if (kind == kScreenIntraday)
        CreateUnit(0, m_nCurGp, g_bLightningMode ? 19 : 0, m_nZstStyle);
      else
        CreateUnit(0, m_nCurGp, 1, 100);
      // The trailing chart shows its own security and changes kind along with the main chart.
      if (m_nTrailingGp >= 0 && m_nTrailingSlot >= 0)
        CreateUnit(m_nTrailingSlot, m_nTrailingGp, kind == kScreenIntraday ? 0 : 1,
                   kind == kScreenIntraday ? 0 : 100);
      ArrangeUnits(1, -1);
      NotifyScreenKind();
    } else {
      UpdateRelatedKind(m_nCurGp, FALSE);
      Rebuild();
    }
  } else if (side != oldSide || newPanel) {
    AllocCommId();
    if (newPanel) CreateUnit(1, m_nCurGp, m_bL2Face ? 16 : 2, 0);
    if (const SideChoiceRow* row = FindSideChoice(side)) {
      const StockInfo* s = Record(m_nCurGp);
      // Some side lists show the board index of the security instead of the security itself.
      // Without a record the current index is used.
      const int gp = row->boardIndex && s ? GetBoardIndex(s, FALSE) : m_nCurGp;
      CreateUnit(2, gp, row->type, row->style);
    }
    // With a new panel the data request and the layout are left to the caller; ShowSecurity calls
    // ArrangeUnits itself afterwards.
    if (!newPanel) {
      if (CUnitBase* u = GetUnit(2)) u->UnitProc(kUmRequestData, 0, 0);
      ArrangeUnits(0, -1);
    }
  } else if (LowerChoiceOf(code) != oldLower) {
    AllocCommId();
    if (const LowerChoiceRow* row = FindLowerChoice(LowerChoiceOf(code)))
      CreateUnit(4, m_nCurGp, row->type, 0);
    ArrangeUnits(0, -1);
    if (CUnitBase* u = GetUnit(4)) u->UnitProc(kUmRequestData, 0, 0);
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    DrawSeparators(&dc);
  }
}

// Turns a function code into a screen code, or 0 when the function has no screen. This is more
// than a lookup: a known security becomes the current one, the side and lower fields are updated,
// and the screen may already be switched here. An unknown code keeps the current security.
int CComView::ModeForFunction(int function, const char* code, int market) {
  if (code && code[0]) {
    const int index = LookupSecurity(code, market);
    if (index >= 0) m_nCurGp = index;
  }
  const StockInfo* s = Record(m_nCurGp);
  FunctionModeInputs in;
  in.kindField = m_nKindField;
  in.sideField = m_nSideField;
  in.lowerField = m_nLowerField;
  in.lastIntradaySide = m_nLastSideChoice;
  in.pinAssistPad = UserSettings.PinAssistPad;
  in.tick2Priority = UserSettings.Tick2Priority;
  in.level2 = IsL2(s);
  in.hkStock = s && IsHkStock(s);
  in.commonIndicatorCount = g_nCommonIndicatorCount;
  in.lastUsePeriod = UserSettings.LastUsePeriod;
  in.lastPeriod = UserSettings.LastPeriod;
  in.defaultPeriod = UserSettings.DefaultPeriod;
  const FunctionModeResult r = ScreenCodeForFunction(in, function);
  m_nSideField = r.sideField;
  m_nLowerField = r.lowerField;
  // A negative period means the function does not ask for one, and an earlier pending period
  // stays.
  if (r.pendingPeriod >= 0) m_nPendingPeriod = r.pendingPeriod;
  int result = r.code;
  const int kind = ScreenKindOf(m_nScreenCode);
  // When the intraday and K-line settings for the level-2 panel differ, a change of screen may
  // need the other panel, so the mode is applied at once. The two exceptions are the switches
  // between the multi screens, which OnShowFunction carries out with codes of its own.
  if (result && IsL2(s) && UserSettings.ZSTLevel2Face != UserSettings.FXTLevel2Face &&
      !(function == 300 && kind == kScreenMultiIntraday) &&
      !(function == 501 && kind == kScreenMultiKline)) {
    AdjustTickPanel(&result, TRUE, IsHkL2(s));
    ApplyMode(result, -1);
  }
  return result;
}

// Prepares what the function needs besides its screen: index security, chart style, indicator or
// paging list. Returns nonzero when functions 101 to 120 changed the current security, and the
// caller then has to show it.
int CComView::ApplyOpenRequest(int function) {
  int reshow = 0;
  if (function >= 101 && function <= 120) {
    const char* code = nullptr;
    int market = 0;
    const int before = m_nCurGp;
    if (IndexSecurityOfFunction(function, &code, &market)) {
      const int index = LookupSecurity(code, market);
      m_nCurGp = index;
      if (index >= 0 && index < kExtIndexBase) {
        const int style = IntradayStyleOfFunction(function);
        if (style >= 0) m_nZstStyle = style;
      }
    }
    reshow = m_nCurGp != before;
  } else if (function >= 301 && function <= 350) {
    if (function <= 300 + g_nCommonIndicatorCount) {
      m_nPendingIndicator = function;
      m_nPendingPeriod = 4;
    }
  } else if (function == 501 || function == 506 || function == 507) {
    g_bLightningMode = 0;
    // Function 501 keeps the intraday style in use; 506 and 507 choose one, and just for
    // home-market securities.
    if (function != 501 && m_nCurGp >= 0 && m_nCurGp < kExtIndexBase)
      m_nZstStyle = IntradayStyleOfFunction(function);
  } else if (function == 508) {
    g_bLightningMode = 1;
    m_nZstStyle = 0;
  } else if (function == 900) {
    // The request's list becomes the paging list (the grid's context does not reach the frame's
    // request); the page of MulNum cells around the preferred security.
    MultiSecurityRequest r;
    // The swap empties the global request, so a second function 900 without a new one finds no
    // list and pages the store's order around the current security.
    std::swap(r, g_MultiRequest);
    const int count = static_cast<int>(std::min<size_t>(r.list.size(), kMaxPagingEntries));
    const int current = r.current >= 0 ? r.current : (count > 0 ? r.list[0] : m_nCurGp);
    SetSecurityList(count > 0 ? r.list.data() : nullptr, count > 0 ? count : -1, current, nullptr);
    if (current >= 0) m_nCurGp = current;
    // Stands if no page can be filled; otherwise GetPageSecurities sets the cell of the preferred
    // security.
    m_nActiveCell = 0;
    m_nPageGpNum = GetPageSecurities(m_nPageGp, MultiCellCount(UserSettings.MulNum), 1);
  }
  if (reshow && m_nCurGp >= 0) {
    if (const StockInfo* s = Record(m_nCurGp)) {
      // The precision limits the read to nine characters of the record's code.
      std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "%.9s", s->Code);
      g_PendingShow.market = s->nMarket;
    }
  }
  return reshow;
}

// Brings the related tabs and the style class in line with the security. styleFirst switches the
// class before the tabs are filled; otherwise it follows them. classDone keeps the switch from
// running twice.
void CComView::UpdateRelatedKind(int security, BOOL styleFirst) {
  const int kind = GetRelatedTabKind(security);
  const int cls = GetStyleClass(security);
  BOOL classDone = FALSE;
  if (cls != m_nStyleClass && styleFirst) {
    SwitchStyleClass(FALSE, TRUE, cls, security);
    classDone = TRUE;
  }
  if (kind != m_nRelatedKind) {
    // The kind is updated after the call, because FillRelatedTabs saves the tab state under the
    // old m_nRelatedKind.
    FillRelatedTabs(FALSE, kind);
    m_nRelatedKind = kind;
  }
  if (cls != m_nStyleClass && !classDone) SwitchStyleClass(FALSE, FALSE, cls, security);
  m_nStyleClass = cls;
  m_nKeyUnit = 0;
}

// Saves the tab state of the old kind, builds the tabs of the new one and restores what was saved
// for it. A first fill has nothing to save and leaves the building of the screen to its caller.
// Later fills end with a rebuild of the screen.
void CComView::FillRelatedTabs(BOOL firstFill, int kind) {
  if (!m_bRelatedArea && !firstFill) return;
  if (m_bRelatedArea && !firstFill && m_nRelatedKind >= 0 && m_nRelatedKind < kMoreRows) {
    UserSettings.MoreSel[m_nRelatedKind] = m_nCurRelatedTab;
    UserSettings.ZstMoreShow[m_nRelatedKind] = m_bZstMoreShow;
    UserSettings.FxtMoreShow[m_nRelatedKind] = m_bFxtMoreShow;
  }
  BuildRelatedTabs(kind);
  if (m_bRelatedArea && kind >= 0 && kind < kMoreRows) {
    m_nCurRelatedTab = UserSettings.MoreSel[kind];
    m_bZstMoreShow = UserSettings.ZstMoreShow[kind];
    m_bFxtMoreShow = UserSettings.FxtMoreShow[kind];
    // The saved selection may lie beyond the tabs this kind has now, so it falls back to the
    // first.
    if (m_nCurRelatedTab >= g_RelatedTabs.count) m_nCurRelatedTab = 0;
  } else {
    m_nCurRelatedTab = m_bZstMoreShow = m_bFxtMoreShow = 0;
  }
  if (m_pRelatedBar) {
    m_pRelatedBar->DeleteAllItems();
    const COLORREF highlight = GetSchemeColor(kSlotLevel);
    if (g_SupportPopScreen) {
      const int at = m_pRelatedBar->InsertItemEx(-1, ToTradStr(UserSettings.PopScreen_Show ? "关弹幕" : "开弹幕"),
                                                 ToTradStr("关闭或打开弹幕,快捷键为Ctrl+A"), WM_COMMAND, 23298);
      m_pRelatedBar->SetItemColor(at, highlight);
    }
    m_pRelatedBar->InsertItemEx(-1, ToTradStr("扩展区"),
                                ToTradStr("关闭或打开扩展分析区,`键(ESC下面键)可以开关扩展区"), WM_COMMAND,
                                23300);
    // The command number carries the tab's position, 23301 for tab 0 and 23304 for tab 3, so the
    // items must follow the order of g_RelatedTabs.
    for (int i = 0; i < g_RelatedTabs.count; ++i) {
      const RelatedTab& t = g_RelatedTabs.tab[i];
      // The title and description fields may be full without a terminator, hence the bounded
      // copies.
      const std::string title(t.title, strnlen(t.title, sizeof t.title));
      const std::string desc(t.desc, strnlen(t.desc, sizeof t.desc));
      const int at = m_pRelatedBar->InsertItemEx(-1, ToTradStr(title.c_str()), ToTradStr(desc.c_str()),
                                                 WM_COMMAND, 23301u + static_cast<UINT>(i));
      if (t.info == 1) m_pRelatedBar->SetItemColor(at, highlight);
    }
    m_pRelatedBar->RecalcLayout();
  }
  if (!firstFill) {
    int code = m_nScreenCode;
    const StockInfo* s = Record(m_nCurGp);
    AdjustTickPanel(&code, IsL2(s), IsHkL2(s));
    // Stores and rebuilds directly: SetMode returns early when the code has not changed, but the
    // new tabs need the rebuild even then.
    StoreCode(code);
    Rebuild();
  }
}

// Returns the result of the last unit painted, or 0 when there is none.
LRESULT CComView::PaintUnits() {
  LRESULT last = 0;
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool multi = kind == kScreenMultiIntraday || kind == kScreenMultiKline;
  if (m_Slots.nCount == 1 || multi) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i)) last = u->UnitProc(kUmPaint, 1, 0);
    return last;
  }
  // On the other screens slot 1 is painted before the rest, and the loop below skips it.
  if (CUnitBase* u = GetUnit(1)) last = u->UnitProc(kUmPaint, 1, 0);
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (i != 1)
      if (CUnitBase* u = GetUnit(i)) last = u->UnitProc(kUmPaint, 1, 0);
  return last;
}

// Makes a security current in one of three ways. A change of the related tabs' kind rebuilds the
// screen, a given screen code or a multi screen goes through ApplyMode, and otherwise the units
// stay and get the new security. An unknown code leaves the shown security as it is.
void CComView::ShowSecurity(const char* code, int market, int screenCode) {
  if (screenCode < 0) screenCode = 0;  // no screen code: the current screen
  // Zero fields would give a screen code without a side or lower choice. With these defaults,
  // leaving the multi intraday screen gives 1 + 0x10100 = 0x10101.
  if (m_nSideField == 0) m_nSideField = 0x100;
  if (m_nLowerField == 0) m_nLowerField = 1;
  const int index = LookupSecurity(code, market);
  if (index < 0) return;
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool multi = kind == kScreenMultiIntraday || kind == kScreenMultiKline;
  // The single screen that replaces a multi screen of the same kind. For K-lines the side is 0x500
  // unless the pad is pinned: lower field 1 gives 0x20501.
  auto leaveMulti = [&]() {
    return kind == kScreenMultiIntraday
               ? m_nLowerField + 0x10100
               : m_nLowerField + 0x20000 + (UserSettings.PinAssistPad ? m_nSideField : 0x500);
  };
  if (m_bRelatedArea && GetRelatedTabKind(index) != m_nRelatedKind) {
    if (screenCode) StoreCode(screenCode);
    else if (multi) StoreCode(leaveMulti());
    // The code and the current security must be in place before UpdateRelatedKind, since the
    // rebuild in FillRelatedTabs works from both.
    m_nCurGp = index;
    UpdateRelatedKind(index, TRUE);
  } else {
    UpdateRelatedKind(index, FALSE);
    const StockInfo* next = Record(index);
    if (screenCode || multi) {
      int c = screenCode ? screenCode : leaveMulti();
      AdjustTickPanel(&c, IsL2(next), IsHkL2(next));
      ApplyMode(c, index);
    } else {
      // m_nCurGp still names the old security here. The comparison has to come before it is
      // replaced below.
      const StockInfo* cur = Record(m_nCurGp);
      // Securities that differ in level-2 data, Hong Kong rights or the web panel need another
      // quote panel or layout, even on the same screen.
      const bool differs = IsL2(cur) != IsL2(next) || IsHkL2(cur) != IsHkL2(next) ||
                           (g_HasGLWeb && IsAShareGp(m_nCurGp) != IsAShareGp(index));
      if (differs) {
        int c = m_nScreenCode;
        AdjustTickPanel(&c, IsL2(next), IsHkL2(next));
        if (IsHkL2(next)) {
          ApplyMode(c, index);
        } else {
          // newPanel is TRUE because the code may be unchanged, and SetMode would then return
          // without replacing the panel. The layout follows in ArrangeUnits.
          SetMode(c, TRUE, IsL2(next));
          ArrangeUnits(3, index);
        }
      }
      m_nCurGp = index;
      AllocCommId();
      const StockInfo* s = Record(index);
      for (int i = 0; i < m_Slots.nCount; ++i) {
        // The trailing chart keeps its own security.
        if (i == m_nTrailingSlot) continue;
        // A unit of style 52 gets the board index of the new security.
        const int gp = m_nUnitStyle[i] == 52 && s ? GetBoardIndex(s, FALSE) : index;
        m_bPageFilling = 0;
        SetUnitSecurity(i, gp);
      }
      // Painting starts after all the units have their security, so no unit is painted while
      // another still holds the old one.
      PaintUnits();
      UpdateTitleAndHistory();
    }
  }
}

// Both K-line kinds are left as they are. From any other screen it opens a single K-line with the
// stored lower choice, so that slot 0 can take the message its caller sends next.
void CComView::EnsureKlineScreen() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind == kScreenKline || kind == kScreenKline14) return;
  SetMode(m_nLowerField + 0x20000 + (UserSettings.PinAssistPad ? m_nSideField : 0x500), FALSE,
          FALSE);
}

// Handles the functions that act on a chart first and passes the rest to ModeForFunction. The
// tests from 185000 down to 30000 have no upper bound of their own and depend on their order, so a
// new range has to go before the first test that would swallow it.
void CComView::OnShowFunction(int f) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (f == 8) {
    EnsureKlineScreen();
    // 119 is VK_F8, the key CyclePeriods also sends to the charts.
    if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmKeyDown, 119, 0);
    return;
  }
  if ((f == 16 || f == 17 || f == 30) && IsChartScreen(kind)) {
    // 16: the chart's information mines; 17: the investment diary; 30: the quote panel's linked
    // security.
    if (!GetUnit(0) || !GetUnit(1)) return;
    if (f == 16) GetUnit(0)->UnitProc(kUmInfoMineView, 0, 0);
    else if (f == 30) GetUnit(1)->UnitProc(kUmLinkedSecurity, 0, 0);
    else if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, kCmdInvestDiary, 0);
    return;
  }
  if (f >= 801 && f <= 825) {
    // The period of entry f - 801 of the period table.
    if (f - 801 >= g_nPeriodCount) return;
    const int code = g_PeriodTable[f - 801].type;
    // With a K-line chart active the period command does the work. Otherwise the period is passed
    // on first, and then the multi charts are told or the K-line screen is opened.
    if ((kind == kScreenKline || kind == kScreenKline14) && ActiveIntradaySlot() < 0) {
      OnPeriodCommand(static_cast<UINT>(kCmdPeriodFirst + code));
      return;
    }
    ShowChartPeriod(code);
    if (kind == kScreenMultiKline) {
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmPeriodOfChart, static_cast<WPARAM>(code), 0);
    } else {
      EnsureKlineScreen();
    }
    return;
  }
  if (f >= 185000) {
    EnsureKlineScreen();
    if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmChartRelay2230, 1, static_cast<LPARAM>(f - 185000));
    return;
  }
  // Reached by 52000 to 184999: function 52003 sends 3.
  if (f >= 52000) {
    EnsureKlineScreen();
    if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmSpecialIndexB, static_cast<WPARAM>(f - 52000), 0);
    return;
  }
  // Has to stand before the test for 30000, which would otherwise take these numbers as special
  // indices 9800 to 9999.
  if (f >= 39800 && f <= 39999) {
    EnsureKlineScreen();
    if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmPaint, 1, 0);
    return;
  }
  if (f >= 30000) {
    EnsureKlineScreen();
    if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmSpecialIndexA, static_cast<WPARAM>(f - 30000), 0);
    return;
  }
  const int code = ModeForFunction(f, nullptr, 0);
  if (!code) return;
  // On a multi screen functions 300 and 501 switch between the two multi screens and do not open a
  // single chart. Six-period mode is cleared first, so the K-line screen comes up with several
  // securities.
  if (kind == kScreenMultiIntraday && f == 300) {
    m_bSixPeriod = 0;
    SetMode(0x80000, FALSE, FALSE);
  } else if (kind == kScreenMultiKline && !m_bSixPeriod && f == 501) {
    SetMode(0x70000, FALSE, FALSE);
  } else if (ApplyOpenRequest(f)) {
    if (const StockInfo* s = Record(m_nCurGp)) {
      std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "%.9s", s->Code);
      g_PendingShow.market = s->nMarket;
    }
    // ShowSecurity gives the changed index security to the units as well; SetMode alone would
    // change just the screen.
    ShowSecurity(g_PendingShow.code, g_PendingShow.market, code);
  } else {
    SetMode(code, FALSE, FALSE);
  }
}

void CComView::OnCurrentSecurityChanged() {
  if (ScreenKindOf(m_nScreenCode) == kScreenTicks) {
    // The full tick list gives way to the intraday chart. The message is posted, and its handler
    // reads the security from g_PendingShow, which must hold until then.
    PostMessage(kMsgShowFuncGp, g_bLightningMode ? 508 : 501, 0);
    return;
  }
  ShowSecurity(g_PendingShow.code, g_PendingShow.market, 0);
}

// The order matters: ModeForFunction makes the pending security current, and ApplyOpenRequest may
// then replace g_PendingShow with the function's index security. ShowSecurity reads it last, so
// functions 101 to 120 show their index.
void CComView::OnShowFunctionWithSecurity(int f) {
  const int code = ModeForFunction(f, g_PendingShow.code, g_PendingShow.market);
  if (!code) return;
  ApplyOpenRequest(f);
  ShowSecurity(g_PendingShow.code, g_PendingShow.market, code);
}

// Cases that end in break also reach CUnitView::WindowProc; those that return 0 stop here.
LRESULT CComView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgShowFunc: OnShowFunction(static_cast<int>(wParam)); break;
    case kMsgCurGpChanged: OnCurrentSecurityChanged(); break;
    case kMsgShowFuncGp: OnShowFunctionWithSecurity(static_cast<int>(wParam)); break;
    case kMsgDsLoggedIn:
      AllocCommId();
      PaintUnits();
      break;
    case kUmChartState:
      // The chart state for an outside module: the K-line screen's chart fills it.
      if (ScreenKindOf(m_nScreenCode) == kScreenKline)
        if (CUnitBase* chart = GetUnit(0)) chart->UnitProc(kUmChartState, wParam, 0);
      return 0;
    case 2851:
      // New scrolling comments: the chart of the screen copies those of its security.
      if (CUnitBase* chart = GetUnit(0)) chart->UnitProc(2851, 0, 0);
      return 0;
    case kMsgMainForceEvents:
      // New main-force events: the big-order panels rebuild their lists.
      for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
        if (m_nUnitType[i] == 11)
          if (CUnitBase* u = GetUnit(i)) u->UnitProc(kMsgMainForceEvents, wParam, lParam);
      return 0;
    case kMsgFixedGroupSignal: {
      // A unit's signal to the screen: 1 the tick list's replay minute, 2 the replay minute to the
      // quote panel and the tick list, 3 to 6 every unit (5 and 6, the follow-up signals, not
      // while the follow-up area is locked).
      const int kind = static_cast<int>(wParam);
      if (kind == 1) {
        if (CUnitBase* u = GetUnit(2)) u->UnitProc(5104, static_cast<WPARAM>(lParam), 0);
      } else if (kind == 2) {
        for (int slot : {1, 2})
          if (CUnitBase* u = GetUnit(slot)) u->UnitProc(5105, static_cast<WPARAM>(lParam), 0);
      } else if (kind >= 3 && kind <= 6 && !(kind >= 5 && g_bLockFollowArea)) {
        static const UINT kSignal[] = {5114, 5115, 5116, 5324};
        for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
          if (CUnitBase* u = GetUnit(i)) u->UnitProc(kSignal[kind - 3], 0, 0);
      }
      return 0;
    }
    case kUmReplayStep:
      // The replay panel's steps reach the chart of the single-security intraday screen only.
      if (ScreenKindOf(m_nScreenCode) == kScreenIntraday && m_nUnitType[0] == 0)
        if (CUnitBase* chart = GetUnit(0)) chart->UnitProc(kUmReplayStep, wParam, 0);
      return 0;
    default: break;
  }
  return CUnitView::WindowProc(message, wParam, lParam);
}
