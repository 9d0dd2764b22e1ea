// HQGRID_UNIT's commands and list selection: the list commands by id range, the view modes, the
// ranking function numbers, the sector-group items, showing a security or a sector, and opening
// the cursor security in a view.
#include <cstring>

#include "app/editions.h"
#include "app/marks.h"
#include "app/predicates.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "grid/engine/gridbars.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/hqgridunit.h"

#include <algorithm>
#include "login/userrights.h"
#include "platform/docview/winapp.h"
#include "app/util/appmsgbox.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/switchex.h"

namespace {

constexpr int kColRise = 14;

// The view modes 7090..7097: column set, sort column (0 none), analysis mode, mode-bar item.
struct ViewMode {
  int colSet, sortCol, anaMode, modeItem;
  bool allShares;   // always list 6
};
constexpr ViewMode kViewModes[8] = {
    {0, 0, 0, 0, false},   {1, 256, 0, 1, false}, {2, 211, 0, 2, false}, {3, 273, 1, 3, false},
    {5, 113, 2, 5, false}, {4, 140, 3, 4, false}, {1, 256, 0, 1, true},  {2, 211, 0, 2, true},
};

// The ranking function numbers 202..226: the column and the direction.
struct RankFunction {
  int function, column;
  bool desc;
};
constexpr RankFunction kRankFunctions[] = {
    {202, 15, true},  {203, 14, true},  {204, 14, false}, {205, 9, true},   {206, 10, true},
    {207, 35, true},  {208, 46, true},  {209, 6, true},   {210, 11, true},  {211, 17, false},
    {212, 36, true},  {213, 67, true},  {214, 59, true},  {215, 83, true},  {216, 81, true},
    {217, 38, true},  {218, 37, true},  {219, 39, true},  {220, 52, true},  {221, 84, true},
    {222, 47, true},  {223, 48, true},  {224, 49, true},  {225, 85, true},  {226, 110, true},
};

// The list type of market 71 (Hong Kong connect), shown as the connect group with that right.
constexpr int kHkConnectListType = 121;

// The market lists 61..68 and the single ones, each sorted by rise % descending.
int MarketListOfFunction(int n) {
  if (n >= 61 && n <= 68) return n - 61;
  switch (n) {
    case 69: return 12;
    case 611: return 13;
    case 612: return 14;
    case 615: return 18;
    case 671: return kHkConnectListType;
    default: return -2;
  }
}

// Sector-group items of message 2228: the code offset of each group (1..8).
constexpr int kGroupItemBase[9] = {0, 0, 400, 500, 700, 1000, 1300, 1600, 3300};

// The unsorted class list a security belongs to (message 6056).
int ClassListOf(const StockInfo* s) {
  if (s->nMarket != 0 && s->nMarket != 1) return 50 + s->nMarket;
  if (IsLocalInstrument(s)) return 20;
  switch (GetStockClass(s)) {
    case 0: return 2;
    case 1: case 12: return 13;
    case 6: case 17: return 9;
    case 7: return 3;
    case 8: return 12;
    case 9: return 14;
    case 11: return 0;
    case 18: return 1;
    case 21: return 27;
    default: break;
  }
  if (std::strncmp(s->Code, "880", 3) == 0) return 18;
  return IsIndexStock(s) ? 11 : 10;
}

void PostToMain(UINT message, WPARAM w, LPARAM l) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    ::PostMessage(app->m_pMainWnd->GetSafeHwnd(), message, w, l);
}

}  // namespace

int EnsureDsLink(int* usable) {
  auto online = [] { return g_bHostOnline[kExtHost] ? 1 : 0; };
  int ok = online();
  if (!ok) {
    ConnectDsHost(1, nullptr, 0);
    ok = online();
  }
  if (!ok) {
    ConnectDsHost(0, nullptr, 0);
    ok = online();
  }
  if (usable) *usable = ok;
  return ok;
}

void HQGRID_UNIT::SetIndustryScheme(int scheme) {
  m_nBottomTabMode = std::clamp(scheme, 0, 3);
  UpdateBarVisibility();
  FillCatTabs();
  ResetGroupTabs(m_nBottomTabArg);
  if (m_bShowExtraTabs) FillExtraTabs(TRUE, 0, 0);
  Layout();
}

void HQGRID_UNIT::ReloadList() {
  ChangeList(m_pGrid->GetListCode(), m_pGrid->GetListType(), FALSE, 0, TRUE, FALSE, FALSE);
}

void HQGRID_UNIT::SwitchListFromCommand(int code, int type) {
  ResetGridPosition();
  ChangeList(code, type, FALSE, 0, TRUE, FALSE, FALSE);
}

