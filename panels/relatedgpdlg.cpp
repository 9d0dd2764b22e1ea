// CRelatedGpDlg (see relatedgpdlg.h).
#include "panels/relatedgpdlg.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/rightsrecord.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/win/commctrl.h"
#include "records/stockrecs.h"
#include "toolkit/iconlist.h"
#include "units/frameservices.h"

namespace {

// strnlen stops at the field's width, so a code or name that fills its array with no terminating
// zero is read without running past it.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

}  // namespace

CRelatedGpDlg::CRelatedGpDlg(CWnd* parent) : CDialog(kRelatedGpTemplate, parent) {}

BOOL CRelatedGpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcRelatedList));
  if (!list) return TRUE;
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  // The item images stay in m_Icons, a member, because a list control refers to an assigned image
  // list rather than copying it. Each row uses image 0.
  if (MakeOneIconList(&m_Icons, 324)) list->SetImageList(&m_Icons, LVSIL_SMALL);
  list->InsertColumn(0, ToTradStr("品种代码"), LVCFMT_LEFT, 60);
  list->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 110);
  list->InsertColumn(2, ToTradStr("类型"), LVCFMT_LEFT, 60);
  m_nRelated = FindRelated(m_Related, kRelatedGpMax);
  // FindRelated is virtual and its result is clamped at both ends, since m_nRelated bounds the
  // loop below and the entry check in ViewSelected.
  if (m_nRelated < 0) m_nRelated = 0;
  if (m_nRelated > kRelatedGpMax) m_nRelated = kRelatedGpMax;
  int row = 0;
  for (int i = 0; i < m_nRelated; ++i) {
    const RelationRecord& e = m_Related[i];
    const std::string code = Field(e.Code, sizeof e.Code);
    // An entry with no code gets no row, so row numbers and entry numbers can part: with entry 1
    // empty, entries 0 and 2 stand in rows 0 and 1.
    if (code.empty()) continue;
    // Home entries take the name of the store's security; others keep their own (as stored: GB).
    std::string name = ToTradStr(Field(reinterpret_cast<const char*>(e.Reserved13), sizeof e.Reserved13).c_str());
    if ((e.nMarket == 0 || e.nMarket == 1) && g_pHqDataMgr) {
      const int at = g_pHqDataMgr->GetIndexByNumCode(std::atol(code.c_str()), e.nMarket);
      if (const StockInfo* s = at >= 0 ? g_pHqDataMgr->GetStockByIndex(at) : nullptr) name = s->Name;
    }
    const int item = list->InsertItem(row++, code.c_str(), 0);
    list->SetItemText(item, 1, name.c_str());
    list->SetItemText(item, 2, ToTradStr(Field(e.Kind, sizeof e.Kind).c_str()));
    // Keeps the entry's index in m_Related; ViewSelected reads it back instead of trusting the row
    // number.
    list->SetItemData(item, static_cast<DWORD_PTR>(i));
  }
  return TRUE;
}

int CRelatedGpDlg::ResolveEntry(const RelationRecord& e, bool hkRealTimeRight) {
  if (!g_pHqDataMgr) return -1;
  const std::string code = Field(e.Code, sizeof e.Code);
  auto ext = [&](int market) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code.c_str());
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  };
  // The length test comes before the market test, so a five-character code goes through the
  // extended markets even if its nMarket is 0 or 1.
  if (code.size() == 5) {
    int found = hkRealTimeRight ? -1 : ext(71);
    if (found < 0) found = ext(31);
    if (found < 0) found = ext(48);
    return found;
  }
  if (e.nMarket == 0 || e.nMarket == 1) return g_pHqDataMgr->GetIndexByNumCode(std::atol(code.c_str()), e.nMarket);
  // With host 1 online the entry's own market must match; otherwise the search goes by code alone
  // and nMarket plays no part.
  if (g_bHostOnline[1]) return ext(e.nMarket);
  const StockInfo* s = g_pHqDataMgr->FindStockByCode(code.c_str(), TRUE);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

int CRelatedGpDlg::FindRelated(RelationRecord* out, int capacity) {
  return m_pStock && g_pHqDataMgr ? g_pHqDataMgr->FindRelatedStocks(m_pStock, out, capacity) : 0;
}

void CRelatedGpDlg::ShowSecurity(int index) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (s) ShowGpInActiveView(s->Code, s->nMarket);
}

BOOL CRelatedGpDlg::ViewSelected() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcRelatedList));
  // A missing list and an empty selection both end as -1.
  const int sel = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (sel < 0) return FALSE;
  const int entry = static_cast<int>(list->GetItemData(sel));
  if (entry < 0 || entry >= m_nRelated) return FALSE;
  // Runs before ResolveEntry, and for five-character codes only. Its result is not looked at: the
  // lookup goes on with what the store holds then.
  if (Field(m_Related[entry].Code, sizeof m_Related[entry].Code).size() == 5) ConnectDsHost(1, nullptr, 0);
  const int index = ResolveEntry(m_Related[entry], g_UserRight.bHKRight != 0);
  if (index < 0) return FALSE;
  ShowSecurity(index);
  return TRUE;
}

// The base OnOK is not called, which is what keeps the dialog open after a security is shown.
void CRelatedGpDlg::OnOK() { ViewSelected(); }

BOOL CRelatedGpDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  // The hint asks for a double click: it views the row as "查看" does.
  if (h && h->idFrom == kIdcRelatedList && h->code == static_cast<UINT>(NM_DBLCLK)) {
    ViewSelected();
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}
