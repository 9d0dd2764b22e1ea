// ZST_UNIT: the unit procedure over the intraday chart object.
#include "intraday/zstunit.h"

#include <algorithm>

#include "app/settings/globalobjects.h"
#include "toolkit/tipctrl.h"
#include "units/comview.h"
#include "units/unitmsg.h"

ZST_UNIT::ZST_UNIT(const UnitCreateInfo* info, bool multiSecurity) : CZstChart(info, multiSecurity) {
  // The lower band on the owner view; its tabs come with the security.
  if (m_pView && m_pView->GetSafeHwnd() && m_Band.Create(m_pView, m_pView, m_nSlot)) m_pBand = &m_Band;
  if (m_bMultiSecurity && m_pView && m_pView->GetSafeHwnd() &&
      m_ListBar.Create(m_pView, m_pView, m_nSlot)) {
    m_pListStrip = &m_ListBar.m_Strip;
    m_bListStrip = 1;
  }
  m_KeyOrder.nSide = -1;
  // Both tooltips, the general one and the marks', are made with the first hover over a view
  // window.
}

ZST_UNIT::~ZST_UNIT() {
  m_pBand = nullptr;
  m_pListStrip = nullptr;
  delete m_pTip;
  delete m_pMarkTip;
}

void ZST_UNIT::LayoutBand() {
  // No background brush is kept: every paint fills in scheme colour 0 as it stands.
  SetupButtons(m_pBand);
  const CRect full = m_rcFull;
  m_rcUnit = full;
  if (m_bMultiSecurity) {
    // The band above the chart holds the list's controls; the lower band stays hidden.
    m_rcUnit.top = std::min(full.top + kZstBandHeight, full.bottom);
    m_rcLocal.SetRect(0, 0, m_rcUnit.Width(), m_rcUnit.Height());
    m_ListBar.Place(m_rcUnit, m_bDecoration);
    if (m_pBand)
      for (CSwitchEx* bar : {&m_Band.m_Strip, &m_Band.m_Plus, &m_Band.m_Minus, &m_Band.m_Back})
        bar->ShowWindow(SW_HIDE);
    return;
  }
  if (m_bTabStrip) m_rcUnit.bottom = full.Height() < kZstBandHeight ? full.top : full.bottom - kZstBandHeight;
  m_rcLocal.SetRect(0, 0, m_rcUnit.Width(), m_rcUnit.Height());
  if (!m_pBand) return;
  if (m_bTabStrip) {
    m_pBand->Place(full);   // hidden when the unit is lower than 19 pixels
  } else {
    for (CSwitchEx* bar : {&m_Band.m_Strip, &m_Band.m_Plus, &m_Band.m_Minus, &m_Band.m_Back})
      bar->ShowWindow(SW_HIDE);
  }
}

void ZST_UNIT::RelayTipEvent(MSG* msg) {
  if (!msg) return;
  for (CTipCtrl* tip : {m_pTip, m_pMarkTip})
    if (tip && tip->GetSafeHwnd()) tip->RelayEvent(msg);
}

void ZST_UNIT::OnDeactivate() {
  // A breakout line being placed is given up (its XOR line goes with the next paint).
  m_nBreakoutPlacing = 0;
  m_nPlacingY = -1;
  // So is a line order being placed or dragged, with the mouse confinement.
  if (m_bOrderPlacing || m_nOrderLineDrag >= 0 || m_nAlertDrag) ClipSelfLineMouse(nullptr);
  m_bOrderPlacing = 0;
  m_nOrderLineDrag = -1;
  HideCrosshair(nullptr);
  m_nAlertDrag = 0;
  m_bZoomDrag = 0;
  ResetLineDrawing();
}

namespace {
constexpr WPARAM kZstTimerComments = 17478;   // every 50 ms
}  // namespace

