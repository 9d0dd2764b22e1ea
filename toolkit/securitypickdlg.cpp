// CSecurityPickDlg: the scope and filter rules, the market choice, the typed filter, the list of
// the store's securities and the result.
#include "toolkit/securitypickdlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"
#include "toolkit/ctlcommon.h"

namespace {

// The market choices: item data -1 every market of the scope, 0 Shenzhen, 1 Shanghai, 2 the
// extended markets.
enum MarketChoice { kChoiceAll = -1, kChoiceShenzhen = 0, kChoiceShanghai = 1, kChoiceExt = 2 };

bool StartsNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (!*text || std::toupper(static_cast<unsigned char>(*text)) !=
                      std::toupper(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

// A part of the text on whole characters.
bool ContainsWhole(const char* text, const char* part) {
  const size_t n = std::strlen(part);
  if (!n) return true;
  for (const char* p = text; *p; p += CharByteLength(p))
    if (std::strncmp(p, part, n) == 0) return true;
  return false;
}

}  // namespace

CSecurityPickDlg::CSecurityPickDlg(CWnd* parent) : CDialog(kSecurityPickDlgId, parent) {}

BOOL CSecurityPickDlg::Accepts(const StockInfo* info, int index, int scope, int filter) {
  if (!info) return FALSE;
  const BOOL ext = index >= kExtIndexBase;
  if (scope == kPickDomestic && ext) return FALSE;
  if (scope == kPickExtended && !ext) return FALSE;
  switch (filter) {
    case kPickMarket47: return ext && info->nMarket == 47;
    case kPickClass2: return ext && info->nType == 2;
    case kPickOptions:
      return ext && (info->nMarket == 8 || info->nMarket == 9 ||
                     (info->nMarket == 7 && (std::strncmp(info->Code, "IO", 2) == 0 ||
                                             std::strncmp(info->Code, "HO", 2) == 0)));
    default: return TRUE;
  }
}

BOOL CSecurityPickDlg::Matches(const StockInfo* info, const char* typed) {
  if (!info) return FALSE;
  if (!typed || !*typed) return TRUE;
  char code[sizeof info->Code + 1] = {}, py[sizeof info->PyCode + 1] = {},
       name[sizeof info->Name + 1] = {};
  std::memcpy(code, info->Code, sizeof info->Code);
  std::memcpy(py, info->PyCode, sizeof info->PyCode);
  std::memcpy(name, info->Name, sizeof info->Name);
  return StartsNoCase(code, typed) || StartsNoCase(py, typed) || ContainsWhole(name, typed);
}

CListBox* CSecurityPickDlg::List() const {
  return static_cast<CListBox*>(GetDlgItem(m_bSingle ? kSingleListId : kMultiListId));
}

BOOL CSecurityPickDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* other = GetDlgItem(m_bSingle ? kMultiListId : kSingleListId)) {
    other->ShowWindow(SW_HIDE);
    other->EnableWindow(FALSE);
  }
  FillMarkets();
  FillList();
  // Opens on the current security when the list shows it.
  if (m_pCurStock && g_pHqDataMgr) {
    const int index = g_pHqDataMgr->GetIndexOf(m_pCurStock);
    const auto at = std::find(m_shown.begin(), m_shown.end(), index);
    if (at != m_shown.end() && List()) {
      const int row = static_cast<int>(at - m_shown.begin());
      if (m_bSingle) List()->SetCurSel(row);
      else List()->SetSel(row, TRUE);
      List()->SetCaretIndex(row);
    }
  }
  if (CWnd* filter = GetDlgItem(kFilterId)) {
    GotoDlgCtrl(filter);
    return FALSE;
  }
  return TRUE;
}

void CSecurityPickDlg::FillMarkets() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kMarketId));
  if (!box) return;
  box->ResetContent();
  auto add = [box](const char* gb, int choice) {
    const int at = box->AddString(ToTradStr(gb));
    box->SetItemData(at, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(choice)));
  };
  add("全部", kChoiceAll);
  if (m_nScope != kPickExtended && m_nFilter == kPickGeneral) {
    add("深圳", kChoiceShenzhen);
    add("上海", kChoiceShanghai);
  }
  if (m_nScope != kPickDomestic && g_pHqDataMgr && g_pHqDataMgr->GetExtCount() > 0)
    add("扩展市场", kChoiceExt);
  box->SetCurSel(0);
}

void CSecurityPickDlg::FillList() {
  m_shown.clear();
  CListBox* list = List();
  if (!list) return;
  auto* box = static_cast<CComboBox*>(GetDlgItem(kMarketId));
  const int sel = box ? box->GetCurSel() : -1;
  const int choice = sel >= 0 ? static_cast<int>(static_cast<LONG_PTR>(box->GetItemData(sel)))
                              : kChoiceAll;
  CString typed;
  GetDlgItemText(kFilterId, typed);
  if (g_pHqDataMgr) {
    auto scan = [&](int index) {
      const StockInfo* info = g_pHqDataMgr->GetStockByIndex(index);
      if (!Accepts(info, index, m_nScope, m_nFilter)) return;
      const BOOL ext = index >= kExtIndexBase;
      if (choice == kChoiceExt && !ext) return;
      if ((choice == kChoiceShenzhen || choice == kChoiceShanghai) &&
          (ext || info->nMarket != choice))
        return;
      if (Matches(info, typed)) m_shown.push_back(index);
    };
    const int domestic = g_pHqDataMgr->GetStockCount(10);
    for (int i = 0; i < domestic; ++i) scan(i);
    const int ext = g_pHqDataMgr->GetExtCount();
    for (int i = 0; i < ext; ++i) scan(kExtIndexBase + i);
  }
  list->SetRedraw(FALSE);
  list->ResetContent();
  for (const int index : m_shown) {
    const StockInfo* info = g_pHqDataMgr->GetStockByIndex(index);
    char code[sizeof info->Code + 1] = {}, name[sizeof info->Name + 1] = {};
    std::memcpy(code, info->Code, sizeof info->Code);
    std::memcpy(name, info->Name, sizeof info->Name);
    char row[80];
    std::snprintf(row, sizeof row, "%-8s %s", code, name);
    list->SetItemData(list->AddString(row), static_cast<DWORD_PTR>(index));
  }
  list->SetRedraw(TRUE);
  list->Invalidate();
  char count[48];
  std::snprintf(count, sizeof count, "%d", static_cast<int>(m_shown.size()));
  SetDlgItemText(kCountId, count);
}

BOOL CSecurityPickDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if ((id == kMarketId && code == CBN_SELCHANGE) || (id == kFilterId && code == EN_CHANGE)) {
    FillList();
    return TRUE;
  }
  if (id == kSingleListId && code == LBN_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSecurityPickDlg::OnOK() {
  m_SelIndex.clear();
  if (CListBox* list = List()) {
    if (m_bSingle) {
      const int row = list->GetCurSel();
      if (row >= 0) m_SelIndex.push_back(static_cast<int>(list->GetItemData(row)));
    } else {
      const int n = list->GetSelCount();
      std::vector<int> rows(static_cast<size_t>(std::max(n, 0)));
      if (n > 0) list->GetSelItems(n, rows.data());
      for (int row : rows) {
        if (static_cast<int>(m_SelIndex.size()) == kPickMaxCount) break;
        m_SelIndex.push_back(static_cast<int>(list->GetItemData(row)));
      }
    }
  }
  m_nSelCount = static_cast<int>(m_SelIndex.size());
  EndDialog(IDOK);
}
