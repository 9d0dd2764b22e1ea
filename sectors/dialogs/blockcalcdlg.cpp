// The security group calculator: the chooser's groups, the operation and the result list.
#include "sectors/dialogs/blockcalcdlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "sectors/blocks/customblocks.h"
#include "units/frameservices.h"

namespace {
constexpr int kResultIcon = 148;
const char* const kOps[3] = {"并集(A∪B)", "差集(A－B)", "交集(A∩B)"};
}  // namespace

BEGIN_MESSAGE_MAP(CBlockCalcDlg, CDialog)
  ON_BN_CLICKED(CBlockCalcDlg::kChooseA, OnChooseA)
  ON_BN_CLICKED(CBlockCalcDlg::kChooseB, OnChooseB)
  ON_BN_CLICKED(CBlockCalcDlg::kCalc, OnCalc)
  ON_NOTIFY(NM_DBLCLK, CBlockCalcDlg::kResult, OnResultDblClk)
END_MESSAGE_MAP()

CBlockCalcDlg::CBlockCalcDlg(CWnd* parent) : CDialog(IDD, parent) {
  m_groupA.nKind = m_groupA.nNumber = -1;
  m_groupB.nKind = m_groupB.nNumber = -1;
}

BOOL CBlockCalcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_labelA.SubclassDlgItem(kLabelA, this);
  m_labelB.SubclassDlgItem(kLabelB, this);
  m_labelA.SetTextColor(RGB(0, 0, 255));
  m_labelB.SetTextColor(RGB(0, 0, 255));
  if (auto* op = static_cast<CComboBox*>(GetDlgItem(kOp))) {
    for (const char* text : kOps) op->AddString(ToTradStr(text));
    op->SetItemHeight(0, 16);
    op->SetCurSel(0);
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kResult))) {
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
      if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kResultIcon)))
        m_images.Add(icon);
    list->SetImageList(&m_images, LVSIL_SMALL);
    list->InsertColumn(0, "", LVCFMT_LEFT, 180);
  }
  return TRUE;
}

void CBlockCalcDlg::Choose(BlockRangeItem* group, int labelId) {
  CSelBlockDlg dlg(this);
  dlg.m_bSingle = TRUE;
  dlg.m_bWithExt = TRUE;
  if (dlg.DoModal() != IDOK || dlg.m_Range.items.empty()) return;
  *group = dlg.m_Range.items.front();
  const char* name = reinterpret_cast<const char*>(group->Caller);
  const std::string text(name, strnlen(name, sizeof group->Caller));
  (labelId == kLabelA ? m_labelA : m_labelB).SetText(ToTradStr(text.c_str()));
}

void CBlockCalcDlg::OnChooseA() { Choose(&m_groupA, kLabelA); }
void CBlockCalcDlg::OnChooseB() { Choose(&m_groupB, kLabelB); }

void CBlockCalcDlg::OnCalc() {
  if (m_groupA.nKind < 0 || m_groupB.nKind < 0) {
    AppMessageBox(m_hWnd, "请选择两个股票组合!", MB_ICONERROR);
    return;
  }
  auto* op = static_cast<CComboBox*>(GetDlgItem(kOp));
  const int operation = op ? op->GetCurSel() : 0;
  m_result.assign(kMaxCalcGp, 0);
  int count = 0;
  if (operation == kGroupUnion) {
    const GroupRecord groups[2] = {m_groupA, m_groupB};
    BOOL hasExt = FALSE;
    count = CollectStocksOfGroups(groups, 2, m_result.data(), kMaxCalcGp, TRUE, &hasExt);
  } else {
    std::vector<int> a(kMaxCalcGp), b(kMaxCalcGp);
    const int na = GetGroupStocks(m_groupA, a.data(), kMaxCalcGp);
    const int nb = GetGroupStocks(m_groupB, b.data(), kMaxCalcGp);
    count = CalcGroupLists(operation, a.data(), na, b.data(), nb, m_result.data(), kMaxCalcGp);
  }
  m_result.resize(static_cast<size_t>(std::max(count, 0)));
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kResult));
  if (list) list->DeleteAllItems();
  int row = 0;
  for (int index : m_result) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s || !list) continue;
    // Names are held in display form; the code is plain.
  char text[64];
    std::snprintf(text, sizeof text, "%-6.*s  %.*s", static_cast<int>(strnlen(s->Code, sizeof s->Code)),
                  s->Code, static_cast<int>(strnlen(s->Name, sizeof s->Name)), s->Name);
    const int r = list->InsertItem(row++, text, 0);
    list->SetItemData(r, static_cast<DWORD_PTR>(index));
  }
  char label[64];
  std::snprintf(label, sizeof label, "计算结果 共%d只", static_cast<int>(m_result.size()));
  SetDlgItemText(kCount, ToTradStr(label));
}

void CBlockCalcDlg::OnResultDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kResult));
  const int r = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (r < 0) return;
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(static_cast<int>(list->GetItemData(r))) : nullptr;
  if (!s) return;
  const std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
  ShowGpInActiveView(code.c_str(), s->nMarket);
}

// "存為板塊": the chooser names the sector; the result replaces or joins its members.
void CBlockCalcDlg::OnOK() {
  if (m_result.empty()) return;
  CAddToBlockDlg dlg(this);
  dlg.m_bChooseOnly = TRUE;
  if (dlg.DoModal() != IDOK || dlg.m_nChosen < -2) return;
  BOOL clear = FALSE;
  AskClearBlockBeforeAdd(dlg.m_nChosen, &clear, FALSE);
  SaveGpListToBlock(m_result.data(), static_cast<int>(m_result.size()), dlg.m_nChosen, TRUE, clear);
}
