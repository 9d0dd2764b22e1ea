// CHqGrid's editing of a user sector in place: moving the cursor security up, down, to the top or
// the bottom, deleting securities, adding them to my-stocks, and the rows following each edit.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/hqgrid.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/batchopdlg.h"
#include "sectors/dialogs/zxgsync.h"
#include "toolkit/marktextdlg.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace {

constexpr UINT kGridMenuResource = 455;
constexpr int kStatMenuIndex = 20;
constexpr UINT kCmdStatFirst = 33744;
constexpr UINT kCmdRefreshCombo = 34024;

HWND MainHwnd() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

}  // namespace

BOOL CHqGrid::IsEditableList() const { return IsUserBlockType(m_nListType, m_nListCode); }

int CHqGrid::SectorNumber() const {
  return m_nListType == 15 ? 0 : m_nListType == 16 ? 1 : m_nListCode + 2;
}

std::vector<int> CHqGrid::SelectedSecurities() const {
  std::vector<int> out;
  for (const GridSelItem& s : m_Selection)
    if (s.bSelected) out.push_back(s.nIndex);
  return out;
}

// Moves act only on an editable list, and not while it is sorted.
BOOL CHqGrid::RefuseRowMove() const {
  if (!IsEditableList()) return TRUE;
  if (m_nSortPos == 0) return FALSE;
  AppMessageBox(MainHwnd(), "排序状态下,不能调整板块中品种的位置!", MB_OK | MB_ICONWARNING);
  return TRUE;
}

// After the cursor moved: the two securities swapped in the sector and in the rows, and the page
// painted again (with new figures when it scrolled).
void CHqGrid::FinishRowMove(int oldRow, int oldTop) {
  const int a = GetRow(oldRow), b = GetRow(m_nCurRow);
  if (a >= 0 && b >= 0 && a != b) {
    // The rows follow the sector file; when it was not rewritten they are read from it again.
    if (!SwapBlockGp(SectorNumber(), a, b)) {
      if (m_pOwner) m_pOwner->ReloadList();
      return;
    }
    ReorderRowsInMemory(a, b, TRUE, FALSE);
  }
  m_nRefreshMode = m_nTopRow != oldTop ? 1 : 0;
  Refresh(FALSE, FALSE);
  if (m_pOwner) m_pOwner->SetScrollPos(FALSE, m_nCurRow);
}

void CHqGrid::MoveRowUp() {
  if (RefuseRowMove() || m_nCurRow < 0 || m_nRowCount <= 0) return;
  if (m_nCurRow < m_nTopRow) m_nCurRow = m_nTopRow;
  const int old = m_nCurRow, oldTop = m_nTopRow;
  if (m_nCurRow > 0) {
    if (m_nCurRow == m_nTopRow)
      m_nTopRow = std::max(0, m_nTopRow - (m_bPageMode ? m_nPageRows : 1));
    --m_nCurRow;
  } else {
    m_nCurRow = m_nRowCount - 1;
    if (m_nRowCount > m_nPageRows) m_nTopRow = m_nRowCount - m_nPageRows;
  }
  FinishRowMove(old, oldTop);
}

void CHqGrid::MoveRowDown() {
  if (RefuseRowMove() || m_nCurRow < 0 || m_nRowCount <= 0) return;
  const int bottom = std::min(m_nTopRow + m_nPageRows, m_nRowCount) - 1;
  if (m_nCurRow > bottom) m_nCurRow = bottom;
  const int old = m_nCurRow, oldTop = m_nTopRow;
  if (m_nCurRow >= m_nRowCount - 1) {
    m_nCurRow = 0;
    m_nTopRow = 0;
  } else {
    if (m_nCurRow == bottom) m_nTopRow = m_bPageMode ? bottom + 1 : m_nTopRow + 1;
    ++m_nCurRow;
  }
  FinishRowMove(old, oldTop);
}

