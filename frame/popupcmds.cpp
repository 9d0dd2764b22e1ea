// The main frame's pop-up commands: the tip of the day (182, also at the start-up message when
// StartTips is set), the custom-sector sheet (9061), the composite-ranking pop-up and the fund
// holdings (34067, 34068) and the broker-seat tracking (6044, 34392), whose makers the program
// installs.
#include <cstdio>
#include <cstring>

#include "app/features/splash.h"
#include "app/features/tipdlg.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "app/util/appmsgbox.h"
#include "datastore/basedata/basedataloader.h"
#include "comm/hostconnect.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "units/frameservices.h"

namespace {
// Opens tool windows and sheets through function pointers that are null until their setters are
// called; a command whose pointer is still null shows no window. The ranking pop-up and the seat
// window are made once, kept in the frame's members and used again, while the sector sheet and the
// fund holdings run anew on each command. Checks of rights, edition and connection come before a
// window is made.
CustomSectorSheetRunner g_pfnRunCustomSectorSheet = nullptr;
ZhSortPopupMaker g_pfnMakeZhSortPopup = nullptr;
HkSeatTrackMaker g_pfnMakeHkSeatTrack = nullptr;
FundHoldRunner g_pfnRunFundHold = nullptr;
constexpr UINT kCmdBaseDataUpdate = 33659;
}

void SetFundHoldRunner(FundHoldRunner run) { g_pfnRunFundHold = run; }

void CMainFrame::OnFundHoldings(UINT id) {
  const int security = GetCurGpIndex();
  // Without a current security or an installed runner the command ends silently, before any
  // refusal or data fetch.
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  if (!s || !g_pfnRunFundHold) return;
  if (id == 34068) {
    const char* market = GetMarketName(s);
    // The market name may be null, so it is tested before the comparison.
    if (IsGlobalIndexStock(s) || (market && std::strcmp(market, "HG") == 0)) {
      AppMessageBox(m_hWnd, "该品种无持仓股数据!", MB_OK | MB_ICONWARNING);
      return;
    }
  } else if (RefuseInSpecialEdition()) {
    return;
  }
  // The fund base data are fetched first when this run holds none.
  if (GetFundHoldCount() == 0 || GetFundBaseCount() == 0) SendMessage(WM_COMMAND, kCmdBaseDataUpdate, 0);
  // The update command above was sent, not posted, so its handler has returned by now. The counts
  // are not tested again: the runner is called even if they are still zero.
  g_pfnRunFundHold(this, id == 34068 ? 0 : 1, security);
}

void CMainFrame::OnFundPlatform() {
  if (RefuseInSpecialEdition()) return;
  if (g_HasDS && g_bFundPlatformExt) {
    PostMessage(WM_COMMAND, 9333, 0);
    return;
  }
  OpenFuncByKind(7, 0);
}

void CMainFrame::OnWarrantAnalysis() { GetOrOpenView("HkQz"); }

void SetCustomSectorSheetRunner(CustomSectorSheetRunner run) { g_pfnRunCustomSectorSheet = run; }
void SetZhSortPopupMaker(ZhSortPopupMaker make) { g_pfnMakeZhSortPopup = make; }

// Several command ranges lead to one category number: 3018 gives 18, 33105 gives 2. The last four
// ids break the sequence (33112 gives 12, not 9), so they are listed one by one. Other ids give
// -1.
int ZhSortCategoryOfCommand(UINT id) {
  if (id >= 3000 && id <= 3200) return static_cast<int>(id - 3000);
  if (id >= 33103 && id <= 33111) return static_cast<int>(id - 33103);
  switch (id) {
    case 33112: return 12;
    case 33113: return 13;
    case 33114: return 14;
    case 33115: return 18;
    default: return -1;
  }
}

void CMainFrame::OnZhSortMarket(UINT id) {
  const int category = ZhSortCategoryOfCommand(id);
  if (category < 0) return;
  if (!m_pZhSortPop) {
    // If the maker returns null, the member stays null and the next command tries again. A pointer
    // that is set is used as a live window, so it must be cleared when the pop-up is destroyed.
    if (!g_pfnMakeZhSortPopup || !(m_pZhSortPop = g_pfnMakeZhSortPopup(this))) return;
    m_pZhSortPop->ShowWindow(SW_SHOW);
  } else if (m_pZhSortPop->IsIconic()) {
    m_pZhSortPop->ShowWindow(SW_RESTORE);
  }
  // Whatever id came in, the pop-up sees only the 3000 form: 33115 becomes category 18 and arrives
  // as 3018.
  m_pZhSortPop->SendMessage(WM_COMMAND, 3000 + category, 0);
}

void SetHkSeatTrackMaker(HkSeatTrackMaker make) { g_pfnMakeHkSeatTrack = make; }

LRESULT CMainFrame::OnSeatTrack(WPARAM wParam, LPARAM) {
  // The connection is tested before the right, so an offline user is told to connect first. The
  // result is 0 when no window is available and 1 otherwise.
  if (!g_bHostOnline[kExtHost]) {
    char text[160];
    std::snprintf(text, sizeof text, "没有连接%s，请先连接!", g_DSOEMName[0] ? g_DSOEMName : "扩展行情");
    AppMessageBox(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // The ten-level right: the Hong Kong right, the free ten-level setting or the extended host's
  // Hong Kong grant.
  if (!(HasHKOrFreeHK10() || g_byDsHKGrant)) {
    AppMessageBox(m_hWnd, "10档实时港股才有席位追踪功能!", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  if (!m_pSeatTrack) {
    if (!g_pfnMakeHkSeatTrack || !(m_pSeatTrack = g_pfnMakeHkSeatTrack(this))) return 0;
    // The seat is passed on before the window is first shown, so it does not appear without it.
    // The value is forwarded as received, including the -1 of the menu command.
    m_pSeatTrack->SendMessage(kMsgOpenSeat, wParam, 0);
    m_pSeatTrack->ShowWindow(SW_SHOW);
  } else {
    m_pSeatTrack->SendMessage(kMsgOpenSeat, wParam, 0);
    if (m_pSeatTrack->IsIconic()) m_pSeatTrack->ShowWindow(SW_RESTORE);
  }
  return 1;
}

void CMainFrame::OnSeatTrackCommand() { PostMessage(kMsgSeatTrack, static_cast<WPARAM>(-1), 0); }

void CMainFrame::OnTipOfDay() {
  CTipDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnCustomSectorOptions() {
  if (g_pfnRunCustomSectorSheet) g_pfnRunCustomSectorSheet(this);
}

void CMainFrame::ShowStartupPopups() {
  // The splash goes first, because the tip is modal and holds this call until it is closed; the
  // splash would stay up all that time.
  HideSplash();
  if (UserSettings.StartTips) OnTipOfDay();
}
