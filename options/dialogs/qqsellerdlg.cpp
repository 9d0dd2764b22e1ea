// The option seller analysis dialog over the seller model.
#include "options/dialogs/qqsellerdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/siltor/siltor.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "options/dialogs/qqdlgcommon.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "units/comview2.h"

// Turns the choice of a product, a month and a contract into filled fields and the seller's profit
// table. Control runs down one chain: SelectProduct fills the months and calls SelectMonth, which
// builds the option chain and calls FillContracts; a row selected there leads to ChooseContract,
// which ends in RebuildTable. The bound members and the screen fields hold the same values twice,
// so a method reads the screen with UpdateData(TRUE) before it uses them and writes back with
// UpdateData(FALSE) after it changes them. The pricing is left to Siltor_Index and the table's
// figures to the seller model.
BEGIN_MESSAGE_MAP(CQQSellerDlg, CDialog)
  ON_CBN_SELCHANGE(CQQSellerDlg::kIdcProducts, OnProductChange)
  ON_CBN_SELCHANGE(CQQSellerDlg::kIdcMonths, OnMonthChange)
  ON_BN_CLICKED(CQQSellerDlg::kIdcCalls, OnFilter)
  ON_BN_CLICKED(CQQSellerDlg::kIdcPuts, OnFilter)
  ON_BN_CLICKED(CQQSellerDlg::kIdcInMoney, OnFilter)
  ON_BN_CLICKED(CQQSellerDlg::kIdcAtMoney, OnFilter)
  ON_BN_CLICKED(CQQSellerDlg::kIdcOutMoney, OnFilter)
  ON_BN_CLICKED(CQQSellerDlg::kIdcCalc, OnCalc)
  ON_BN_CLICKED(CQQSellerDlg::kIdcClear, OnClear)
  ON_BN_CLICKED(CQQSellerDlg::kIdcRefresh, OnRefresh)
  ON_BN_CLICKED(CQQSellerDlg::kIdcUseHist, OnUseHist)
  ON_NOTIFY(LVN_ITEMCHANGED, CQQSellerDlg::kIdcContracts, OnContractChanged)
  ON_NOTIFY(NM_DBLCLK, CQQSellerDlg::kIdcContracts, OnContractDblClk)
END_MESSAGE_MAP()

CQQSellerDlg::CQQSellerDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  // The setting is a fraction and the field a percentage: 0.03 becomes 3 here, and Calculate
  // multiplies by 0.01 again.
  m_fRate = UserSettings.NORISK_RATE * 100;
}

void CQQSellerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdcProducts, m_products);
  DDX_Control(pDX, kIdcMonths, m_months);
  DDX_Control(pDX, kIdcContracts, m_contracts);
  DDX_Control(pDX, kIdcTable, m_tableList);
  DDX_Check(pDX, kIdcCalls, m_bCalls);
  DDX_Check(pDX, kIdcPuts, m_bPuts);
  DDX_Check(pDX, kIdcInMoney, m_bInMoney);
  DDX_Check(pDX, kIdcAtMoney, m_bAtMoney);
  DDX_Check(pDX, kIdcOutMoney, m_bOutMoney);
  DDX_Text(pDX, 2124, m_strName);
  DDX_Text(pDX, 2125, m_strType);
  DDX_Text(pDX, 2126, m_strKind);
  DDX_Text(pDX, 2127, m_strStyle);
  DDX_Text(pDX, 1404, m_fK);
  DDX_Text(pDX, 1405, m_fRatio);
  DDX_Text(pDX, 1406, m_strExpiry);
  DDX_Text(pDX, 1407, m_nDays);
  DDX_Text(pDX, 1408, m_strUnder);
  DDX_Text(pDX, 1410, m_fS);
  DDX_Text(pDX, 1424, m_fPrice);
  DDX_Text(pDX, 1411, m_fSell);
  DDX_Text(pDX, 1412, m_fQty);
  DDX_Text(pDX, 1409, m_nVolDays);
  DDX_Text(pDX, 1413, m_fVol);
  DDX_Text(pDX, 1414, m_fRate);
  DDX_Text(pDX, 1423, m_fTheo);
  DDX_Text(pDX, 1417, m_fDelta);
  DDX_Text(pDX, 1418, m_fGamma);
  DDX_Text(pDX, 1420, m_fTheta);
  DDX_Text(pDX, 1422, m_fVega);
  DDX_Text(pDX, 1421, m_fRho);
  DDX_Text(pDX, 1416, m_fImplied);
  DDX_Text(pDX, 1415, m_nStep);
  DDX_Text(pDX, 1425, m_nSpread);
}

