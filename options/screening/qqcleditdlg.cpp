// The custom strategy editor and the buy/sell and call/put box fillers.
#include "options/screening/qqcleditdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "options/contracts/optionchain.h"
#include "options/screening/qqclfilterdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"

// Lets the user build a strategy of one to four option legs by hand. The choices cascade: the
// product decides the months, and a leg's month and call/put side decide its contract list, so the
// boxes are filled in that order and refilled from the changed one onwards. Box positions double
// as data: they index the product's month table and become the bs and cp values of the legs, while
// contract boxes carry the security index as item data. OnOK gathers the legs into m_result and
// sets m_accepted once they pass its checks.
void FillBuySellBox(CComboBox* box) {
  if (!box) return;
  box->ResetContent();
  box->AddString(ToTradStr("买入"));
  box->AddString(ToTradStr("卖出"));
  box->SetCurSel(0);
}

void FillCallPutBox(CComboBox* box) {
  if (!box) return;
  box->ResetContent();
  // The call word must stay first: FillLegContracts reads position 0 as the calls column and 1 as
  // the puts, and OnOK stores the position as cp.
  box->AddString(ToTradStr(GetOptionSideName(TRUE)));
  box->AddString(ToTradStr(GetOptionSideName(FALSE)));
  box->SetCurSel(0);
}

// Leg 1 has a separate month handler because its month may be copied to the other legs; legs 2 to
// 4 send two boxes each to one handler.
BEGIN_MESSAGE_MAP(CQQClEditDlg, CDialog)
  ON_CBN_SELCHANGE(CQQClEditDlg::kIdcProduct, OnSelchangeProduct)
  ON_CBN_SELCHANGE(CQQClEditDlg::kIdcLegCount, OnSelchangeLegCount)
  ON_CBN_SELCHANGE(2113, OnSelchangeLeg1Month)
  ON_CBN_SELCHANGE(2122, OnSelchangeLeg1Side)
  ON_CBN_SELCHANGE(2114, OnSelchangeLeg2)
  ON_CBN_SELCHANGE(2123, OnSelchangeLeg2)
  ON_CBN_SELCHANGE(2119, OnSelchangeLeg3)
  ON_CBN_SELCHANGE(2124, OnSelchangeLeg3)
  ON_CBN_SELCHANGE(2121, OnSelchangeLeg4)
  ON_CBN_SELCHANGE(2126, OnSelchangeLeg4)
END_MESSAGE_MAP()

namespace {

// Products whose underlying is in these markets get one month for the whole strategy
// (m_singleMonth).
bool CommodityMarket(int market) { return market >= 28 && market <= 30; }

}  // namespace

CQQClEditDlg::CQQClEditDlg(CWnd* parent) : CDialog(IDD, parent) {}

CComboBox* CQQClEditDlg::Box(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

void CQQClEditDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int k = 0; k < 4; ++k) DDX_Text(pDX, kIdcQty[k], m_qty[k]);
  DDX_Text(pDX, kIdcName, m_name);
}

int CQQClEditDlg::ProductUnderlying(int p) const {
  const FuturesProduct* fp = GetFuturesProduct(p);
  if (!fp || !g_pHqDataMgr) return -1;
  return g_pHqDataMgr->GetIndexByMarketCode(fp->MainCode, fp->nMarket);
}

BOOL CQQClEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CEdit* name = static_cast<CEdit*>(GetDlgItem(kIdcName))) name->LimitText(kNameChars);
  for (int id : {kIdcProduct, kIdcLegCount})
    CQQClFilterDlg::SetComboItemHeight(Box(id));
  for (int k = 0; k < 4; ++k)
    for (int id : {kIdcBuySell[k], kIdcMonth[k], kIdcCallPut[k], kIdcContract[k]})
      CQQClFilterDlg::SetComboItemHeight(Box(id));
  // Comes before the month boxes, which are filled from the m_product settled here.
  FillProducts();
  m_legCount = std::clamp(m_legCount, 1, kMaxClLegs);
  if (CComboBox* legs = Box(kIdcLegCount)) {
    for (const char* t : {"一腿", "二腿", "三腿", "四腿"}) legs->AddString(ToTradStr(t));
    legs->SetCurSel(m_legCount - 1);
  }
  for (int k = 0; k < 4; ++k) {
    FillBuySellBox(Box(kIdcBuySell[k]));
    FillMonthBox(Box(kIdcMonth[k]));
    FillCallPutBox(Box(kIdcCallPut[k]));
  }
  if (UserSettings.QQDiyGlbd)
    if (CWnd* w = GetDlgItem(kIdcProduct)) w->EnableWindow(FALSE);
  ShowLegRows();
  // Needs the month and side boxes filled and selected, as the contract lists are built from their
  // selections.
  RefreshLegContracts(-1);
  // The base OnInitDialog has already filled the edits, so the new quantities need the second
  // UpdateData to show.
  for (int& q : m_qty) q = 1;
  UpdateData(FALSE);
  return TRUE;
}

