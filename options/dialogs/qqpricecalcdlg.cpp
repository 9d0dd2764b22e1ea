// The option pricing calculator and its contract chooser.
#include "options/dialogs/qqpricecalcdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/siltor/siltor.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "platform/wnd/msgbox.h"
#include "units/frameservices.h"

// ---- The chooser ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQQChooseDlg, CDialog)
  ON_CBN_SELCHANGE(CQQChooseDlg::kIdcProducts, OnProductChange)
  ON_CBN_SELCHANGE(CQQChooseDlg::kIdcMonths, OnMonthChange)
  ON_BN_CLICKED(CQQChooseDlg::kIdcChoose, OnChoose)
  ON_NOTIFY(LVN_ITEMCHANGED, CQQChooseDlg::kIdcList, OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, CQQChooseDlg::kIdcList, OnDblClk)
END_MESSAGE_MAP()

CQQChooseDlg::CQQChooseDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CQQChooseDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdcProducts, m_products);
  DDX_Control(pDX, kIdcMonths, m_months);
  DDX_Control(pDX, kIdcList, m_list);
}

BOOL CQQChooseDlg::OnInitDialog() {
  // Attaches the combo boxes and the list through DoDataExchange; they cannot be used before this.
  CDialog::OnInitDialog();
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kIconItem))) m_images.Add(icon);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_list.SetImageList(&m_images, LVSIL_SMALL);
  m_list.InsertColumn(0, ToTradStr("期权合约"), LVCFMT_LEFT, 160);
  // FillMonths uses the box position as the product table position, so the entries must keep the
  // table's order.
  for (int i = 0; i < GetFuturesProductCount(); ++i)
    m_products.AddString(ToTradStr(OptionProductLabel(*GetFuturesProduct(i)).c_str()));
  // Selecting from code sends no change notification, so the months have to be filled by a direct
  // call.
  m_products.SetCurSel(0);
  FillMonths();
  return TRUE;
}

// Product, months and contracts form a chain: a new product refills the months, which in turn
// refills the contract list through FillChain.
void CQQChooseDlg::FillMonths() {
  m_months.ResetContent();
  // No selection is reported as -1 and is treated as the first product. FillChain does the same
  // for the month.
  m_product = std::max(m_products.GetCurSel(), 0);
  if (const FuturesProduct* p = GetFuturesProduct(m_product))
    for (int m = 0; m < p->nCount && m < kProductMonths; ++m)
      m_months.AddString(ToTradStr(OptionMonthLabel(p->lMonthKey[m]).c_str()));
  m_months.SetCurSel(0);
  FillChain();
}

void CQQChooseDlg::FillChain() {
  m_list.DeleteAllItems();
  // Reset before the early return below, so that a product without months leaves no contract of
  // the previous one behind.
  m_nContract = m_nUnderlying = -1;
  // BuildOptionChain writes straight into these vectors, so they must have the full capacity
  // passed to it.
  m_calls.assign(kChainCapacity, -1);
  m_puts.assign(kChainCapacity, -1);
  m_month = std::max(m_months.GetCurSel(), 0);
  const FuturesProduct* p = GetFuturesProduct(m_product);
  // Also covers an empty month list, where 0 >= 0 holds.
  if (!p || m_month >= p->nCount) return;
  const int month = p->lMonthKey[m_month];
  m_nUnderlying = FindOptionUnderlying(p->nMarket, p->MainCode, p->Code, month);
  const int rows = BuildOptionChain(p->nMarket, p->Code, month, m_calls.data(), m_puts.data(),
                                    kChainCapacity);
  int item = 0;
  // Lists the calls of all strikes first, then the puts.
  for (const std::vector<int>* side : {&m_calls, &m_puts})
    for (int l = 0; l < rows; ++l) {
      const int idx = (*side)[l];
      // A strike may have just one side. Skipped entries do not advance item, so the list has no
      // gaps, and the security index travels as item data because row and strike numbers differ.
      if (idx < 0) continue;
      char name[64];
      GetStockNameByIndex(name, sizeof name, idx);
      m_list.InsertItem(item, name, 0);
      m_list.SetItemData(item, static_cast<DWORD_PTR>(idx));
      ++item;
    }
  if (item > 0) {
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Set here directly, so the preselected contract does not depend on the list's notification.
    m_nContract = static_cast<int>(m_list.GetItemData(0));
  }
}

int CQQChooseDlg::Selected() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CQQChooseDlg::OnProductChange() { FillMonths(); }
void CQQChooseDlg::OnMonthChange() { FillChain(); }

void CQQChooseDlg::OnItemChanged(NMHDR*, LRESULT* pResult) {
  const int i = Selected();
  // The notification also arrives when a row loses its selection; the last contract is then kept.
  if (i >= 0) m_nContract = static_cast<int>(m_list.GetItemData(i));
  *pResult = 0;
}

void CQQChooseDlg::OnDblClk(NMHDR*, LRESULT* pResult) {
  // A double click with no row selected is ignored, without the warning that OnChoose would give.
  if (Selected() >= 0) OnChoose();
  *pResult = 0;
}