LRESULT ZST_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kUmSetRect && m_nStyle < 50) {
    CUnitBase::UnitProc(message, wParam, lParam);
    m_rcFull = m_rcUnit;
    if (m_nGpIndex < 0 && !m_bMultiSecurity) return 1;   // the band comes with a security
    LayoutBand();
    if (m_BulletRing.count > 0) LayoutBulletComments();
    return 1;
  }
  if (message == 2851) {   // new comments in the program-wide list
    PullBulletComments();
    return 1;
  }
  if (message == kUmOwnComment) {   // one's own comment just sent
    if (lParam) AddBulletComment(reinterpret_cast<const char*>(lParam));
    return 1;
  }
  if (message == kUmPaint) {
    if (m_nGpIndex >= 0 && wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
    PaintCycle();
    return 1;
  }
  if (message == kUmSetSecurity) {
    m_bDataAsked = 0;
    SetSecurity(static_cast<int>(wParam));
    return 1;
  }
  // Without a security every other message is the base's.
  if (m_nGpIndex < 0) return CUnitBase::UnitProc(message, wParam, lParam);
  if (message >= kUmMouseFirst && message <= kUmMouseLast)
    return OnMouse(message, static_cast<UINT>(wParam),
                   CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
  if (message >= kUmChartFirst && message <= kUmChartLast) return OnUnitCommand(message, wParam);
  if (message == g_uSendMineMsg) {
    ReadMineTitles(wParam, lParam);
    return 1;
  }
  if (message != 0 && message == g_uReReadGGBWMsg) {
    ReReadGgbw(wParam);
    return 1;
  }
  switch (message) {
    case kUmKeyDown:
      return OnKeyDown(static_cast<UINT>(wParam));
    case kUmChar:
      return OnChar(static_cast<UINT>(wParam));
    case kUmRequestData:
      if (m_nStyle < 50) LayoutBand();
      if (wParam == 0) m_bDataAsked = 1;
      OnRequestData(wParam);
      return 1;
    case kUmDataArrived:
      OnDataArrived();
      return 1;
    case kUmAutoAuction:
      ApplyAutoAuction();
      return 1;
    case kUmZstIntervalStat:
      OpenIntervalStat(wParam == 1);
      return 1;
    case kUmActiveCell:
      m_nHostFlag = static_cast<int>(wParam);
      return 1;
    case kUmGetActiveCell:
      return m_nHostFlag;
    case kUmSetZstStyle:
      SetLowerArea(static_cast<int>(wParam), lParam != 0);
      return AreaType();
    case kUmCycleLowerArea:
      CycleLowerArea(static_cast<int>(wParam), static_cast<int>(lParam));
      return 1;
    case kUmSetShownDay:
      CUnitBase::UnitProc(message, wParam, lParam);
      ClearOverlays();
      return 1;
    case kUmCurGpSwitched:
      // The trading notification the main frame relays: the marks fetched again; kind 6 carries
      // a price x 10000 for the entered price.
      FetchOrderMarks();
      if (wParam == 6) m_fEnteredPrice = static_cast<float>(lParam * 0.0001);
      PaintCycle();
      return 1;
    case kUmQuoteChanged:
      if (OnSecurityChanged(static_cast<int>(wParam)) && m_pStock) {
        // The line orders of the security reached or not by the new last price.
        if (ChartOrderGroup* g = g_ChartOrderTable.Find(m_pStock->nMarket, m_pStock->Code))
          for (int i = 0; i < std::min<int>(g->nCount, kChartOrderItems); ++i)
            g->items[i].cStatus = CheckOrderPrice(g->items[i]);
      }
      return 1;
    case kUmReplayOnOff:
      SetReplay(wParam ? TRUE : FALSE);
      return 1;
    case kUmReplayQuery:
      return m_bReplay;
    case kUmReplayStep:
      ReplayStep(static_cast<int>(wParam));
      return 1;
    case kUmDisplayOptions:
      OnDisplayOptionsChanged();
      return 1;
    case kUmAnswer:
      OnAnswer(static_cast<int>(wParam));
      return 1;
    case kUmTimer:
      if (wParam == kZstTimerComments) {
        if (ScrollBulletComments(m_Layout.plotRight)) UnitProc(kUmPaint, 0, 0);
        return 1;
      }
      OnTimer(static_cast<UINT>(wParam));
      return 1;
    case kZstListSelectCommand: {
      // The list commands 35935 to 35937 (menu 784/1) under the select button.
      if (!m_bMultiSecurity || !m_ListBar.m_Select.m_hWnd) return 1;
      CRect button;
      m_ListBar.m_Select.GetWindowRect(&button);
      CPoint below(button.left, button.bottom);
      if (CWnd* view = GetView()) view->ScreenToClient(&below);
      ShowMenu(784, 1, below, FALSE);
      return 1;
    }
    case kUmUpdateCommand:
      return UpdateSelfLineCommand(reinterpret_cast<CCmdUI*>(lParam));
    case kUmCommand:
      if (wParam >= 4105 && wParam <= 4199) {
        SelfLineCommand((UINT)wParam);
        return 1;
      }
      if (m_bMultiSecurity && wParam >= 35935 && wParam <= 35937) {
        RunStockListCommand(static_cast<int>(wParam), GetView());
        return 1;
      }
      if (wParam >= kZstCmdBreakoutFirst && wParam <= kZstCmdBreakoutFirst + 4) {
        BreakoutLineCommand(static_cast<int>(wParam - kZstCmdBreakoutFirst));
        return 1;
      }
      if (wParam >= kZstCmdOneDay && wParam <= kZstCmdOneDay + 9) {
        // Refused while an online chart still waits for its minute line.
        if (IsServerOnline() && !m_bMinuteLineArrived) return 1;
        const int days = static_cast<int>(wParam - kZstCmdOneDay);
        int& count = m_lShownDay > 0 ? g_ZstShared.nHisPastDays : g_ZstShared.nPastDays;
        int& multi = m_lShownDay > 0 ? g_ZstShared.bHisMultiDay : g_ZstShared.bMultiDay;
        multi = days > 0 ? 1 : 0;
        count = days > 0 ? days : 1;
        return OnUnitCommand(1153, 0);
      }
      if (wParam >= kZstCmdSendPending && wParam <= kZstCmdCancelOrder && OrderMarkCommand((UINT)wParam))
        return 1;
      return CUnitBase::UnitProc(message, wParam, lParam);
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