void CHqGrid::MoveRowToEnd(BOOL first) {
  if (RefuseRowMove() || m_nRowCount < 1) return;
  const int security = GetCurrentIndex();
  if (security < 0) return;
  const int target = first ? m_Rows[0] : m_Rows[m_nRowCount - 1];
  if (!MoveBlockGp(SectorNumber(), security, target, first)) {
    if (m_pOwner) m_pOwner->ReloadList();
    return;
  }
  ReorderRows(security, target, FALSE, first);
  int32_t* end = m_Rows + m_nRowCount;
  int32_t* at = std::find(m_Rows, end, security);
  if (at != end) m_nCurRow = static_cast<int>(at - m_Rows);
  RaiseBlockChanged();
}

void CHqGrid::ReorderRows(int a, int b, BOOL swap, BOOL before) {
  if (!ReorderRowsInMemory(a, b, swap, before)) return;
  m_nRefreshMode = 0;
  Refresh(FALSE, FALSE);
}

BOOL CHqGrid::ReorderRowsInMemory(int a, int b, BOOL swap, BOOL before) {
  int32_t* rows = m_Rows;
  int32_t* end = rows + m_nRowCount;
  int32_t* pa = std::find(rows, end, a);
  int32_t* pb = std::find(rows, end, b);
  if (pa == end || pb == end || pa == pb) return FALSE;
  const int ia = static_cast<int>(pa - rows), ib = static_cast<int>(pb - rows);
  const int last = m_nRowCount - 1;
  if (swap) {
    if (ia == 0 && ib == last)
      std::rotate(rows, rows + 1, end);
    else if (ia == last && ib == 0)
      std::rotate(rows, rows + last, end);
    else
      std::swap(*pa, *pb);
  } else {
    // a out, then in before or after b (b's place after a left).
    int32_t* from = pa;
    if (ia < ib) std::rotate(from, from + 1, pb + (before ? 0 : 1));
    else std::rotate(pb + (before ? 0 : 1), from, from + 1);
  }
  return TRUE;
}

int CHqGrid::DeleteFromSector() {
  if (!IsEditableList()) return 0;
  int changed = 0;
  const std::vector<int> marked = SelectedSecurities();
  if (!marked.empty()) {
    if (AppMessageBox(MainHwnd(), "您确实想从当前板块中删除这些品种吗?",
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return 0;
    for (int s : marked)
      if (DelGpFromBlock(m_nListType, m_nListCode, s, FALSE)) changed = 1;
    if (changed) m_Selection.clear();
  } else if (DelGpFromBlock(m_nListType, m_nListCode, GetCurrentIndex(), TRUE)) {
    if (g_ModuleEntry.pTFrame_ShowNotify && m_pOwnerWnd && m_pOwnerWnd->m_hWnd) {
      CPoint p(m_rcUnit.left, m_rcUnit.top);
      m_pOwnerWnd->ClientToScreen(&p);
      g_ModuleEntry.pTFrame_ShowNotify(m_pOwnerWnd->m_hWnd, "", ToTradStr("从板块中删除成功"), 0, 0,
                                       0, p.x, p.y, 0);
    }
    RemoveCurrentRow();
  }
  RaiseBlockChanged();
  return changed;
}

void CHqGrid::RemoveCurrentRow() {
  if (m_nCurRow < 0 || m_nCurRow >= m_nRowCount) return;
  if (m_nPageRows == 1 && m_nTopRow > 0) --m_nTopRow;
  const int security = m_Rows[m_nCurRow];
  // The unsorted rows hold as many entries as the rows.
  int32_t* origEnd = m_OrigRows + m_nRowCount;
  int32_t* o = std::find(m_OrigRows, origEnd, security);
  if (o != origEnd) std::copy(o + 1, origEnd, o);
  std::copy(m_Rows + m_nCurRow + 1, m_Rows + m_nRowCount, m_Rows + m_nCurRow);
  --m_nRowCount;
  if (m_nCurRow >= m_nRowCount) m_nCurRow = std::max(0, m_nRowCount - 1);
  if (m_pOwner) {
    m_pOwner->OnGridLayoutChanged();
    m_pOwner->SetScrollPos(FALSE, m_nCurRow);
  }
  Refresh(TRUE, FALSE);
}

void CHqGrid::AddToMyStocks() {
  const std::vector<int> marked = SelectedSecurities();
  if (marked.empty()) {
    AddToZxg(GetCurrentIndex());
    return;
  }
  for (int index : marked) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) break;
    char code[sizeof s->Code + 1] = {};
    std::memcpy(code, s->Code, sizeof s->Code);
    if (!AddGpToBlock(0, code, s->nMarket, TRUE)) break;
  }
  RaiseBlockChanged();
}

