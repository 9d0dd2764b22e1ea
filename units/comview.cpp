// CComView: construction from the current security, the unit factory by the factory table, the
// units of each screen by the screen plan, their placement, painting and the view's end.
#include "units/comview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "comm/configreaders.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/usagestat.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "toolkit/switchex.h"
#include "units/frameservices.h"
#include "trade/temodulemgr.h"
#include "units/hostunit.h"
#include "units/multiseclist.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"
#include "units/webunithooks.h"

IMPLEMENT_DYNCREATE(CComView, CUnitView)

BEGIN_MESSAGE_MAP(CComView, CUnitView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_KEYUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(23277, 23286, OnSideTab)
  ON_COMMAND_RANGE(23291, 23295, OnLowerTab)
  ON_COMMAND_RANGE(23301, 23315, OnRelatedTabClick)
  ON_COMMAND_RANGE(23331, 23345, OnSelectRelatedTab)
  ON_COMMAND_RANGE(23321, 23325, OnScreenTab)
  ON_COMMAND(23300, OnToggleExtArea)
  ON_COMMAND(23298, OnToggleBullets)
  ON_COMMAND(23299, OnBulletSettings)
  ON_COMMAND(33275, OnZoomIn)
  ON_COMMAND(33276, OnZoomOut)
  ON_COMMAND(33235, OnMultiStock)
  ON_UPDATE_COMMAND_UI(33235, OnUpdateMultiStock)
  ON_COMMAND(33236, OnMultiPeriod)
  ON_UPDATE_COMMAND_UI(33236, OnUpdateMultiPeriod)
  ON_COMMAND(33294, OnReplay)
  ON_COMMAND(kCmdPanChart, OnPanChart)
  ON_UPDATE_COMMAND_UI(kCmdPanChart, OnUpdatePanChart)
  ON_COMMAND(34021, OnHistoryBack)
  ON_COMMAND(34022, OnHistoryForward)
  ON_UPDATE_COMMAND_UI(34021, OnUpdateHistoryBack)
  ON_UPDATE_COMMAND_UI(34022, OnUpdateHistoryForward)
  ON_COMMAND(33300, OnCyclePeriodsCmd)
  ON_COMMAND(9068, OnShowIntraday)
  ON_COMMAND(9069, OnCallAuction)
  ON_COMMAND(9070, OnToggleMyStock)
  ON_COMMAND_RANGE(35955, 35966, OnMultiLayout)
  ON_UPDATE_COMMAND_UI_RANGE(35955, 35966, OnUpdateMultiLayout)
  ON_COMMAND(4020, OnToggleSideWeb)
  ON_COMMAND(4021, OnToggleRightPanel)
  ON_COMMAND_RANGE(4023, 4024, OnToggleLevel2Face)
  ON_COMMAND(4026, OnToggleTick2Priority)
  ON_COMMAND(917, OnToggleAutoAuction)
  ON_COMMAND_RANGE(6001, 6002, OnPageCommand)
  ON_COMMAND(34050, OnTwoSecurities)
  ON_COMMAND(33233, OnExport)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_COMMAND_RANGE(kCmdCustomPageFirst, kCmdCustomPageLast, OnCustomPage)
  ON_COMMAND(kCmdSwitchTrendMode, OnSwitchTrendMode)
END_MESSAGE_MAP()

int g_bDayReportRequest = 0;
int g_nComViewF10Mode = 0;
int g_nQuoteCollectCount = 0;

namespace {

constexpr int kFallbackSecurity = 14;

const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

BOOL IsHkLevel2(const StockInfo* s) { return s && IsHkStock(s) && g_PredInputs.bHKRight; }

}  // namespace

void CComView::OnSwitchTrendMode() {
  if (ScreenKindOf(m_nScreenCode) != kScreenIntraday || m_nUnitType[0] != 0 || !GetUnit(0)) return;
  GetUnit(0)->UnitProc(kUmCycleLowerArea, 0, 0);
  m_nZstStyle = GetUnit(0)->GetStyle();
}

CComView::CComView() : CUnitView(FALSE) {
  m_nViewKind = kViewKindComView;
  m_nFirstPeriod = UserSettings.MultiPeriod_First;
  m_bPanelShown = m_bPanelShownCopy = UserSettings.RightShow;
  // The vertical screen bar with extra content: custom web pages that CusWebPageShowInVBar puts
  // into it (the script component is not built).
  m_bVerticalBar = UserSettings.ShowSwitchV && UserSettings.CusWebPageShowInVBar && g_nWebLinks > 0 ? 1 : 0;
  m_nCurGp = ResolveStartSecurity();
  m_nPageGp[0] = m_nCurGp;
  int code = 0;
  if (g_PendingShow.function >= 0) {
    // The pending function decides the first screen; the request is used up either way.
    const int f = g_PendingShow.function;
    g_PendingShow.function = -1;
    StoreCode(MakeScreenCode(kScreenIntraday, UserSettings.PinAssistPad ? 1 : 5, 1));
    code = ModeForFunction(f, nullptr, 0);
    if (code) ApplyOpenRequest(f);
  }
  const StockInfo* s = Record(m_nCurGp);
  if (code == 0) {
    const bool special = s && IsSpecialMarketKind(s->nMarket, TRUE, TRUE);
    code = MakeScreenCode(special ? kScreenIntraday : kScreenKline,
                          UserSettings.PinAssistPad ? 1 : 5, 1);
  }
  AdjustTickPanel(&code, s && IsLevel2Gp(s), IsHkLevel2(s));
  m_nScreenCodeAtStart = code;
  StoreCode(code);
  m_nRelatedKind = GetRelatedTabKind(m_nCurGp);
  m_nStyleClass = GetStyleClass(m_nCurGp);
  if (m_nRelatedKind >= 0 && m_nRelatedKind < kMoreRows) {
    m_nCurRelatedTab = UserSettings.MoreSel[m_nRelatedKind];
    m_bZstMoreShow = UserSettings.ZstMoreShow[m_nRelatedKind];
    m_bFxtMoreShow = UserSettings.FxtMoreShow[m_nRelatedKind];
  }
  BuildRelatedTabs(m_nRelatedKind);
  SwitchStyleClass(TRUE, TRUE, m_nStyleClass, -1);
  m_nSideItems = 8;
  // The login answer's short-lower-bar option reduces the lower bar to 2.
  m_nLowerItems = (g_UserRight.nLoginOptions & kLoginOptionShortLowerBar) ? 2 : IsQsEdition20() ? 5 : 4;
}

CComView::~CComView() {
  g_ViewManager.RemoveView(this);
  DeleteAllUnits();
  for (CSwitchEx* bar : {m_pPeriodBar, m_pToolStrip, m_pSideBar, m_pLowerBar, m_pRelatedBar,
                         m_pInfoBar, m_pVBar})
    delete bar;
  const int kind = ScreenKindOf(m_nScreenCode);
  if (IsChartScreen(kind)) UserSettings.RightShow = m_bPanelShownCopy;
  if ((kind == kScreenIntraday || kind == kScreenKline) && m_nRelatedKind >= 0 &&
      m_nRelatedKind < kMoreRows) {
    UserSettings.MoreSel[m_nRelatedKind] = m_nCurRelatedTab;
    UserSettings.ZstMoreShow[m_nRelatedKind] = m_bZstMoreShow;
    UserSettings.FxtMoreShow[m_nRelatedKind] = m_bFxtMoreShow;
    if (m_nStyleClass >= 0 && m_nStyleClass < kMoreRows)
      UserSettings.ZstStyleSel[m_nStyleClass] = m_nZstStyle;
  }
  UserSettings.MultiPeriod_First = m_nFirstPeriod;
}

int CComView::ResolveStartSecurity() const {
  const int index = LookupSecurity(g_PendingShow.code, g_PendingShow.market);
  return index >= 0 ? index : kFallbackSecurity;
}

void CComView::StoreCode(int code) {
  m_nScreenCode = code;
  m_nKindField = ScreenKindOf(code) << 16;
  m_nSideField = SideChoiceOf(code) << 8;
  m_nLowerField = LowerChoiceOf(code);
  m_nSideTab = static_cast<short>(SideChoiceToTab(SideChoiceOf(code)));
  m_nLowerTab = static_cast<short>(LowerChoiceToTab(LowerChoiceOf(code)));
}

int CComView::AdjustTickPanel(int* code, BOOL level2, BOOL hkLevel2) {
  return ::AdjustTickPanel(code, level2, hkLevel2, UserSettings.Tick2Priority);
}

BOOL CComView::SetUnitSecurity(int slot, int security) {
  if (CUnitBase* u = GetUnit(slot)) u->UnitProc(kUmSetSecurity, static_cast<WPARAM>(security), 0);
  if (!m_bPageFilling) m_bInMulti = 0;
  return TRUE;
}

namespace {
ChartUnitMaker g_pfnChartUnitMaker = nullptr;
FormulaNumberLookup g_pfnFormulaNumber = nullptr;
SpecialChartLookup g_pfnSpecialChart = nullptr;
}  // namespace

void SetChartUnitMaker(ChartUnitMaker maker) { g_pfnChartUnitMaker = maker; }
ChartUnitMaker GetChartUnitMaker() { return g_pfnChartUnitMaker; }
void SetFormulaNumberLookup(FormulaNumberLookup lookup) { g_pfnFormulaNumber = lookup; }
int LookupFormulaNumber(const char* name) {
  if (!g_pfnFormulaNumber || !name || !name[0]) return -1;
  const int n = g_pfnFormulaNumber(name);
  return n >= 0 ? n : -1;
}

void SetSpecialChartLookup(SpecialChartLookup lookup) { g_pfnSpecialChart = lookup; }
BOOL CommonIndicatorMessage(const char* name, UINT* message, WPARAM* number) {
  if (const int n = LookupFormulaNumber(name); n >= 0) {
    *message = kUmSpecialIndexA;
    *number = static_cast<WPARAM>(n);
    return TRUE;
  }
  const int special = g_pfnSpecialChart && name && name[0] ? g_pfnSpecialChart(name) : -1;
  if (special < 0) return FALSE;
  *message = kUmSpecialIndexB;
  *number = static_cast<WPARAM>(special);
  return TRUE;
}

CUnitBase* CComView::MakeUnit(int slot, int type, int style, UnitCreateInfo& info) {
  const FactoryRow& row = GetFactoryRow(type);
  switch (row.make) {
    case kMakeZst:
    case kMakeFxt:
    case kMakeFxt14:
    case kMakeFxtSide:
    case kMakeHq10:
    case kMakeTickStat:
    case kMakeQueue:
    case kMakeTickZst:
    case kMakeHq:
    case kMakeLowHq:
    case kMakeCdp:
    case kMakeCb:
    case kMakeTick2:
    case kMakeOrder:
    case kMakeFjb:
    case kMakeBigVol:
    case kMakeSeat:
    case kMakeWtfb:
    case kMakeZlgjt:
      return g_pfnChartUnitMaker ? g_pfnChartUnitMaker(row.make, info, m_fBarWidth) : nullptr;
    case kMakeEmpty:
      return new CEmptyUnit(&info);
    case kMakeHostF10:
      return new CHostUnit(&info, "");
    case kMakeWeb:
      return MakeWebUnit(info, WebUnitSetup{});
    case kMakeBroadInfo:
    case kMakeGlWeb: {
      WebUnitSetup setup;
      PageUnitSetup(type, g_ProgramDir, &setup);
      return MakeWebUnit(info, setup);
    }
    case kMakeScriptHost:
      if (!g_HasScriptComponent) return nullptr;
      m_nUnitType[slot] = 49;
      info.nUnitType = 49;
      return new CHostUnit(&info, "");
    case kMakePluginZjStat:
      return MakePluginUnit(slot, "ZJStat", info);
    case kMakeRelatedTab:
      return MakeRelatedTabUnit(slot, info);
    case kMakeRelatedList: {
      const RelatedUnitMaker make = GetRelatedUnitMaker();
      return make ? make(info, this, 0) : nullptr;
    }
    case kMakeTick:
      if (g_bDayReportRequest) {
        g_bDayReportRequest = 0;
        m_nUnitType[slot] = 12;
        return g_pfnChartUnitMaker ? g_pfnChartUnitMaker(kMakeDayReport, info, nullptr) : nullptr;
      }
      return g_pfnChartUnitMaker ? g_pfnChartUnitMaker(row.make, info, nullptr) : nullptr;
    default:
      // The unit waits for its subsystem (row.waitsFor names it); the slot stays empty.
      (void)style;
      return nullptr;
  }
}

CUnitBase* CComView::MakePluginUnit(int slot, const char* module, UnitCreateInfo& info) {
  // The module by name; the slot takes the unit type of its registry entry.
  const TEModuleEntry* e = g_TEModuleMgr.FindModule(module);
  if (!e) return nullptr;
  m_nUnitType[slot] = static_cast<short>(e->nUnitType);
  info.nUnitType = e->nUnitType;
  info.byPlugin = 1;
  info.byPluginOption = e->info.cUnitOption;
  return new CHostUnit(&info, module);
}

CUnitBase* CComView::MakeRelatedTabUnit(int slot, UnitCreateInfo& info) {
  m_byMarkA[slot] = 1;
  int kind = 0;
  if (m_nCurRelatedTab >= 0 && m_nCurRelatedTab < g_RelatedTabs.count)
    kind = g_RelatedTabs.tab[m_nCurRelatedTab].code;
  if (kind == 7 || kind == 8) {
    m_nUnitType[slot] = 49;
    info.nUnitType = 49;
    auto* host = new CHostUnit(&info, "");
    host->OpenContent(kind == 7 ? "gpdrv" : "gpconsensus", "", 0);
    return host;
  }
  if (kind == 3 || kind == 4 || kind == 5) {
    WebUnitSetup setup;
    setup.zsCheck = 1;
    setup.optionButton = 0;
    if (kind == 3) {
      setup.url = g_RelatedTabSwitches.customTabUrl;
      m_nUnitType[slot] = 17;
      info.nUnitType = 17;
      return MakeWebUnit(info, setup);
    }
    char file[MAX_PATH * 2];
    std::snprintf(file, sizeof file, kind == 4 ? "%swebs\\gppjpage_%d.htm" : "%swebs\\hypjpage_%d.htm",
                  g_ProgramDir, slot + 1);
    setup.url = file;
    setup.followsSecurity = 1;
    setup.pageFlag = kind == 4 ? 0 : 1;
    m_nUnitType[slot] = static_cast<short>(kind == 4 ? 50 : 51);
    info.nUnitType = kind == 4 ? 50 : 51;
    return MakeWebUnit(info, setup);
  }
  if (kind >= 10 && kind <= 18) {
    // The page units of kind - 10, on their cached page file.
    static const char* const kPart[] = {"rp", "pj", "hy", "gg", "xw", "gw", "zh", "url", "qelhy"};
    char file[MAX_PATH * 2];
    std::snprintf(file, sizeof file, "%swebs\\web_cache\\##YYYYMMDD##_%sxxxxxx_##whichunit##.htm",
                  g_ProgramDir, kPart[kind - 10]);
    WebUnitSetup setup;
    setup.url = file;
    setup.followsSecurity = 1;
    setup.zsCheck = 1;
    setup.optionButton = 0;
    setup.pageKind = kind - 10;
    m_nUnitType[slot] = 52;
    info.nUnitType = 52;
    return MakeWebUnit(info, setup);
  }
  static const char* const kTabPlugins[] = {"QelTA_ZJLX", "QelTA_Tuvrel", "Arbitrage"};
  if (kind >= 22 && kind <= 24) return MakePluginUnit(slot, kTabPlugins[kind - 22], info);
  if (kind == 1) {
    m_nUnitType[slot] = 29;
    info.nUnitType = 29;
    return g_pfnChartUnitMaker ? g_pfnChartUnitMaker(kMakeOrder, info, nullptr) : nullptr;
  }
  // Kinds 38-39 (WEB_UNIT) wait for the cloud-calculation host's address in the configuration.
  if (kind == 38 || kind == 39) return nullptr;
  const RelatedUnitMaker make = GetRelatedUnitMaker();
  if (!make) return nullptr;
  m_nUnitType[slot] = 22;
  info.nUnitType = 22;
  return make(info, this, kind >= 35 && kind <= 37 ? kind - 30 : 0);
}

void CComView::CreateUnit(int slot, int security, int type, int style) {
  if (slot < 0 || slot >= kMaxUnits) return;
  delete m_Slots.pUnit[slot];
  m_Slots.pUnit[slot] = nullptr;
  m_byMarkA[slot] = m_byMarkB[slot] = 0;
  m_nUnitType[slot] = static_cast<short>(type);
  m_nUnitStyle[slot] = static_cast<short>(style);
  m_bRemoved[slot] = 0;
  if (slot == 1 && (type == 2 || type == 16 || type == 9 || type == 17))
    m_bRemoved[1] = m_bPanelShown ? 0 : 1;
  UnitCreateInfo info;
  info.pView = this;
  info.nOwnerContext = m_nScreenCode;
  info.pSlots = &m_Slots;
  info.nSlot = slot;
  info.nUnitType = type;
  info.nStyle = style;
  info.nLayoutFamily = 0;
  info.nParam4 = m_bSixPeriod ? 1 : 0;
  CUnitBase* unit = type > 58 ? nullptr : MakeUnit(slot, type, style, info);
  m_Slots.pUnit[slot] = unit;
  SetUnitSecurity(slot, security);
  if (unit && (type == 1 || type == 14)) {
    if (m_nPendingPeriod != -1) unit->UnitProc(kUmSetPeriod, static_cast<WPARAM>(m_nPendingPeriod), 0);
    // A pending common indicator (function 301 on: entry function - 301 of the list) goes to the
    // unit of slot 0 by its engine number; a name the engine does not hold is dropped.
    const int entry = m_nPendingIndicator - 301;
    if (m_nPendingIndicator != -1 && entry >= 0 && entry < UserSettings.nOftenUseZb &&
        entry < kMaxOftenUseZb && g_pfnFormulaNumber && m_Slots.pUnit[0]) {
      const int number = g_pfnFormulaNumber(UserSettings.OftenUseZb[entry]);
      if (number >= 0) m_Slots.pUnit[0]->UnitProc(kUmLoadSpecialIndex, static_cast<WPARAM>(number), 0);
    }
    m_nPendingIndicator = -1;
  }
}

int CComView::SecurityForRole(const PlannedUnit& p) const {
  switch (p.role) {
    case kGpBoardIndex: {
      const StockInfo* s = Record(m_nCurGp);
      return s ? GetBoardIndex(s, FALSE) : -1;
    }
    case kGpTrailing: return m_nTrailingGp;
    case kGpPageCell: return p.cell < m_nPageGpNum ? m_nPageGp[p.cell] : -1;
    default: return m_nCurGp;
  }
}

void CComView::BuildUnits(int relayoutMode) {
  DeleteAllUnits();
  const int kind = ScreenKindOf(m_nScreenCode);
  const StockInfo* s = Record(m_nCurGp);
  const int faceSetting = kind == kScreenIntraday ? UserSettings.ZSTLevel2Face
                                                  : UserSettings.FXTLevel2Face;
  m_bL2Face = (s && IsLevel2Gp(s) && faceSetting) ? 1 : 0;
  m_nF10Mode = g_nComViewF10Mode;
  ScreenInputs in;
  in.kind = kind;
  in.side = SideChoiceOf(m_nScreenCode);
  in.lower = LowerChoiceOf(m_nScreenCode);
  in.lightning = g_bLightningMode ? TRUE : FALSE;
  in.zstStyle = m_nZstStyle;
  in.level2Face = m_bL2Face;
  in.hkLevel2 = IsHkLevel2(s);
  in.f10Mode = m_nF10Mode;
  in.hasGLWeb = g_HasGLWeb;
  in.sixPeriod = m_bSixPeriod;
  in.firstPeriod = m_nFirstPeriod;
  in.activeSixCell = m_nActiveSixCell;
  in.cellCount = MultiCellCount(UserSettings.MulNum);
  in.activeCell = m_nActiveCell;
  int trailing = -1;
  const std::vector<PlannedUnit> plan = PlanScreenUnits(in, &trailing);
  if (kind == kScreenMultiIntraday || (kind == kScreenMultiKline && !m_bSixPeriod))
    m_bInMulti = m_bPageFilling = 1;
  for (const PlannedUnit& p : plan) {
    CreateUnit(p.slot, SecurityForRole(p), p.type, p.style);
    CUnitBase* u = GetUnit(p.slot);
    if (!u) continue;
    if (p.period >= 0) u->UnitProc(kUmSetPeriod, static_cast<WPARAM>(p.period), 0);
    if (p.activeCell >= 0) u->UnitProc(kUmActiveCell, p.cell == p.activeCell ? 1 : 0, 0);
  }
  m_bPageFilling = 0;
  m_nTrailingSlot = static_cast<short>(trailing);
  m_Slots.nCount = static_cast<short>(plan.size());
  if (GetUnit(1) && IsChartScreen(kind)) m_bPanelShownCopy = m_bRemoved[1] ? 0 : 1;
  ArrangeUnits(relayoutMode ? 2 : 1, -1);
  UpdateTitleAndHistory();
}

void CComView::ApplyMode(int code, int security) {
  m_nPrevScreenCode = m_nScreenCode;
  StoreCode(code);
  if (security != -1) m_nCurGp = security;
  Rebuild();
}

void CComView::Rebuild() {
  if (!GetSafeHwnd()) return;
  AllocCommId();
  BuildUnits(0);
  NotifyScreenKind();
  Invalidate(FALSE);   // the places no unit covers in the new screen
}

int CComView::GetCurrentSecurity() {
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool multi = kind == kScreenMultiIntraday || (kind == kScreenMultiKline && !m_bSixPeriod);
  if (multi && m_nActiveCell >= 0 && m_nActiveCell < 50) return m_nPageGp[m_nActiveCell];
  return m_nCurGp;
}

BOOL CComView::IsSlotUsable(int, int) { return TRUE; }

void CComView::SwitchStyleClass(BOOL keepCurrent, BOOL noQuery, int styleClass, int security) {
  if (!keepCurrent && m_nStyleClass >= 0 && m_nStyleClass < kMoreRows)
    UserSettings.ZstStyleSel[m_nStyleClass] = m_nZstStyle;
  int style = styleClass >= 0 && styleClass < kMoreRows ? UserSettings.ZstStyleSel[styleClass] : 0;
  if (!keepCurrent && !noQuery && GetUnit(0) && m_nUnitType[0] == 0)
    style = static_cast<int>(GetUnit(0)->UnitProc(kUmSetZstStyle, static_cast<WPARAM>(style), 0));
  if (security >= 0 && style >= IntradayStyleCount(security)) style = 0;
  m_nZstStyle = style;
  m_nStyleClass = styleClass;
}

ArrangeInputs CComView::ArrangeInputsFor(int security) const {
  ArrangeInputs in;
  const int kind = ScreenKindOf(m_nScreenCode);
  const StockInfo* s = Record(security);
  in.width = m_rcClient.Width();
  in.height = m_rcClient.Height();
  in.kind = kind;
  in.side = SideChoiceOf(m_nScreenCode);
  in.panelShown = m_bPanelShown;
  in.level2Face = m_bL2Face;
  in.sideWeb = g_HasGLWeb && UserSettings.RightShowGLWeb && IsAShareGp(security);
  in.verticalBar = m_bVerticalBar;
  in.relatedArea = m_bRelatedArea;
  in.extShown = (kind == kScreenIntraday && m_bZstMoreShow) || (kind == kScreenKline && m_bFxtMoreShow);
  in.bullets = m_pBulletPanel && UserSettings.PopScreen_Show && (kind == kScreenIntraday || kind == kScreenKline);
  in.topStrip = UserSettings.ShowComBar && m_nF10Mode == 0 &&
                (kind == kScreenIntraday || kind == kScreenKline || kind == kScreenMultiIntraday ||
                 (kind == kScreenMultiKline && !m_bSixPeriod));
  in.noLowerBar = s && IsLevel2Gp(s) && (IsHkLevel2(s) || s->nMarket == 9);
  in.lowerTab = m_nLowerTab;
  in.fixedWidth = UserSettings.FixedWidth;
  in.fixedWidth2 = UserSettings.FixedWidth2;
  in.fixedMoreHeight = UserSettings.FixedMoreHeight;
  in.moreBigVol = UserSettings.MoreBigVol;
  in.f10Mode = m_nF10Mode;
  in.hasGLWeb = g_HasGLWeb;
  in.trailing = m_nTrailingGp >= 0;
  in.trailingSlot = m_nTrailingSlot;
  in.cellCount = MultiCellCount(UserSettings.MulNum);
  in.sixPeriod = m_bSixPeriod;
  return in;
}

void CComView::PlaceUnit(int slot, const CRect& r, int paintMode) {
  if (slot < 0 || slot >= kMaxUnits) return;
  m_rcUnit[slot] = r;
  CUnitBase* u = GetUnit(slot);
  if (!u) return;
  u->UnitProc(kUmSetRect, PackUnitPos(r.left, r.top), PackUnitSize(r.Width(), r.Height()));
  if (paintMode == 0 || paintMode == 1)
    u->UnitProc(kUmPaint, static_cast<WPARAM>(paintMode), 0);
  else if (paintMode == 2)
    u->UnitProc(kUmRequestData, 0, 0);
}

void CComView::ArrangeUnits(int paintMode, int security) {
  if (security == -1) security = m_nCurGp;
  const ArrangeResult r = ArrangeScreen(ArrangeInputsFor(security), paintMode);
  m_nChartBottom = r.chartBottom;
  for (int i = 0; i < m_Slots.nCount; ++i) PlaceUnit(i, r.rect[i], r.paintMode[i]);
  const ArrangeInputs in = ArrangeInputsFor(security);
  if (in.bullets) PlaceBulletPanel(r.rect[0].left, r.rect[0].right, r.chartBottom);
  else PlaceBulletPanel(0, 0, -1);
  m_bSideWebShown = in.sideWeb;
  PlaceBars(security);
}

void CComView::NotifyScreenKind() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  if (!main || !main->GetSafeHwnd()) return;
  const int kind = ScreenKindOf(m_nScreenCode);
  int set = 4;
  if (kind == kScreenIntraday) set = 1;
  else if (kind == kScreenKline || kind == kScreenKline14) set = 2;
  else if ((kind == kScreenMultiIntraday || kind == kScreenMultiKline) && !m_bSixPeriod) set = 3;
  main->SendMessage(kMsgScreenKind, static_cast<WPARAM>(set), 0);
}