BOOL HQGRID_UNIT::OnListCommand(UINT id) {
  if (const GridListCommand* found = FindGridListCommand(id)) {
    const GridListCommand& r = *found;
    const int n = static_cast<int>(id) - r.base;
    switch (r.kind) {
      case GridListCmd::Type:
        // The AH list comes from the extended host.
        if (n == 19 && !EnsureDsLink(nullptr)) return TRUE;
        SwitchListFromCommand(-1, n);
        break;
      case GridListCmd::ExtMarket: {
        if (!EnsureDsLink(nullptr)) return TRUE;
        m_bAnaMode1 = m_bAnaMode2 = m_bAnaMode3 = FALSE;
        m_pGrid->SetColSet(0);
        // 9371 (market 71) is the Hong Kong connect group for a user with that right.
        const int connect = n == kHkConnectListType ? HkConnectGroupCode() : -1;
        if (connect >= 0) SwitchListFromCommand(connect, -1);
        else SwitchListFromCommand(-1, n);
        break;
      }
      case GridListCmd::Code:
        if (r.needsDs && !EnsureDsLink(nullptr)) return TRUE;
        SwitchListFromCommand(n, -1);
        break;
    }
    // An entry of the industry scheme in force shows its sub-entries on the third bar.
    static constexpr struct { UINT base; int scheme; } kSchemeBases[] = {
        {36700, 1}, {36000, 2}, {39601, 3}};
    for (const auto& b : kSchemeBases)
      if (r.first == b.base && m_nBottomTabMode == b.scheme && m_bShowExtraTabs)
        FillExtraTabs(FALSE, b.scheme, static_cast<int>(id - b.base));
    return TRUE;
  }
  return FALSE;
}

void HQGRID_UNIT::OnViewMode(UINT id) {
  const int k = static_cast<int>(id) - 7090;
  if (k < 0 || k > 7) return;
  if (k > 0 && !HasL2Quote()) return;
  const ViewMode& m = kViewModes[k];
  m_strCaption.clear();
  m_pGrid->SetColSet(m.colSet);
  m_bAnaMode1 = m.anaMode == 1;
  m_bAnaMode2 = m.anaMode == 2;
  m_bAnaMode3 = m.anaMode == 3;
  if (m_pModeBar && m_pModeBar->m_hWnd && m.modeItem < m_pModeBar->GetItemCount())
    m_pModeBar->SetCurSel(m.modeItem);
  int type = m_nListType, code = m_nListCode;
  // The market-specific column-set kinds (extended markets and groups) cannot show these sets.
  if (m.allShares || (k > 0 && m_nColSetKind != 0 && m_nColSetKind != 1)) {
    type = 6;
    code = -1;
  }
  ResetGridPosition();
  if (m.sortCol)
    ChangeList(code, type, TRUE, m.sortCol, TRUE, FALSE, FALSE);
  else
    ChangeList(code, type, FALSE, 0, TRUE, FALSE, FALSE);
}

void HQGRID_UNIT::OnFunction(int n) {
  auto sorted = [&](int type, int column, BOOL desc) {
    ResetGridPosition();
    ChangeList(-1, type, TRUE, column, desc, FALSE, FALSE);
  };
  if (n >= 1 && n <= 39) {
    LeaveSpecialPreset();
    SwitchListFromCommand(-1, n - 1);
    return;
  }
  const int market = MarketListOfFunction(n);
  if (market != -2) {
    m_bAnaMode1 = m_bAnaMode2 = m_bAnaMode3 = FALSE;
    const int connect = market == kHkConnectListType ? HkConnectGroupCode() : -1;
    if (connect >= 0) {
      ResetGridPosition();
      ChangeList(connect, -1, TRUE, kColRise, TRUE, FALSE, FALSE);
    } else {
      sorted(market, kColRise, TRUE);
    }
    return;
  }
  if (n == 613) {
    sorted(m_nListType == 0 && m_nListCode == -1 ? 2 : 0, kColRise, TRUE);
    return;
  }
  if (n == 201) {
    ResetGridPosition();
    ChangeList(m_nListCode, m_nListType, FALSE, 0, TRUE, TRUE, FALSE);
    return;
  }
  for (const RankFunction& f : kRankFunctions) {
    if (f.function != n) continue;
    ResetGridPosition();
    if (m_pGrid->HasColumn(f.column))
      ChangeList(m_nListCode, m_nListType, TRUE, f.column, f.desc, FALSE, FALSE);
    else
      ChangeList(-1, 6, TRUE, f.column, f.desc, FALSE, FALSE);
    return;
  }
}

void HQGRID_UNIT::OnSectorItem(WPARAM w) {
  if (w >= 0xA0000) return;
  const int group = static_cast<int>(w >> 16), index = static_cast<int>(w & 0xFFFF);
  if (group == 9) {
    PostToMain(WM_COMMAND, 9300 + index, 0);
    return;
  }
  if (group == 0) {
    SwitchListFromCommand(-1, index);
    return;
  }
  if (group >= 1 && group <= 8) SwitchListFromCommand(kGroupItemBase[group] + index, -1);
}

void HQGRID_UNIT::ShowSecurity(int index) {
  if (m_pGrid->GotoSecurity(index, TRUE)) return;
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return;
  ResetGridPosition();
  ChangeList(-1, ClassListOf(s), FALSE, 0, TRUE, TRUE, FALSE);
  m_pGrid->GotoSecurity(index, FALSE);
}