void CHqGrid::AddToSector() {
  const std::vector<int> marked = SelectedSecurities();
  if (marked.empty()) {
    const int index = GetCurrentIndex();
    if (index >= 0) ShowAddToBlockDlg(index);
    return;
  }
  CAddToBlockDlg dlg(m_pOwnerWnd);
  dlg.SetStocks(marked.data(), static_cast<int>(marked.size()));
  if (dlg.DoModal() == IDOK) RaiseBlockChanged();
}

void CHqGrid::ShowSectorsOfSecurity(int index) {
  if (index < 0) return;
  m_Selection.clear();
  ShowGpInBlocksDlg(index);
}

void CHqGrid::ShowCornerMenu(BOOL fromCommand, int x, int y) {
  if (!fromCommand && !GetCornerRect().PtInRect(CPoint(x, y))) return;
  if (m_nListCode == 3337) {
    if (HWND main = MainHwnd()) PostMessage(main, WM_COMMAND, 928, 0);
    return;
  }
  CMenu menu;
  if (!menu.LoadMenu(kGridMenuResource)) return;
  CMenu* stats = menu.GetSubMenu(kStatMenuIndex);
  if (!stats) return;
  for (int n = 0; n < kGridStatRows; ++n)
    stats->CheckMenuItem(kCmdStatFirst + n, MF_BYCOMMAND | (IsStatRowOn(n) ? MF_CHECKED : MF_UNCHECKED));
  // On my-stocks with a sync feature: its commands above "报价操作", which opens the statistics.
  CMenu sync;
  if (m_nListType == 15 && (EmbUiSettings.CanUpDownDiyData || EmbUiSettings.CanUpDownZXG) && sync.CreatePopupMenu()) {
    auto item = [&](UINT id, const char* gb) { sync.AppendMenu(MF_STRING, id, ToTradStr(gb)); };
    if (EmbUiSettings.CanUpDownDiyData) {
      item(kCmdDiyUpload, "上传所有个性化数据");
      item(kCmdDiyDownload, "下载所有个性化数据");
    } else if (UserSettings.AutoCloud) {
      item(kCmdZxgSyncSet, "个性化同步设置");
    } else {
      item(kCmdZxgUpload, "上传自选股");
      item(kCmdZxgDownload, "下载自选股");
      // This edition's broker number is never 23: the per-account switch alone decides.
      if (EmbUiSettings.ZXGUseZjzh) {
        sync.AppendMenu(MF_SEPARATOR);
        item(kCmdZxgToTrade, "独立行情自选股同步到交易自选股");
        item(kCmdTradeToZxg, "交易自选股同步到独立行情自选股");
      }
    }
    sync.AppendMenu(MF_SEPARATOR);
    sync.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(stats->GetSafeHmenu()), ToTradStr("报价操作"));
  }
  if (m_nListType == 20) {
    stats->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR, UINT_PTR{0}, static_cast<LPCSTR>(nullptr));
    stats->InsertMenu(0, MF_BYPOSITION | MF_STRING, UINT_PTR{kCmdRefreshCombo}, ToTradStr("刷新组合品种行情"));
  }
  const CRect corner = GetCornerRect();
  POINT pt{corner.left, corner.bottom};
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) ::ClientToScreen(m_pOwnerWnd->m_hWnd, &pt);
  HWND owner = MainHwnd();
  if (!owner && m_pOwnerWnd) owner = m_pOwnerWnd->GetSafeHwnd();
  HMENU shown = sync.GetSafeHmenu() ? sync.GetSafeHmenu() : stats->GetSafeHmenu();
  ::TrackPopupMenu(shown, TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, 0, owner, nullptr);
  // The statistics menu belongs to the menu resource.
  if (sync.GetSafeHmenu()) ::RemoveMenu(sync.GetSafeHmenu(), sync.GetMenuItemCount() - 1, MF_BYPOSITION);
}