void CComView::CollectQuoteSecurities(std::vector<const StockInfo*>* home,
                                      std::vector<const StockInfo*>* ext, BOOL secondPass,
                                      BOOL) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return;
  // Each security added while this is the current view counts one event of the usage statistics.
  const bool current = g_ViewManager.m_pActiveView == this;
  auto add = [&](int index) {
    const StockInfo* s = index >= 0 ? store->GetStockByIndex(index) : nullptr;
    if (!s) return;
    bool added = false;
    if (index < kExtIndexBase) {
      if (!secondPass && !IsLocalInstrument(s)) {
        home->push_back(s);
        added = true;
      }
    } else if (secondPass) {
      ext->push_back(s);
      added = true;
    }
    if (added && current) g_UsageStat.AddEvent(s->nMarket, s->Code);
  };
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool multi = kind == kScreenMultiIntraday || (kind == kScreenMultiKline && !m_bSixPeriod);
  if (multi) {
    for (int i = 0; i < m_nPageGpNum && i < 50; ++i) add(m_nPageGp[i]);
  } else {
    add(m_nCurGp);
    const int side = SideChoiceOf(m_nScreenCode);
    const StockInfo* cur = Record(m_nCurGp);
    if (side == 6 && cur) add(GetBoardIndex(cur, FALSE));
    if (side == 7 && secondPass && cur && m_nCurGp < kExtIndexBase && IsIndexStock(cur)) {
      if (const StockInfo* hsi = store->FindExtStock(27, "HSI")) ext->push_back(hsi);
      if (const StockInfo* ggt = store->FindExtStock(71, "SHGGT")) ext->push_back(ggt);
    }
    // An arbitrage security with the last related tab shown: the securities of its list.
    const bool extShown = (kind == kScreenIntraday && m_bZstMoreShow) || (kind == kScreenKline && m_bFxtMoreShow);
    if (cur && extShown && m_nCurRelatedTab == g_RelatedTabs.count - 1 && IsArbitrageKind(m_nCurGp)) {
      MultiSecurityList list;
      const int n = GetMultiSecurityList(&list, 5);
      for (int i = 0; i < n; ++i) {
        const char* code = list.code[i];
        if (std::strcmp(code, "N/A") != 0) add(store->GetIndexByMarketCode(code, list.market[i]));
      }
    }
  }
  if (m_nTrailingGp >= 0 && m_nTrailingSlot >= 0 && home->size() < 50) add(m_nTrailingGp);
  // The overlays of the intraday charts of slot 0 and the trailing slot (a K-line chart's is its
  // security): the extended ones on every second pass, the home ones on every sixth first pass.
  if (secondPass || g_nQuoteCollectCount % 6 == 0) {
    for (const int slot : {0, static_cast<int>(m_nTrailingSlot)}) {
      if (!IsIntradayKind(slot)) continue;
      int overlays[kMaxOverlaySecurities];
      const int n = m_Slots.pUnit[slot]->GetOverlaySecurities(overlays, kMaxOverlaySecurities);
      for (int i = 0; i < n && home->size() < 50; ++i) add(overlays[i]);
    }
  }
  // Every sixth first pass: the underlying of a warrant shown.
  if (!secondPass && g_nQuoteCollectCount % 6 == 0 && m_nCurGp >= 0 && m_nCurGp < kExtIndexBase)
    if (const StockInfo* under = GetWarrantUnderlying(Record(m_nCurGp))) add(store->GetIndexOf(under));
  if (!secondPass) ++g_nQuoteCollectCount;
}

