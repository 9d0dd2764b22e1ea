// The batch operations: the list with its ticks, adding to a sector, deleting from the shown
// sector and the mark commands.
#include "sectors/dialogs/batchopdlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/marks.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/menu.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/markmngdlg.h"
#include "toolkit/marktextdlg.h"

namespace {
CListCtrl* ListOf(CWnd* d) { return static_cast<CListCtrl*>(d->GetDlgItem(CBatchOperateDlg::kList)); }
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }
}  // namespace

BEGIN_MESSAGE_MAP(CBatchOperateDlg, CDialog)
  ON_BN_CLICKED(CBatchOperateDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CBatchOperateDlg::kDelete, OnDelete)
  ON_BN_CLICKED(CBatchOperateDlg::kAll, OnAll)
  ON_BN_CLICKED(CBatchOperateDlg::kNone, OnNone)
  ON_BN_CLICKED(CBatchOperateDlg::kInvert, OnInvert)
  ON_BN_CLICKED(CBatchOperateDlg::kMarkMenu, OnMarkMenu)
  ON_COMMAND_RANGE(CBatchOperateDlg::kCmdFirst, CBatchOperateDlg::kCmdLast, OnMarkCommand)
END_MESSAGE_MAP()

CBatchOperateDlg::CBatchOperateDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CBatchOperateDlg::SetStocks(const int* indices, int count) {
  m_Stocks.clear();
  for (int i = 0; indices && i < count && i < kMaxStocks; ++i) m_Stocks.push_back(indices[i]);
}

BOOL CBatchOperateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  char caption[128];
  const int count = static_cast<int>(m_Stocks.size());
  if (m_bFromClipboard)
    std::snprintf(caption, sizeof caption, "从剪贴板监控到%d只品种信息", count);
  else if (m_bWholeReport)
    std::snprintf(caption, sizeof caption, "批量操作本报表中的所有品种[%d只]", count);
  else
    std::snprintf(caption, sizeof caption, "批量操作本屏品种[%d只] %s", count, m_bSortSuffix ? "排序顺序" : "");
  SetWindowText(ToTradStr(caption));
  if (CWnd* del = GetDlgItem(kDelete)) {
    if (m_bFromClipboard) del->ShowWindow(SW_HIDE);
    del->EnableWindow(!m_bNoDelete && IsUserBlockType(m_nListType, m_nBlockCode));
  }
  if (CListCtrl* list = ListOf(this)) {
    list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, ToTradStr("品种代码"), LVCFMT_LEFT, 75);
    list->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 110);
    int row = 0;
    for (int index : m_Stocks) {
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
      if (!s) continue;
      const int r = list->InsertItem(row++, Field(s->Code, sizeof s->Code).c_str());
      list->SetItemText(r, 1, Field(s->Name, sizeof s->Name).c_str());
      list->SetItemData(r, static_cast<DWORD_PTR>(index));
      if (m_bFromClipboard) list->SetCheck(r, TRUE);
    }
  }
  if (m_bTopMost) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

std::vector<int> CBatchOperateDlg::Ticked() const {
  std::vector<int> out;
  CListCtrl* list = ListOf(const_cast<CBatchOperateDlg*>(this));
  if (!list) return out;
  for (int i = 0; i < list->GetItemCount() && out.size() < kMaxStocks; ++i)
    if (list->GetCheck(i)) out.push_back(static_cast<int>(list->GetItemData(i)));
  return out;
}

void CBatchOperateDlg::OnAdd() {
  const std::vector<int> ticked = Ticked();
  if (ticked.empty()) {
    AppMessageBox(m_hWnd, "请在左边勾选需要加入板块的证券.", MB_ICONINFORMATION);
    return;
  }
  CAddToBlockDlg dlg(this);
  dlg.SetStocks(ticked.data(), static_cast<int>(ticked.size()));
  if (dlg.DoModal() != IDOK) return;
  RaiseBlockChanged();
  EndDialog(IDOK);
}

void CBatchOperateDlg::OnDelete() {
  const std::vector<int> ticked = Ticked();
  if (ticked.empty()) return;
  if (AppMessageBox(m_hWnd, "您确定从当前板块中删除这些品种吗?", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
    return;
  BOOL any = FALSE;
  for (int index : ticked)
    if (DelGpFromBlock(m_nListType, m_nBlockCode, index, FALSE)) any = TRUE;
  if (any) {
    m_bChanged = 1;
    RaiseBlockChanged();
  }
  EndDialog(IDOK);
}

void CBatchOperateDlg::OnAll() {
  if (CListCtrl* list = ListOf(this))
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, TRUE);
}

void CBatchOperateDlg::OnNone() {
  if (CListCtrl* list = ListOf(this))
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, FALSE);
}

void CBatchOperateDlg::OnInvert() {
  if (CListCtrl* list = ListOf(this))
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, !list->GetCheck(i));
}

void CBatchOperateDlg::OnMarkMenu() {
  HMENU menu = ::CreatePopupMenu();
  AppendMarkMenuItems(menu);
  CRect r;
  if (CWnd* b = GetDlgItem(kMarkMenu)) b->GetWindowRect(&r);
  ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, 0, m_hWnd, nullptr);
  ::DestroyMenu(menu);
}

void CBatchOperateDlg::OnMarkCommand(UINT id) {
  const int type = static_cast<int>(id) - kCmdFirst;
  const std::vector<int> ticked = Ticked();
  if (ticked.empty()) {
    AppMessageBox(m_hWnd, type == 0 ? "请在左边勾选需要取消标记的证券." : "请在左边勾选需要标记的证券.",
                  MB_ICONINFORMATION);
    if (CWnd* list = GetDlgItem(kList)) list->SetFocus();
    return;
  }
  for (int index : ticked) {
    StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) return;
    if (type == kMarkTypeText) {
      if (EditGpMarkText(this, s) != IDOK) break;
    } else {
      SetGpMark(s, type);
    }
  }
  RepaintActiveView();
}