void CQQClEditDlg::FillProducts() {
  CComboBox* box = Box(kIdcProduct);
  if (!box) return;
  box->ResetContent();
  const int count = GetFuturesProductCount();
  for (int p = 0; p < count; ++p) {
    const FuturesProduct* fp = GetFuturesProduct(p);
    char text[96];
    std::snprintf(text, sizeof text, "%-6s - %s", fp->Code, fp->Name);
    box->AddString(ToTradStr(text));
  }
  // With this setting the product follows the underlying already held in m_underlying; the first
  // product that matches wins. Without a match m_product stands, or 0 if it is out of range.
  if (UserSettings.QQDiyGlbd) {
    for (int p = 0; p < count; ++p)
      if (m_underlying >= 0 && ProductUnderlying(p) == m_underlying) {
        m_product = p;
        break;
      }
  }
  if (m_product < 0 || m_product >= count) m_product = 0;
  m_underlying = ProductUnderlying(m_product);
  const StockInfo* s = g_pHqDataMgr && m_underlying >= 0 ? g_pHqDataMgr->GetStockByIndex(m_underlying) : nullptr;
  if (!s) return;
  if (CommodityMarket(s->nMarket)) {
    m_singleMonth = 1;
    EnableLaterMonths();
  }
  box->SetCurSel(m_product);
}

void CQQClEditDlg::EnableLaterMonths() {
  // Leg 1's month box stays enabled, since OnSelchangeLeg1Month passes its choice on to these.
  for (int k = 1; k < 4; ++k)
    if (CWnd* w = GetDlgItem(kIdcMonth[k])) w->EnableWindow(m_singleMonth == 0);
}

void CQQClEditDlg::FillMonthBox(CComboBox* box) {
  if (!box) return;
  box->ResetContent();
  const FuturesProduct* fp = GetFuturesProduct(m_product);
  // Bounded by the table size so that the loop stays inside lMonthKey. The unary plus hands clamp
  // a plain value instead of a reference to the field.
  const int months = fp ? std::clamp<int>(+fp->nCount, 0, kProductMonths) : 0;
  for (int p = 0; p < months; ++p) {
    const int code = static_cast<int>(fp->lMonthKey[p]);
    // The last four digits are year and month: a code ending in 2609 shows as 2026 and 09. Series
    // 1 adds "-A", as 64 + 1 is the character A.
    const int yymm = code % 10000;
    char text[32], series[8] = "";
    if (OptionMonthSeries(code) > 0) std::snprintf(series, sizeof series, "-%c", 64 + OptionMonthSeries(code));
    std::snprintf(text, sizeof text, "20%02d年%02d月%s", yymm / 100, yymm % 100, series);
    box->AddString(ToTradStr(text));
  }
  box->SetCurSel(0);
}

void CQQClEditDlg::FillLegContracts(CComboBox* month, CComboBox* side, CComboBox* contracts) {
  const FuturesProduct* fp = GetFuturesProduct(m_product);
  if (!contracts || !fp || fp->nCount <= 0) return;
  const int pos = month ? month->GetCurSel() : -1;
  // The month box lists lMonthKey in order, so its position is the table index. No selection gives
  // -1, which leaves the contract list empty.
  const int monthCode = pos >= 0 && pos < std::min<int>(+fp->nCount, kProductMonths) ? static_cast<int>(fp->lMonthKey[pos]) : -1;
  // Static, so shared by successive calls: the contents hold only until the next fill, and two
  // fills must not overlap.
  static int calls[kChainCapacity], puts[kChainCapacity];
  const int rows = monthCode < 0 ? 0 : BuildOptionChain(fp->nMarket, fp->Code, monthCode, calls, puts, kChainCapacity);
  contracts->ResetContent();
  const int cp = side ? side->GetCurSel() : -1;
  const int* column = cp == 0 ? calls : cp == 1 ? puts : nullptr;
  for (int r = 0; column && r < rows; ++r) {
    const StockInfo* s = column[r] >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(column[r]) : nullptr;
    if (!s) continue;
    char name[64];
    GetStockName(name, sizeof name, s);
    const int at = contracts->AddString(ToTradStr(name));
    // Rows without a security are skipped, so a box position does not tell the chain row; the
    // index travels with the item instead.
    contracts->SetItemData(at, static_cast<DWORD_PTR>(column[r]));
  }
  contracts->SetCurSel(0);
}