void CComView::OnInitialUpdate() {
  CUnitView::OnInitialUpdate();
  g_ViewManager.AddView("组合图", this);
  BuildUnits(1);
}

void CComView::OnSize(UINT, int cx, int cy) {
  m_rcClient.SetRect(0, 0, cx, cy);
  if (cx > 0 && cy > 0) ArrangeUnits(3, -1);
  else PlaceBars(-1);
}

void CComView::OnDraw(CDC* pDC) {
  if (g_pHoverTip) g_pHoverTip->RemoveRegions(this);
  // The areas no unit covers (slots whose unit waits for its subsystem) show the background.
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, g_DrawToolkit.GetRoleColor(kColorBack));
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmPaint, 0, 0);
  DrawSeparators(pDC);
}

void CComView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  g_ViewManager.ActivateView(bActivate, this);
  CUnitView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (!bActivate) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i)) u->OnDeactivate();
    if (GetCapture() == this) ReleaseCapture();
    PostMessage(kUmDataWindow, 1, 0);
    m_bInMulti = m_bPageFilling = 0;
  } else if (!m_bDestroying) {
    NotifyScreenKind();
    NotifyFrameCurFunc("Com", "组合图");
  }
}

// ---- Mouse: the unit under the mouse gets its messages (a press makes it the active one).