void CQQChooseDlg::OnChoose() {
  const int i = Selected();
  if (i < 0) {
    QQWarn(m_hWnd, "您尚未选择期权合约！");
    return;
  }
  // The caller reads m_nContract and m_nUnderlying from the dialog object after DoModal returns
  // IDOK.
  m_nContract = static_cast<int>(m_list.GetItemData(i));
  EndDialog(IDOK);
}

// ---- The calculator ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQQPriceCalcDlg, CDialog)
  ON_BN_CLICKED(CQQPriceCalcDlg::kIdcCalc, OnCalc)
  ON_BN_CLICKED(CQQPriceCalcDlg::kIdcUseHist, OnUseHist)
  ON_BN_CLICKED(CQQPriceCalcDlg::kIdcClear, OnClear)
  ON_BN_CLICKED(CQQPriceCalcDlg::kIdcChoose, OnChoose)
  ON_BN_CLICKED(CQQPriceCalcDlg::kIdcExisting, OnExisting)
END_MESSAGE_MAP()

CQQPriceCalcDlg::CQQPriceCalcDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  // The setting is a fraction and the dialog shows a percentage: 0.03 appears as 3. Calculate
  // turns it back.
  m_fRate = UserSettings.NORISK_RATE * 100;
}

// Carries inputs and results together. A handler that changes a member must therefore read the
// controls first and write them back afterwards, or it overwrites what the user has typed. The
// three combo boxes travel as positions, where 1 stands for futures option, put and American
// style.
void CQQPriceCalcDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, kIdcType, m_nType);
  DDX_CBIndex(pDX, kIdcKind, m_nKind);
  DDX_CBIndex(pDX, kIdcStyle, m_nStyle);
  DDX_Text(pDX, 2132, m_fS);
  DDX_Text(pDX, 1406, m_fK);
  DDX_Text(pDX, 2131, m_fRatio);
  DDX_Text(pDX, 1417, m_fPrice);
  DDX_Text(pDX, 1405, m_nDays);
  DDX_Text(pDX, 1410, m_fVol);
  DDX_Text(pDX, 1409, m_fRate);
  DDX_Text(pDX, 1408, m_nVolDays);
  DDX_Text(pDX, 2134, m_strExpiry);
  DDX_Text(pDX, 2140, m_strChosen);
  DDX_Check(pDX, kIdcExisting, m_bExisting);
  DDX_Text(pDX, 2138, m_fTheo);
  DDX_Text(pDX, 1411, m_fDelta);
  DDX_Text(pDX, 1415, m_fGamma);
  DDX_Text(pDX, 2157, m_fTheta);
  DDX_Text(pDX, 2137, m_fVega);
  DDX_Text(pDX, 2136, m_fRho);
  DDX_Text(pDX, 2139, m_fImplied);
  DDX_Text(pDX, 1412, m_strIntrinsic);
  DDX_Text(pDX, 2141, m_strTimeValue);
}

BOOL CQQPriceCalcDlg::OnInitDialog() {
  // Sends the strings by window message because the boxes have no attached control members.
  auto fill = [this](int id, std::initializer_list<const char*> items) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    if (!box) return;
    for (const char* s : items) ::SendMessage(box->GetSafeHwnd(), CB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(ToTradStr(s)));
  };
  fill(kIdcType, {g_HKVersion ? "权证/个股" : "股票期权", "期货期权"});
  // Held in its own string, so the text does not depend on the second GetOptionSideName call.
  std::string call = GetOptionSideName(TRUE);
  fill(kIdcKind, {call.c_str(), GetOptionSideName(FALSE)});
  fill(kIdcStyle, {"欧式(B-S)", "美式(二项式)"});
  if (g_HKVersion) SetDlgItemText(2180, ToTradStr("引伸波幅"));
  // Runs after the filling, since the exchange selects combo entries by position and those entries
  // must already exist.
  CDialog::OnInitDialog();
  SetPrompt(false);
  UpdateEnabled();
  return TRUE;
}

void CQQPriceCalcDlg::SetPrompt(bool chosen) {
  SetDlgItemText(kIdcPrompt, ToTradStr(chosen ? "请输入波动率计算天数、无风险利率等参数"
                                              : "请选择期权,输入价格信息以及波动率和无风险利率等参数"));
}

// Locks the contract's own terms and prices while a chosen contract is in use. The day count for
// the volatility works the other way round: it can be edited only then, because the calculation
// needs the contract's underlying. Reads m_bExisting, so the member must be up to date before the
// call.
void CQQPriceCalcDlg::UpdateEnabled() {
  const bool locked = m_nContract >= 0 && m_bExisting;
  for (int id : {kIdcType, kIdcKind, kIdcStyle})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!locked);
  for (int id : {2132, 2131, 1406, 1405, 1417})
    ::SendDlgItemMessage(m_hWnd, id, EM_SETREADONLY, locked, 0);
  ::SendDlgItemMessage(m_hWnd, 1408, EM_SETREADONLY, !locked, 0);
  if (CWnd* w = GetDlgItem(kIdcUseHist)) w->EnableWindow(locked);
}