void CHqGrid::DropRow(int security, int y) {
  const int top = m_rcUnit.top + m_nBandH + m_nBodyTop;
  if (m_nRowCount <= 0 || m_nRowH <= 0) return;
  const int row = std::clamp((y - top) / m_nRowH + m_nTopRow, 0, m_nRowCount - 1);
  const int target = GetRow(row);
  if (target < 0 || target == security || security < 0 || RefuseRowMove()) return;
  if (!MoveBlockGp(SectorNumber(), security, target, TRUE)) {
    if (m_pOwner) m_pOwner->ReloadList();
    return;
  }
  m_nCurRow = row;
  ReorderRows(security, target, FALSE, TRUE);
  RaiseBlockChanged();
}

std::vector<int> CHqGrid::MarkTargets() const {
  std::vector<int> out = SelectedSecurities();
  if (out.empty() && GetCurrentIndex() >= 0) out.push_back(GetCurrentIndex());
  return out;
}

void CHqGrid::SetMark(UINT command) {
  if (command < 33782 || command > 33797 || !g_pHqDataMgr) return;
  const int type = static_cast<int>(command) - 33781;
  for (int index : MarkTargets()) {
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s) continue;
    if (type == kMarkTypeText) {
      if (EditGpMarkText(m_pOwnerWnd, s) != IDOK) break;
    } else {
      SetGpMark(s, type);
    }
  }
  Refresh(FALSE, FALSE);
}

BOOL CHqGrid::BatchOperate() {
  if (m_nRowCount <= 0) return FALSE;
  HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  BOOL whole = IsWholeListOnPage();
  if (!whole)
    whole = AppMessageBox(owner,
                          "选择批量操作方式：\r\n\r\n选择[是]操作本报表中的所有品种，选择[否]仅操作本屏品种",
                          MB_YESNO | MB_ICONQUESTION) == IDYES;
  std::vector<int> stocks;
  const int first = whole ? 0 : m_nTopRow;
  const int last = whole ? m_nRowCount : std::min(m_nRowCount, m_nTopRow + m_nPageRows);
  for (int pos = first; pos < last; ++pos)
    if (GetRow(pos) >= 0) stocks.push_back(GetRow(pos));
  CBatchOperateDlg dlg(m_pOwnerWnd);
  dlg.SetStocks(stocks.data(), static_cast<int>(stocks.size()));
  dlg.m_nListType = m_nListType;
  dlg.m_nBlockCode = m_nListCode;
  dlg.m_bNoDelete = 0;
  dlg.m_bWholeReport = whole && !IsWholeListOnPage();
  dlg.m_bSortSuffix = IsSorted();
  dlg.DoModal();
  return dlg.m_bChanged;
}

void CHqGrid::ClearMarks() {
  if (!g_pHqDataMgr) return;
  for (int index : MarkTargets())
    if (StockInfo* s = g_pHqDataMgr->GetStockByIndex(index)) SetGpMark(s, 0);
  Refresh(FALSE, FALSE);
}

int BuildCompanionRecord(const std::vector<int>& securities, BYTE* record) {
  std::memset(record, 0, kImSwapRecordSize);
  const int32_t kind = 1;
  std::memcpy(record + 4, &kind, sizeof kind);
  std::string text;
  for (int index : securities) {
    if (text.size() > kCompanionTextMax) break;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    char item[64];
    std::snprintf(item, sizeof item, "%d#%.*s,", s->nMarket,
                  static_cast<int>(strnlen(s->Code, sizeof s->Code)), s->Code);
    // The text stops before the record's end: at most 2322 - 264 bytes.
    if (text.size() + std::strlen(item) > kImSwapRecordSize - kCompanionTextAt) break;
    text += item;
  }
  const int32_t len = static_cast<int32_t>(text.size());
  std::memcpy(record + kCompanionTextAt - 4, &len, sizeof len);
  std::memcpy(record + kCompanionTextAt, text.data(), text.size());
  return len;
}

void CHqGrid::SendToCompanion() {
  BYTE record[kImSwapRecordSize];
  BuildCompanionRecord(MarkTargets(), record);
  if (!SendImSwapData(record))
    AppMessageBox(MainHwnd(), "发送失败!", MB_OK | MB_ICONERROR);
}