int CComView::UnitAt(CPoint pt) const {
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (m_Slots.pUnit[i] && m_Slots.pUnit[i]->GetRect().PtInRect(pt)) return i;
  return -1;
}

void CComView::ToUnitAt(UINT message, UINT flags, CPoint pt, BOOL activate) {
  const int i = UnitAt(pt);
  if (i < 0) return;
  if (activate) m_nActiveUnit = i;
  m_Slots.pUnit[i]->UnitProc(message, flags, MAKELPARAM(pt.x, pt.y));
}

void CComView::OnLButtonDblClk(UINT flags, CPoint pt) {
  const int hit = HitTestUnit(pt.x, pt.y);
  const int kind = ScreenKindOf(m_nScreenCode);
  if (hit >= 0 && (IsMultiScreen() || (hit == 2 && IsChartScreen(kind)))) {
    ZoomScreen(hit, 1);
    return;
  }
  if (kind >= kScreenTicks && kind <= kScreenPerTrade) {
    ZoomScreen(hit, 0);
    return;
  }
  ToUnitAt(WM_LBUTTONDBLCLK, flags, pt, TRUE);
}
void CComView::OnRButtonDown(UINT flags, CPoint pt) { ToUnitAt(WM_RBUTTONDOWN, flags, pt, TRUE); }
void CComView::OnRButtonUp(UINT flags, CPoint pt) { ToUnitAt(WM_RBUTTONUP, flags, pt, FALSE); }

