// CComView2's command routing: list, market, category and sector commands to the right quote grid
// of the layout or to the program's quote-grid view, the commands of the active unit, the export,
// and the chart opened from a layout or the next tab of its cell.
#include <cstring>

#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/winapp.h"
#include "platform/sys/process.h"
#include "sectors/blocks/customblocks.h"
#include "toolkit/exportdlg.h"
#include "toolkit/switchex.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

// The sector families of rule G and the offsets of their ticks (list parameter + offset).
struct CommandSpan {
  UINT first, last;
  int tick;   // the list parameter shown when ticked is id - tick; 0 no tick
};
constexpr CommandSpan kSectorSpans[] = {
    {9123, 9154, 8723},     {36500, 36699, 36000}, {37601, 37800, 37101}, {37301, 37600, 36601},
    {37801, 38100, 36801},  {38101, 38400, 36801}, {39401, 39600, 36101}, {35501, 35900, 33901},
    {36901, 37300, 36901},  {36000, 36499, 33800},
};
constexpr CommandSpan kExtCategorySpan = {30001, 31100, 26501};

const CommandSpan* FindSpan(UINT id) {
  for (const CommandSpan& s : kSectorSpans)
    if (id >= s.first && id <= s.last) return &s;
  return nullptr;
}

BOOL IsListCommand(UINT id) { return (id >= 32845 && id <= 32883) || (id >= 31977 && id <= 32002); }
BOOL IsExtListCommand(UINT id) { return id >= 9300 && id <= 9426; }
BOOL IsExtCategoryCommand(UINT id) { return id >= kExtCategorySpan.first && id <= kExtCategorySpan.last; }
BOOL IsGridColumnCommand(UINT id) { return id >= 40001 && id <= 40505; }
// The strategy board's strip menu: 3315 + strategy.
BOOL IsStrategyBoardCommand(UINT id) { return id >= 3315 && id <= 3333; }
BOOL IsStrategyUnitCommand(UINT id) {
  return id == 35905 || (id >= 35912 && id <= 35915) || (id >= 35923 && id <= 35934);
}

// The option units' buttons and the main-frame commands they stand for.
struct ButtonCommand {
  UINT button, command;
};
constexpr ButtonCommand kOptionButtons[] = {
    {1002, 912}, {1006, 913}, {1005, 914}, {1008, 915}, {1007, 916}};

}  // namespace

// ---------------------------------------------------------------- the grids of the layout

int CComView2::GridForCommand(BOOL activeFirst) const {
  auto isGrid = [this](int i) {
    return i >= 0 && i < m_Slots.nCount && m_nUnitType[i] == 8 && !m_bRemoved[i] && m_Slots.pUnit[i] &&
           m_Slots.pUnit[i]->AsListUnit();
  };
  if (activeFirst && isGrid(m_nActiveUnit)) return m_nActiveUnit;
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (i != m_nActiveUnit && isGrid(i)) return i;
  return -1;
}

void CComView2::CommandToGrid(int grid, UINT id) {
  m_Slots.pUnit[grid]->UnitProc(kUmCommand, id, 0);
}

void CComView2::RouteGridCommand(UINT id) {
  const int g = GridForCommand(TRUE);
  if (g >= 0) CommandToGrid(g, id);
}

void CComView2::RouteListCommand(UINT id) {
  // Every grid the layout keeps is plain (grid mode 0): the active one, else the first other,
  // takes the list; without one the program's quote-grid view shows it.
  const int g = GridForCommand(TRUE);
  if (g >= 0) CommandToGrid(g, id);
  else SendCommandToGridView(id);
}

BOOL CComView2::EnsureExtLink() {
  if (!g_HasDS) return FALSE;
  const CHostConnect* ext = GetHostConnect(kExtHost);
  if (ext && ext->IsConnected()) return TRUE;
  int result = 0;
  ConnectDsHost(0, &result, 0);
  ext = GetHostConnect(kExtHost);
  return ext && ext->IsConnected();
}

void CComView2::RouteExtListCommand(UINT id) {
  if (!EnsureExtLink()) return;
  RouteListCommand(id);
}

void CComView2::RouteExtCategoryCommand(UINT id) {
  if (!EnsureExtLink()) return;
  RouteGridCommand(id);
}

