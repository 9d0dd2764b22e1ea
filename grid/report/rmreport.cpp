// RMREPORT_UNIT, CRmReportCtrl and CRmReportWnd: the hosted sector analysis grid of the layouts.
#include "grid/report/rmreport.h"

#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "datastore/classify/sessions.h"
#include "sectors/dialogs/downloaddlg.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/switchex.h"
#include "toolkit/tradedatepickdlg.h"
#include "units/viewmanager.h"

namespace {
// Puts a CBlockAnalyGrid into a child window so that it can live as one unit of a layout. The unit
// forwards size, paint and key requests to the window, the window turns its messages into calls on
// the grid, and both reach it through the control, which owns grid and window. Show has to come
// first: until it has made the window, Arrange, Paint and the key forwarding have nothing to act
// on. A 30-second window timer leads back to the control for rebuilds, and an opened sector
// travels outwards through the unit to its host.
constexpr UINT kRebuildTimer = 2;
}  // namespace

bool IsLayoutViewActive() {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  CView* v = frame ? frame->GetActiveView() : nullptr;
  return v && IsObjectOfClass(v, "CComView2");
}

// Both ends count: with a session stored as 570 to 690 and minutes 2, the values 568 and 692 pass
// and 567 does not. On a closed day the answer is false at once.
bool IsInWidenedSession(int minutes) {
  if (g_bClosedDay) return false;
  const int now = GetNowMinute(FALSE);
  for (const SessionTable* t : {&g_SzSessions, &g_ShSessions})
    for (const auto& s : t->sTime) {
      // A pair with equal begin and end closes the list; the entries behind it are not looked at.
      if (s[0] == s[1]) break;
      if (now >= s[0] - minutes && now <= s[1] + minutes) return true;
    }
  return false;
}

// ---- CRmReportCtrl ------------------------------------------------------------------------------

CRmReportCtrl::CRmReportCtrl(RMREPORT_UNIT* unit, const UnitCreateInfo& info)
    : owner(unit), createInfo(info) {
  grid.SetHosted(1);
}

CRmReportCtrl::~CRmReportCtrl() {
  // The window goes while grid still exists, since messages sent during DestroyWindow still run
  // through WindowProc, which takes a reference to it.
  if (hostWnd && hostWnd->GetSafeHwnd()) hostWnd->DestroyWindow();
  hostWnd.reset();
}

int CRmReportCtrl::CreateHost(HWND parent) {
  parentWnd = parent;
  // A window destroyed along with its parent leaves the object behind without a handle; dropping
  // it lets the next block make a fresh one.
  if (hostWnd && !hostWnd->GetSafeHwnd()) hostWnd.reset();
  if (!hostWnd) {
    hostWnd = std::make_unique<CRmReportWnd>(this);
    CWnd* p = CWnd::FromHandle(parent);
    if (!p || !hostWnd->Create(nullptr, "hidef10wnd", WS_CHILD | WS_VISIBLE, CRect(), p, kIdRmReportWnd) ||
        !hostWnd->GetSafeHwnd()) {
      hostWnd.reset();
      return 0;
    }
  }
  CRect rc;
  hostWnd->GetClientRect(&rc);
  grid.SetRect(rc, FALSE);
  grid.SetKind(UserSettings.CurBlockFlag);
  if (grid.tabBar && grid.tabBar->GetSafeHwnd()) grid.tabBar->SetCurSel(grid.m_nKind);
  return 1;
}

void CRmReportCtrl::OnTimer() {
  const CHostConnect* host = g_pHostConnect[0];
  if (!host || !host->IsConnected() || !IsLayoutViewActive() || !grid.m_bToday) return;
  if (g_bDownloadRunning) return;   // no rebuild while the after-close download runs
  if (!timerArmed && !IsInWidenedSession(2)) return;
  // timerArmed starts at 1 and survives one tick past the widened session. The first tick outside
  // still builds and clears it, so the closing figures get in; later ticks stop above until a
  // session comes near again.
  timerArmed = IsInWidenedSession(2) ? 1 : 0;
  grid.Build(0);
}

// ---- CRmReportWnd -------------------------------------------------------------------------------

void CRmReportWnd::KeyDown(UINT vk) {
  CBlockAnalyGrid& g = m_pCtrl->grid;
  g.OnKey(vk);
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (vk == VK_RETURN ||
      (UserSettings.SingleClick == 2 &&
       (vk == VK_PRIOR || vk == VK_NEXT || vk == VK_UP || vk == VK_DOWN ||
        (ctrl && (vk == VK_END || vk == VK_HOME)))))
    g.OpenSector();
}