void HQGRID_UNIT::ShowSector(int code, int security) {
  ResetGridPosition();
  if (code == -1)
    ChangeList(-1, 16, FALSE, 0, TRUE, FALSE, FALSE);
  else if (code == -2)
    ChangeList(-1, 15, FALSE, 0, TRUE, FALSE, FALSE);
  else
    ChangeList(code, -1, FALSE, 0, TRUE, FALSE, FALSE);
  if (security >= 0) m_pGrid->GotoSecurity(security, FALSE);
}

void HQGRID_UNIT::BackToStart() {
  if (IsTabBarGroupMode()) return;
  LeaveSpecialPreset();
  SelectGroupTab(0);
  ChangeList(m_nListCode, m_nListType, FALSE, 0, TRUE, FALSE, FALSE);
}

int HQGRID_UNIT::PairedAt(int x, int y, int security) const {
  if (!m_pGrid || !g_pHqDataMgr) return -1;
  if (!m_pGrid->IsOverPartnerColumns(x, y, TRUE) && !m_pGrid->IsOverPartnerColumns(x, y, FALSE))
    return -1;
  const StockInfo* o = m_pGrid->FindPartner(g_pHqDataMgr->GetStockByIndex(security));
  return o ? g_pHqDataMgr->GetIndexOf(o) : -1;
}

void HQGRID_UNIT::OpenCurrent(BOOL bEnter, BOOL bPartner) {
  int index = GetCurrentIndex();
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (s && bPartner) {
    s = m_pGrid->FindPartner(s);
    index = s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  if (!s) return;
  // A linked layout shows the security there first.
  if (ShowGpInPadLayout(s)) return;
  static int rows[kMaxGridRows];
  const int n = m_pGrid->GetRows(rows, TRUE);
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  const GridListContext& ctx = m_pGrid->GetListContext();
  OpenFuncInView(0, code, s->nMarket, 0, 0, rows, n, index, ctx.bValid, bEnter, -1);
}

void HQGRID_UNIT::ToggleAutoPage() {
  if (m_bXmlMode) return;
  if (!m_bAutoPage && m_bStandalone && m_pOwnerWnd &&
      !ConfirmAutoPage(m_pOwnerWnd->GetSafeHwnd()))
    return;
  m_bAutoPage = !m_bAutoPage;
}

LRESULT HQGRID_UNIT::OnCommand(UINT id) {
  if (OnListCommand(id)) return 1;
  if (id >= 40001 && id <= 40505) {
    m_pGrid->EditColumns(id);
    return 1;
  }
  if (id >= 33782 && id <= 33797) {
    m_pGrid->SetMark(id);
    return 1;
  }
  if (id == 33781) {
    m_pGrid->ClearMarks();
    return 1;
  }
  if (id == 32791) {
    m_pGrid->SendToCompanion();
    return 1;
  }
  if (id >= 9170 && id <= 9173) {
    SetIndustryScheme(static_cast<int>(id) - 9170);
    return 1;
  }
  if (id >= 7090 && id <= 7097) {
    OnViewMode(id);
    return 1;
  }
  if (id >= 31977 && id <= 32002) {
    if (!LeaveSpecialPreset() && m_bShowModeBar && m_pModeBar && m_pModeBar->GetItemCount() > 0)
      OnViewMode(7090);
    OnFunction(static_cast<int>(id) - 31776);
    return 1;
  }
  switch (id) {
    case 115: ToggleAutoPage(); return 1;
    case 33092:
      if (!m_bXmlMode) m_pGrid->ToggleFinanceColumns();
      return 1;
    case 32790: OpenCurrent(FALSE, FALSE); return 1;
    case 559: {
      const int index = GetCurrentIndex();
      if (index < 0) {
        HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
        AppMessageBox(owner, GetRightsDenyText(1020), MB_OK | MB_ICONINFORMATION);
        return 1;
      }
      PostToMain(6040, static_cast<WPARAM>(index), 0);
      return 1;
    }
    case 33233: m_pGrid->Export(); return 1;
    case 32793:
      m_pGrid->AddToMyStocks();
      m_pGrid->Refresh(FALSE, FALSE);
      return 1;
    case 32795:
      if (m_pGrid->DeleteFromSector()) ReloadKeepingSort();
      return 1;
    case 32792: m_pGrid->AddToSector(); return 1;
    case 32794:
      m_pGrid->ShowSectorsOfSecurity(GetCurrentIndex());
      m_pGrid->Refresh(FALSE, FALSE);
      return 1;
    case 32796: case 32799: m_pGrid->MoveRowToEnd(id == 32796); return 1;
    case 32797: m_pGrid->MoveRowUp(); return 1;
    case 32798: m_pGrid->MoveRowDown(); return 1;
    case 7010:
      if (m_pGrid->BatchOperate()) ReloadKeepingSort();
      return 1;
    default:
      return 0;
  }
}