// Changes the members alone; the caller shows them with UpdateData(FALSE).
void CQQPriceCalcDlg::ClearOutputs() {
  m_fTheo = m_fDelta = m_fGamma = m_fTheta = m_fVega = m_fRho = m_fImplied = 0;
  m_strIntrinsic = m_strTimeValue = "0";
}

void CQQPriceCalcDlg::OnClear() {
  UpdateData(TRUE);
  ClearOutputs();
  UpdateData(FALSE);
}

void CQQPriceCalcDlg::FillFromChosen() {
  QQContractFill c;
  // On failure the dialog keeps its present figures.
  if (!FillFromContract(m_nContract, m_nUnderlying, &c)) return;
  m_nType = c.futures;
  m_nKind = c.put;
  // Other exercise letters leave the selected style as it is.
  if (c.style == 'E') m_nStyle = 0;
  else if (c.style == 'A') m_nStyle = 1;
  m_fS = c.S;
  m_fK = c.K;
  m_fRatio = c.ratio;
  m_strExpiry = c.expiry;
  m_nDays = c.days;
  m_fVol = c.volPct;
  m_fPrice = c.optionPrice;
  // The old results belong to the previous inputs and are zeroed until the next calculation.
  ClearOutputs();
  UpdateData(FALSE);
}

void CQQPriceCalcDlg::ChooseContract() {
  CQQChooseDlg dlg(this);
  if (dlg.DoModal() != IDOK || dlg.m_nContract < 0) return;
  // Saves typed values such as the rate before the later UpdateData(FALSE) calls write all members
  // back.
  UpdateData(TRUE);
  m_nContract = dlg.m_nContract;
  m_nUnderlying = dlg.m_nUnderlying;
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nContract) : nullptr;
  if (!s) return;
  char name[64];
  GetStockName(name, sizeof name, s);
  m_strChosen = name;
  UpdateData(FALSE);
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  ShowGpInActiveView(code, s->nMarket);
  // The remaining steps need the underlying: its day records for the volatility and its price for
  // the fields.
  if (const StockInfo* u = g_pHqDataMgr->GetStockByIndex(m_nUnderlying)) {
    char ucode[sizeof u->Code + 1] = {};
    std::memcpy(ucode, u->Code, sizeof u->Code);
    // UseHistVolatility works from these day records. The code table's date is preferred, and the
    // server date is used while that one is not set.
    EnsureLocalDayData(u->nMarket, ucode, g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate);
    SetPrompt(true);
    // Must be set before UpdateEnabled, which locks the fields by it, and before UpdateData, which
    // shows the tick.
    m_bExisting = 1;
    UpdateData(FALSE);
    UpdateEnabled();
    FillFromChosen();
  }
}

void CQQPriceCalcDlg::OnExistingChanged() {
  UpdateData(TRUE);
  if (m_bExisting && m_nContract >= 0) {
    FillFromChosen();
    SetPrompt(true);
  } else {
    // Going back to free input keeps the figures as a starting point but drops expiry date and
    // results. m_nContract is kept, so ticking the box again refills from the same contract.
    m_strExpiry = "0";
    ClearOutputs();
    UpdateData(FALSE);
    SetPrompt(false);
  }
  UpdateEnabled();
}

void CQQPriceCalcDlg::UseHistVolatility() {
  if (!UpdateData(TRUE)) return;
  float pct = 0;
  // With too few days or records the volatility in the box stays as it was.
  if (UnderlyingHistVolPct(m_nUnderlying, m_nVolDays, &pct)) m_fVol = pct;
  UpdateData(FALSE);
}

void CQQPriceCalcDlg::Calculate() {
  if (!UpdateData(TRUE)) return;
  m_fLastYears = DialogYears(m_nDays);
  // The library is given rate and volatility as fractions, hence the factor 0.01, and the implied
  // volatility is scaled back to a percentage afterwards.
  Siltor_Index(m_nType == 1, m_nStyle == 1, m_nKind == 1, m_fRatio, m_fS, m_fK, m_fLastYears,
               m_fRate * 0.01f, m_fVol * 0.01f, m_fPrice, &m_fTheo, &m_fDelta, &m_fGamma, &m_fTheta,
               &m_fVega, &m_fRho, &m_fImplied, UserSettings.CalcGreeksType);
  m_fImplied *= 100;
  // A call at S = 3.10 and K = 3.00 has 0.10 intrinsic value; the put has 0, as the value is not
  // allowed below zero.
  const double intrinsic = m_nKind == 0 ? std::max<double>(m_fS - m_fK, 0) : std::max<double>(m_fK - m_fS, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", intrinsic);
  m_strIntrinsic = text;
  // The rest of the option price: 0.15 with 0.10 intrinsic leaves 0.0500. A price below the
  // intrinsic value gives a negative figure.
  std::snprintf(text, sizeof text, "%.4f", m_fPrice - intrinsic);
  m_strTimeValue = text;
  UpdateData(FALSE);
}

// Hides the window, so the inputs and the chosen contract remain in the members.
void CQQPriceCalcDlg::OnCancel() {
  EndDialog(0);
  ShowWindow(SW_HIDE);
}