LRESULT CRmReportWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CBlockAnalyGrid& g = m_pCtrl->grid;
  // The cast to short keeps the sign: a low word of 0xFFFF is -1, not 65535.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (r == -1) return r;
      g.Create(1, this, 0, 0, 0, 0, 0, 0);
      SetTimer(kRebuildTimer, 30000, nullptr);
      return r;
    }
    case WM_SIZE:
      CWnd::WindowProc(message, wParam, lParam);
      g.SetSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT: {
      CPaintDC dc(this);
      g.Paint(&dc);
      return 0;
    }
    case kMsgGridUnitHScroll:
      g.ScrollToColumn(static_cast<int>(wParam));
      Invalidate(FALSE);
      return 0;
    case kMsgGridUnitVScroll:
      g.ScrollToRow(static_cast<int>(wParam));
      Invalidate(FALSE);
      return 0;
    case WM_KEYDOWN:
      KeyDown(static_cast<UINT>(wParam));
      break;
    case WM_MOUSEWHEEL:
      // One wheel message counts as one arrow key whatever its delta: -120 gives VK_DOWN. With
      // SingleClick 2 it therefore opens the sector as well.
      KeyDown(static_cast<short>(HIWORD(wParam)) < 0 ? VK_DOWN : VK_UP);
      return 0;
    case WM_LBUTTONDOWN: {
      CClientDC dc(this);
      g.OnLButtonDown(&dc, point);
      if (UserSettings.SingleClick > 0 && IsLayoutViewActive() && point.y >= g.unitRect.top + g.headerHeight)
        g.OpenSector();
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      if (UserSettings.SingleClick > 0 && IsLayoutViewActive()) return 0;   // the click opened it
      CRect corner;
      g.GetCornerRect(&corner);
      if (point.y >= corner.bottom) g.OpenSector();
      return 0;
    }
    case WM_RBUTTONUP: {
      CClientDC dc(this);
      g.OnRButtonDown(&dc, point);
      return 0;
    }
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id >= 33167 && id <= 33175) {
        // Nine ids map to kinds 0 to 8, so 33170 selects 3. The tab is then set from m_nKind, the
        // kind the grid ended up with.
        g.SetKind(static_cast<int>(id) - 33167);
        if (g.tabBar && g.tabBar->GetSafeHwnd()) g.tabBar->SetCurSel(g.m_nKind);
        return 0;
      }
      if (id == 33071) {
        CTradeDatePickDlg dlg(this);
        dlg.m_bSingleDay = FALSE;
        dlg.m_lDate1 = g.m_nBgnDate;
        dlg.m_lDate2 = g.m_nEndDate;
        if (dlg.DoModal() == IDOK) g.SetRange(dlg.m_lDate1, dlg.m_lDate2, 0);
      } else if (id == 33072) {
        g.SetRange(GetTodayDate(), GetTodayDate(), 1);
      } else if (id == 33079) {
        g.OpenSector();
      }
      if (id >= 33066 && id <= 33081) return 0;
      break;
    }
    case WM_TIMER:
      if (wParam == kRebuildTimer) {
        m_pCtrl->OnTimer();
        return 0;
      }
      break;
    case kMsgRmOpenSector:
      if (m_pCtrl->owner)
        m_pCtrl->owner->NotifyHost(static_cast<int>(kMsgRmOpenSector), static_cast<int>(wParam),
                                   static_cast<int>(lParam));
      return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- RMREPORT_UNIT ------------------------------------------------------------------------------

RMREPORT_UNIT::RMREPORT_UNIT(const UnitCreateInfo& info)
    : CComponentUnit(info, ""), m_pCtrl(std::make_unique<CRmReportCtrl>(this, info)) {}

RMREPORT_UNIT::~RMREPORT_UNIT() { m_pCtrl.reset(); }

LRESULT RMREPORT_UNIT::Show(HWND container) { return m_pCtrl->CreateHost(container); }

void RMREPORT_UNIT::Arrange(int width, int height) {
  // The window was created with an empty rectangle, so this gives it its size; the WM_SIZE it
  // causes passes that on to the grid.
  if (m_pCtrl->hostWnd && m_pCtrl->hostWnd->GetSafeHwnd())
    m_pCtrl->hostWnd->MoveWindow(0, 0, width, height, FALSE);
}

LRESULT RMREPORT_UNIT::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 4074 && message <= 4124) {
    m_pCtrl->grid.Calculate(static_cast<int>(message));
    return 1;
  }
  // Keys go to the host window and then to the base class too, unlike the message range above,
  // which ends here with 1.
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && m_pCtrl->hostWnd && m_pCtrl->hostWnd->GetSafeHwnd())
    m_pCtrl->hostWnd->SendMessage(message, wParam, lParam);
  return CComponentUnit::ProcessMessage(message, wParam, lParam);
}

void RMREPORT_UNIT::Paint() {
  if (m_pCtrl->hostWnd && m_pCtrl->hostWnd->GetSafeHwnd()) m_pCtrl->hostWnd->Invalidate(TRUE);
}