void CQQClEditDlg::RefreshLegContracts(int leg) {
  // A leg of -1 refreshes the four rows, hidden ones included, so a row shown later already has
  // its contracts.
  for (int k = 0; k < 4; ++k)
    if (leg < 0 || leg == k) FillLegContracts(Box(kIdcMonth[k]), Box(kIdcCallPut[k]), Box(kIdcContract[k]));
}

void CQQClEditDlg::ShowLegRows() {
  for (int k = 0; k < 4; ++k) {
    const int show = k < m_legCount ? SW_SHOW : SW_HIDE;
    for (int id : {kIdcTitle[k], kIdcQtyTitle[k], kIdcQty[k]})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
    // Leg 1's boxes are left alone, as there is at least one leg.
    if (k == 0) continue;
    for (int id : {kIdcBuySell[k], kIdcMonth[k], kIdcCallPut[k], kIdcContract[k]})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
  }
}

void CQQClEditDlg::OnSelchangeProduct() {
  CComboBox* box = Box(kIdcProduct);
  if (!box || box->GetCurSel() < 0) return;
  m_product = box->GetCurSel();
  m_underlying = ProductUnderlying(m_product);
  const StockInfo* s = g_pHqDataMgr && m_underlying >= 0 ? g_pHqDataMgr->GetStockByIndex(m_underlying) : nullptr;
  // Without a security the leg boxes are emptied, which leaves them with no selection, and OnOK
  // then refuses to close.
  if (!s) {
    for (int k = 0; k < 4; ++k)
      for (int id : {kIdcBuySell[k], kIdcMonth[k], kIdcCallPut[k], kIdcContract[k]})
        if (CComboBox* b = Box(id)) b->ResetContent();
    return;
  }
  m_singleMonth = CommodityMarket(s->nMarket) ? 1 : 0;
  EnableLaterMonths();
  for (int k = 0; k < 4; ++k) {
    FillBuySellBox(Box(kIdcBuySell[k]));
    FillMonthBox(Box(kIdcMonth[k]));
    FillCallPutBox(Box(kIdcCallPut[k]));
  }
  RefreshLegContracts(-1);
}

void CQQClEditDlg::OnSelchangeLegCount() {
  CComboBox* box = Box(kIdcLegCount);
  if (!box || box->GetCurSel() < 0) return;
  // Position 0 stands for one leg. Rows are just shown or hidden, so a hidden leg keeps its
  // choices.
  m_legCount = box->GetCurSel() + 1;
  ShowLegRows();
}

void CQQClEditDlg::OnSelchangeLeg1Month() {
  RefreshLegContracts(0);
  if (!m_singleMonth) return;
  CComboBox* first = Box(kIdcMonth[0]);
  const int pos = first ? first->GetCurSel() : -1;
  for (int k = 1; k < m_legCount && k < 4; ++k) {
    // SetCurSel sends no selection-change message, so the contract list has to be refreshed
    // explicitly.
    if (CComboBox* b = Box(kIdcMonth[k])) b->SetCurSel(pos);
    RefreshLegContracts(k);
  }
}

void CQQClEditDlg::OnOK() {
  // A quantity that does not parse as a number fails the exchange and keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  // Legs beyond m_legCount stay zero.
  std::memset(&m_result, 0, sizeof m_result);
  m_result.index = m_underlying;
  m_result.legNum = m_legCount;
  m_result.kind = 0;
  char name[sizeof m_result.name];
  if (m_name.IsEmpty()) std::snprintf(name, sizeof name, "%s", "自定策略");
  else std::snprintf(name, sizeof name, "自定-%s", m_name.GetString());
  CopyText(m_result.name, name);
  for (int k = 0; k < m_legCount && k < kMaxClLegs; ++k) {
    CComboBox* bs = Box(kIdcBuySell[k]);
    CComboBox* cp = Box(kIdcCallPut[k]);
    CComboBox* contract = Box(kIdcContract[k]);
    const int bsPos = bs ? bs->GetCurSel() : -1, cpPos = cp ? cp->GetCurSel() : -1;
    const int sel = contract ? contract->GetCurSel() : -1;
    const int index = sel >= 0 ? static_cast<int>(contract->GetItemData(sel)) : -1;
    // An incomplete leg leaves the dialog open with no message. Legs already copied remain in
    // m_result, which therefore counts only once m_accepted is set.
    if (bsPos < 0 || cpPos < 0 || index == -1) return;
    if (m_qty[k] < 1) {
      AppMessageBox(GetSafeHwnd(), "数量不能为0", MB_OK | MB_ICONWARNING);
      return;
    }
    QQClLeg& leg = m_result.legs[k];
    leg.bs = static_cast<BYTE>(bsPos);
    leg.cp = static_cast<BYTE>(cpPos);
    leg.index = index;
    leg.volume = m_qty[k];
  }
  m_accepted = TRUE;
  EndDialog(IDOK);
}