void CComView2::OpenChartOrNextTab(int flag) {
  const int a = m_nActiveUnit;
  const int slot = FindAreaOfUnit(a);
  LayoutArea* area = m_Tree.Area(slot);
  if (flag == 0 && area && area->unitCount > 1) {
    area->current = (area->current + 1) % area->unitCount;
    m_Tree.LayoutAreaTree(slot, 1, -1);
    if (area->switchBar) area->switchBar->SetCurSel(area->current);
    const int p = area->units[area->current].position;
    m_nActiveUnit = p >= 0 && p < kMaxUnits ? p : -1;
    if (GetSafeHwnd()) Invalidate(FALSE);
    return;
  }
  if (IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 1) {
    const int period = m_Slots.pUnit[a]->GetPeriodIndex();
    if (OpenFrameFunc(2, 300) && period >= 0) OpenFrameFunc(2, 801 + period);
    return;
  }
  OpenFrameFunc(2, 501);
}

void CComView2::OnExport() {
  const int a = m_nActiveUnit;
  if (!IsSlotUsable(a, kSlotLiveWithKind)) return;
  if (m_nUnitType[a] == 8) {
    // The quote grid exports itself.
    m_Slots.pUnit[a]->UnitProc(kUmCommand, kCmdExport, 0);
    return;
  }
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentSecurity()) : nullptr;
  CExportDlg dlg(this);
  if (s) dlg.m_strDefaultName = ExportFileTitle(std::string(s->Code, strnlen(s->Code, sizeof s->Code)));
  if (dlg.DoModal() != IDOK || dlg.m_strPath.empty()) return;
  const char* path = dlg.m_strPath.c_str();
  // The picture of any unit; the text kinds only from a K-line chart.
  BOOL written;
  if (dlg.m_nKind == CExportDlg::kPicture) {
    written = ExportWindowPicture(path, this);
  } else if (m_nUnitType[a] != 1) {
    AppMessageBox(GetSafeHwnd(), "当前单元类型不支持导出!", MB_OK | MB_ICONWARNING);
    return;
  } else {
    written = m_Slots.pUnit[a]->UnitProc(kUmExportText, reinterpret_cast<WPARAM>(path), dlg.m_nKind) != 0;
  }
  // A failed export is not reported as done (the chart has shown its warning).
  if (written && AppMessageBox(GetSafeHwnd(), "导出成功,是否打开此文件?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    ShellExecute(GetSafeHwnd(), "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---------------------------------------------------------------- dispatch and enabling

BOOL CComView2::IsRoutedCommandId(UINT id) {
  if (IsListCommand(id) || IsExtListCommand(id) || IsExtCategoryCommand(id) || IsGridColumnCommand(id) ||
      FindSpan(id))
    return TRUE;
  if (id >= 32790 && id <= 32799 && !(id >= 32791 && id <= 32794)) return TRUE;
  if (id >= 33781 && id <= 33797) return TRUE;
  if (id >= 35935 && id <= 35937) return TRUE;
  if (IsStrategyUnitCommand(id) || IsStrategyBoardCommand(id)) return TRUE;
  for (const ButtonCommand& b : kOptionButtons)
    if (b.button == id) return TRUE;
  switch (id) {
    case kCmdBatchOps: case kCmdGridTab: case kCmdExport: case kCmdOpenChart: case kCmdZstMode:
    case kCmdWebUnitSettings:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CComView2::RouteCommand(UINT id) {
  const int a = m_nActiveUnit;
  const BOOL activeGrid = IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 8;
  if (IsListCommand(id)) RouteListCommand(id);
  else if (IsExtListCommand(id)) RouteExtListCommand(id);
  else if (IsExtCategoryCommand(id)) RouteExtCategoryCommand(id);
  else if (IsGridColumnCommand(id) || FindSpan(id)) RouteGridCommand(id);
  else if (id == kCmdBatchOps) {
    if (GridForCommand(TRUE) == a && activeGrid) CommandToGrid(a, id);
  } else if (id == kCmdGridTab) {
    const int g = GridForCommand(TRUE);
    if (g >= 0) CommandToGrid(g, id);
    else SendCommandToGridView(id);
  } else if (id == 32790) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentSecurity()) : nullptr;
    if (s) ShowGpInActiveView(s->Code, s->nMarket);
  } else if (id >= 32795 && id <= 32799) {
    if (activeGrid) CommandToGrid(a, id);
  } else if (id >= 33781 && id <= 33797) {
    // A quote grid marks its own rows; otherwise the view's current security is marked.
    if (activeGrid) CommandToGrid(a, id);
    else {
      OnMarkCommand(id);
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (IsLiveSlot(i) && m_nUnitType[i] == 16) m_Slots.pUnit[i]->UnitProc(kUmPaint, 0, 0);
    }
  } else if (id >= 35935 && id <= 35937) {
    // The multi-security charts edit their own list.
    const BOOL multi = IsSlotUsable(a, kSlotLiveWithKind) &&
                       ((m_nUnitType[a] == 0 && m_nUnitStyle[a] == 63) || (m_nUnitType[a] == 1 && m_nUnitStyle[a] == 121));
    if (multi) m_Slots.pUnit[a]->UnitProc(kUmCommand, id, 0);
  } else if (IsStrategyUnitCommand(id)) {
    // The my-strategies unit's commands go to it when it is the active unit.
    if (IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 37) m_Slots.pUnit[a]->UnitProc(kUmCommand, id, 0);
  } else if (IsStrategyBoardCommand(id)) {
    if (IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 39) m_Slots.pUnit[a]->UnitProc(kUmCommand, id, 0);
  } else if (id == kCmdExport) {
    OnExport();
  } else if (id == kCmdOpenChart) {
    OpenChartOrNextTab(1);
  } else if (id == kCmdZstMode) {
    if (IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 0) m_Slots.pUnit[a]->UnitProc(5094, 0, 0);
  } else if (id == kCmdWebUnitSettings) {
    return FALSE;   // the window procedure's own handling
  } else {
    for (const ButtonCommand& b : kOptionButtons)
      if (b.button == id)
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, b.command, 0);
  }
  return TRUE;
}

BOOL CComView2::UpdateRoutedCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  const int a = m_nActiveUnit;
  const int g = GridForCommand(TRUE);
  int type = -1, code = -1;
  if (g >= 0) m_Slots.pUnit[g]->AsListUnit()->GetListSource(&type, &code);
  if (id >= 32845 && id <= 32883) {
    ui->Enable(TRUE);
    ui->SetCheck(g >= 0 && type + 32845 == static_cast<int>(id));
  } else if (IsExtListCommand(id)) {
    ui->Enable(TRUE);
    ui->SetCheck(g >= 0 && type + 9250 == static_cast<int>(id));
  } else if (IsExtCategoryCommand(id)) {
    ui->Enable(TRUE);
    ui->SetCheck(g >= 0 && code + kExtCategorySpan.tick == static_cast<int>(id));
  } else if (const CommandSpan* s = FindSpan(id)) {
    ui->Enable(TRUE);
    ui->SetCheck(g >= 0 && code + s->tick == static_cast<int>(id));
  } else if (IsStrategyUnitCommand(id)) {
    // The my-strategies unit checks and names its own items; without one they are disabled.
    const BOOL unit = IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 37;
    if (!unit || !m_Slots.pUnit[a]->UnitProc(kUmUpdateCommand, 0, reinterpret_cast<LPARAM>(ui))) ui->Enable(FALSE);
  } else if (IsStrategyBoardCommand(id)) {
    ui->Enable(IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 39);
  } else if (id == 32790 || (id >= 32795 && id <= 32799)) {
    const BOOL activeGrid = IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 8;
    const int t = IsSlotUsable(a, kSlotLiveWithKind) ? m_nUnitType[a] : -1;
    const BOOL option = t == 37 || (t >= 39 && t <= 45);
    BOOL on = FALSE;
    if (activeGrid) {
      // With rows; the list edits only while the grid shows a user sector.
      IListUnit* grid = m_Slots.pUnit[a]->AsListUnit();
      int row = 0, listType = -1, listCode = -1;
      on = grid->GetList(&row, 1) > 0;
      if (on && id != 32790) {
        grid->GetListSource(&listType, &listCode);
        on = IsUserBlockType(listType, listCode);
      }
    } else if (option) {
      on = TRUE;
    }
    ui->Enable(on);
  } else {
    return FALSE;
  }
  return TRUE;
}