BOOL CQQSellerDlg::OnInitDialog() {
  // The base call runs the first exchange, which attaches the combo boxes and lists, so it must
  // come before they are used below.
  CDialog::OnInitDialog();
  SetOptionSideLabels(this, kIdcCalls, kIdcPuts);
  if (CWnd* w = GetDlgItem(kIdcRefreshQuotes)) w->ShowWindow(SW_HIDE);
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  // The loading order sets the image numbers: kIconContract becomes image 0, which FillContracts
  // gives its rows, and kIconRow image 1, which RebuildTable uses.
  for (int id : {kIconContract, kIconRow})
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) m_images.Add(icon);
  m_contracts.SetExtendedStyle(m_contracts.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_contracts.SetImageList(&m_images, LVSIL_SMALL);
  const struct { const char* title; int width; } cols[] = {
      {"期权名称", 140}, {"现价", 65}, {"内在价值", 65}, {"时间价值", 65}, {"溢价%", 60}, {"杠杆比率", 65}};
  // FillContracts writes by column number, so this order is fixed: 1 to 3 are price, intrinsic and
  // time value, 4 the premium, 5 the leverage.
  for (int i = 0; i < 6; ++i)
    m_contracts.InsertColumn(i, ToTradStr(cols[i].title), i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT,
                             cols[i].width);
  m_tableList.SetExtendedStyle(m_tableList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_tableList.SetImageList(&m_images, LVSIL_SMALL);
  const char* tcols[] = {"标的价格", "盈亏", "波动趋平", "正常波动", "波动加剧"};
  // Columns 2 to 4 follow the order of SellerTableRow::prob: low, normal, high volatility.
  for (int i = 0; i < 5; ++i) m_tableList.InsertColumn(i, ToTradStr(tcols[i]), LVCFMT_RIGHT, 75);
  // Products are added in index order, because SelectProduct takes the combo position as the
  // product index.
  for (int i = 0; i < GetFuturesProductCount(); ++i)
    m_products.AddString(ToTradStr(OptionProductLabel(*GetFuturesProduct(i)).c_str()));
  SelectProduct(0);
  return TRUE;
}

// Works from the underlying of the product's first month, so it depends on the product alone and
// SelectMonth need not call it.
void CQQSellerDlg::EnsureDayData() {
  const FuturesProduct* p = GetFuturesProduct(m_product);
  if (!p || p->nCount <= 0) return;
  const int u = FindOptionUnderlying(p->nMarket, p->MainCode, p->Code, p->lMonthKey[0]);
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(u) : nullptr;
  if (!s) return;
  // The extra zeroed byte ends the string even when the code fills its whole array.
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  EnsureLocalDayData(s->nMarket, code, g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate);
}

// Setting a combo selection by program sends no change message, so the month step is called
// directly. A position of -1, which GetCurSel gives for no selection, becomes 0.
void CQQSellerDlg::SelectProduct(int pos) {
  m_product = std::max(pos, 0);
  m_products.SetCurSel(m_product);
  m_months.ResetContent();
  if (const FuturesProduct* p = GetFuturesProduct(m_product))
    for (int m = 0; m < p->nCount && m < kProductMonths; ++m)
      m_months.AddString(ToTradStr(OptionMonthLabel(p->lMonthKey[m]).c_str()));
  EnsureDayData();
  SelectMonth(0);
}

void CQQSellerDlg::SelectMonth(int pos) {
  m_month = std::max(pos, 0);
  m_months.SetCurSel(m_month);
  // Everything is reset first, so a missing product or month leaves zero rows and an unknown
  // underlying instead of the previous month's chain.
  m_calls.assign(kChainCapacity, -1);
  m_puts.assign(kChainCapacity, -1);
  m_rows = 0;
  m_nUnderlying = -1;
  const FuturesProduct* p = GetFuturesProduct(m_product);
  if (p && m_month < p->nCount) {
    const int month = p->lMonthKey[m_month];
    m_nUnderlying = FindOptionUnderlying(p->nMarket, p->MainCode, p->Code, month);
    m_rows = BuildOptionChain(p->nMarket, p->Code, month, m_calls.data(), m_puts.data(),
                              kChainCapacity);
  }
  FillContracts();
}

void CQQSellerDlg::FillContracts() {
  UpdateData(TRUE);
  SellerFilter f;
  f.calls = m_bCalls;
  f.puts = m_bPuts;
  f.inMoney = m_bInMoney;
  f.atMoney = m_bAtMoney;
  f.outMoney = m_bOutMoney;
  const double S0 = DialogLastOrClose(m_nUnderlying);
  const std::vector<SellerListRow> rows =
      SellerListContracts(m_calls.data(), m_puts.data(), m_rows, S0, f);
  m_contracts.DeleteAllItems();
  for (size_t i = 0; i < rows.size(); ++i) {
    const SellerListRow& r = rows[i];
    const int item = m_contracts.InsertItem(static_cast<int>(i), r.name.c_str(), 0);
    // Filtering breaks the link between list row and chain row, so each item carries its store
    // index; OnContractChanged and OnContractDblClk read it back.
    m_contracts.SetItemData(item, static_cast<DWORD_PTR>(r.index));
    char text[32];
    const double figures[3] = {r.price, r.intrinsic, r.timeValue};
    for (int c = 0; c < 3; ++c) {
      // These three use the contract's own price decimals; the premium and leverage below have
      // two.
      std::snprintf(text, sizeof text, "%.*f", r.decimals, figures[c]);
      m_contracts.SetItemText(item, c + 1, text);
    }
    std::snprintf(text, sizeof text, "%.2f", r.premiumPct);
    m_contracts.SetItemText(item, 4, text);
    std::snprintf(text, sizeof text, "%.2f", r.leverage);
    m_contracts.SetItemText(item, 5, text);
  }
  // The selection comes after the item data is set, because its change notification makes
  // OnContractChanged read that data at once.
  if (!rows.empty())
    m_contracts.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CQQSellerDlg::ClearFigures() {
  m_fTheo = m_fDelta = m_fGamma = m_fTheta = m_fVega = m_fRho = m_fImplied = 0;
}

void CQQSellerDlg::ChooseContract(int index) {
  // Reading the screen first keeps what was typed in fields the contract does not supply, such as
  // quantity, rate, step and spread, when all fields are written back below.
  UpdateData(TRUE);
  ClearFigures();
  QQContractFill c;
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s || !FillFromContract(index, m_nUnderlying, &c)) return;
  m_nContract = index;
  m_nFutures = c.futures;
  m_nPut = c.put;
  // Only 'A' means American; any other style letter is treated as European.
  m_nAmerican = c.style == 'A';
  m_nUnit = c.unit;
  m_underDecimals = c.underDecimals;
  char name[64];
  GetStockName(name, sizeof name, s);
  m_strName = name;
  m_strType = ToTradStr(c.futures ? "期货期权" : "股票期权");
  m_strKind = ToTradStr(GetOptionSideName(!c.put));
  m_strStyle = ToTradStr(c.style == 'A' ? "美式" : "欧式");
  m_fK = c.K;
  m_fRatio = c.ratio;
  m_strExpiry = c.expiry;
  m_nDays = c.days;
  if (const StockInfo* u = g_pHqDataMgr->GetStockByIndex(m_nUnderlying)) {
    GetStockName(name, sizeof name, u);
    m_strUnder = name;
    m_fS = c.S;
  }
  m_fVol = c.volPct;
  // The two prices start equal but serve different ends: m_fPrice goes to Calculate for the
  // implied volatility, m_fSell is the premium received in the profit table.
  m_fSell = m_fPrice = c.optionPrice;
  // This must precede RebuildTable, which starts by reading the screen and would otherwise replace
  // the new terms with the old field texts.
  UpdateData(FALSE);
  RebuildTable();
}

void CQQSellerDlg::Calculate() {
  if (!UpdateData(TRUE)) return;
  // The library takes rate and volatility as fractions, so 20 goes in as 0.2; an implied
  // volatility of 0.215 comes back and is shown as 21.5. Side, style and futures flag come from
  // the last chosen contract and have no input field here.
  Siltor_Index(m_nFutures, m_nAmerican, m_nPut, m_fRatio, m_fS, m_fK, DialogYears(m_nDays),
               m_fRate * 0.01f, m_fVol * 0.01f, m_fPrice, &m_fTheo, &m_fDelta, &m_fGamma,
               &m_fTheta, &m_fVega, &m_fRho, &m_fImplied, UserSettings.CalcGreeksType);
  m_fImplied *= 100;
  UpdateData(FALSE);
  RebuildTable();
}

void CQQSellerDlg::OnClear() {
  UpdateData(TRUE);
  // Only the seven results go to zero; the inputs just read are written back as they were, and the
  // table is left alone.
  ClearFigures();
  UpdateData(FALSE);
}

void CQQSellerDlg::OnRefresh() { RebuildTable(); }

void CQQSellerDlg::UseHistVolatility() {
  if (!UpdateData(TRUE)) return;
  float pct = 0;
  // The typed volatility stays if no historical value can be had. Neither the figures nor the
  // table follow until Calculate or OnRefresh runs.
  if (UnderlyingHistVolPct(m_nUnderlying, m_nVolDays, &pct)) m_fVol = pct;
  UpdateData(FALSE);
}

void CQQSellerDlg::RebuildTable() {
  if (!UpdateData(TRUE)) return;
  SellerTableInput in;
  in.put = m_nPut;
  in.S = m_fS;
  in.K = m_fK;
  in.h = m_fSell;
  in.unit = m_nUnit;
  in.q = m_fQty;
  in.days = m_nDays;
  in.ratePct = m_fRate;
  in.volPct = m_fVol;
  in.stepPct = m_nStep;
  in.spreadPct = m_nSpread;
  // With an underlying price of zero or less the result has no rows, so the list ends up empty and
  // the averages below read 0.00.
  m_table = BuildSellerTable(in);
  m_tableList.DeleteAllItems();
  char text[48];
  for (size_t i = 0; i < m_table.rows.size(); ++i) {
    const SellerTableRow& r = m_table.rows[i];
    std::snprintf(text, sizeof text, "%.*f", m_underDecimals, r.level);
    const int item = m_tableList.InsertItem(static_cast<int>(i), text, 1);
    std::snprintf(text, sizeof text, "%.2f", r.profit);
    m_tableList.SetItemText(item, 1, text);
    for (int v = 0; v < 3; ++v) {
      char pct[32];
      std::snprintf(pct, sizeof pct, "%.2f", r.prob[v] * 100);
      std::snprintf(text, sizeof text, "%s%%", pct);
      m_tableList.SetItemText(item, 2 + v, text);
    }
  }
  char e[3][32];
  for (int v = 0; v < 3; ++v) std::snprintf(e[v], sizeof e[v], "%.2f", m_table.expected[v]);
  std::snprintf(text, sizeof text, "%-23s %-12s %-12s %-12s", "平均盈利", e[0], e[1], e[2]);
  SetDlgItemText(kIdcSummary, ToTradStr(text));
}

void CQQSellerDlg::OnProductChange() { SelectProduct(m_products.GetCurSel()); }
void CQQSellerDlg::OnMonthChange() { SelectMonth(m_months.GetCurSel()); }
void CQQSellerDlg::OnFilter() { FillContracts(); }

void CQQSellerDlg::OnContractChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // The notification also comes for focus changes and for the row losing its selection; testing
  // old and new state runs ChooseContract once per newly selected row.
  if (nm && nm->iItem >= 0 && (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED))
    ChooseContract(static_cast<int>(m_contracts.GetItemData(nm->iItem)));
  *pResult = 0;
}

void CQQSellerDlg::OnContractDblClk(NMHDR*, LRESULT* pResult) {
  const int i = m_contracts.GetNextItem(-1, LVNI_SELECTED);
  const StockInfo* s = i >= 0 && g_pHqDataMgr
                           ? g_pHqDataMgr->GetStockByIndex(static_cast<int>(m_contracts.GetItemData(i)))
                           : nullptr;
  // The function pointer may be null, and then a double click does nothing.
  if (s && g_pfnOpenGpInSingleView) {
    char code[sizeof s->Code + 1] = {};
    std::memcpy(code, s->Code, sizeof s->Code);
    g_pfnOpenGpInSingleView(code, s->nMarket, nullptr, 0, 0);
  }
  *pResult = 0;
}

void CQQSellerDlg::OnCancel() {
  // The base OnCancel is not called. The object and its member values stay for the next showing.
  EndDialog(0);
  ShowWindow(SW_HIDE);
}
