// The condition-alert dialogs: the checks of OK in their order, the spin steps of the break prices
// and their percents, the live update of an edited item, and the arbitrage pair's legs.
#include "formula/alerts/warncondlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/win/commctrl.h"
#include "toolkit/securitypickdlg.h"
#include "units/viewmanager.h"

namespace {
// Prices and percents below this count as not entered, which absorbs the rounding of float values.
constexpr float kTol = 0.0001f;
// The position in this array is both the combo index and the stored action, so the order must not
// change.
const char* const kActions[3] = {"无", "买入", "卖出"};
// The position is stored as nOperation of the pair; a new order would change the meaning of saved
// pairs.
const char* const kOperations[4] = {"减去", "除以", "加上", "乘以"};
}  // namespace

// Returns the text of the first rule broken, or null when the input is accepted, so the order
// decides which message the user sees. An action needs its price, but a price needs no action. The
// two prices are compared only if both are entered, and equal ones are refused.
const char* WarnCondRefusal(const WarnCondEdit& f, bool needCondition) {
  if (f.upAction != 0 && f.upPrice < kTol) return "请输入上破价!";
  if (f.downAction != 0 && f.downPrice < kTol) return "请输入下破价!";
  if (f.upPrice < -kTol || f.downPrice < -kTol) return "上破价或下破价必须不小于0!";
  if (f.upPrice > kTol && f.downPrice > kTol && !(f.upPrice > f.downPrice)) return "上破价不能少于下破价!";
  // Actions do not count as a condition; one price, percent or the average cross is enough.
  if (needCondition && !(f.upPrice > kTol) && !(f.downPrice > kTol) && !(f.dailyChange > kTol) &&
      !(f.turnover > kTol) && !(f.etfPremium > kTol) && !f.avgCross)
    return "请输入价量等条件(至少应输入一种条件)!";
  if (f.dailyChange < -kTol || f.dailyChange > 300) return "涨跌幅必须在0到300之间!";
  if (f.turnover < -kTol || f.turnover > 300) return "换手必须在0到300之间!";
  if (f.etfPremium < -kTol || f.etfPremium > 100) return "折/溢率必须在0到100之间!";
  return nullptr;
}

// delta counts units of the last decimal: with 2 decimals, 10.00 and delta 1 give 10.01. A step to
// zero or below returns 0, which ShowPrice displays as an empty edit.
float StepBreakPrice(float price, int decimals, int delta) {
  float p = price + static_cast<float>(std::pow(10.0, -decimals)) * static_cast<float>(delta);
  if (p < kTol) return 0;
  FormatFloat_XS(&p, decimals);
  return p;
}

// Percent 5 on a previous close of 20 gives 21. A negative percent gives a price below the close.
float BreakPriceOfPercent(int percent, float prevClose, int decimals) {
  float p = (1 + static_cast<float>(percent) * 0.01f) * prevClose;
  FormatFloat_XS(&p, decimals);
  return p;
}

std::string BreakPercentText(float price, float prevClose) {
  if (price < kTol || !(prevClose > kTol)) return std::string();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", (price - prevClose) * 100 / prevClose);
  return text;
}

const char* WarnPairRefusal(const WarnPairItem& pair) {
  if (!pair.Code1[0] || !pair.Code2[0]) return "请选择套利的品种!";
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (!(pair.fThreshold >= kTol)) return "请填写数值!";
  return nullptr;
}

// ---- CWarnCondDlg
BEGIN_MESSAGE_MAP(CWarnCondDlg, CDialog)
  ON_EN_CHANGE(CWarnCondDlg::kUpPrice, OnUpPriceChange)
  ON_EN_CHANGE(CWarnCondDlg::kDownPrice, OnDownPriceChange)
  ON_BN_CLICKED(CWarnCondDlg::kDelete, OnDelete)
  ON_BN_CLICKED(CWarnCondDlg::kAllSettings, OnAllSettings)
END_MESSAGE_MAP()

CWarnCondDlg::CWarnCondDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Text that does not start with a number reads as 0, like an empty edit, and so counts as not
// entered.
float CWarnCondDlg::ReadFloat(int id) const {
  CString s;
  GetDlgItemText(id, s);
  return s.IsEmpty() ? 0.0f : static_cast<float>(std::atof(s));
}

void CWarnCondDlg::ShowPrice(int id, float price) {
  char text[32] = "";
  if (price > kTol) std::snprintf(text, sizeof text, "%.*f", m_nDecimals, price);
  // Setting the text sends EN_CHANGE before SetDlgItemText returns. The flag makes the change
  // handlers ignore it; callers that want the follow-up work call PriceChanged themselves.
  m_bFilling = true;
  SetDlgItemText(id, text);
  m_bFilling = false;
}

// Without a previous close a price leaves the percent text as it was; an empty price clears it.
void CWarnCondDlg::ShowPercent(int priceId) {
  const float price = ReadFloat(priceId);
  const float prev = m_pStock ? m_pStock->fPrevClose : 0.0f;
  const int id = priceId == kUpPrice ? kUpPercent : kDownPercent;
  if (price < kTol) SetDlgItemText(id, "");
  else if (prev > kTol) SetDlgItemText(id, BreakPercentText(price, prev).c_str());
}

// The order matters: the security supplies the decimals for ShowPrice, and ShowPercent reads the
// price edits back, so they must be filled first.
BOOL CWarnCondDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {kDelete, kAllSettings})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(m_bShowExtraButtons ? SW_SHOW : SW_HIDE);
  for (int id : {kHint1, kHint2, kUpAction, kDownAction})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(m_bTradeHints ? SW_SHOW : SW_HIDE);
  for (int id : {kUpAction, kDownAction})
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) {
      for (const char* a : kActions) box->AddString(ToTradStr(a));
      const int v = id == kUpAction ? m_fields.upAction : m_fields.downAction;
      // A stored action outside 0 to 2 is shown as the first entry.
      box->SetCurSel(v >= 0 && v <= 2 ? v : 0);
    }
  m_pStock = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nSecurity) : nullptr;
  if (m_pStock) {
    char name[64] = {}, code[32] = {}, text[128];
    GetStockName(name, sizeof name, m_pStock);
    GetStockCodeText(code, sizeof code, m_pStock);
    std::snprintf(text, sizeof text, "%s (%s)", name, code);
    SetDlgItemText(kSecurity, text);
    m_nDecimals = GetPriceDecimals(m_pStock);
  }
  if (CWnd* premium = GetDlgItem(kEtfPremium))
    premium->EnableWindow(m_pStock && m_pStock->nMarket <= 1 && m_nSecurity < kExtIndexBase);
  // The range is not a limit for the prices, as Spin applies the delta to the edit text instead of
  // using the spin position.
  for (int id : {kUpSpin, kDownSpin, kUpPercentSpin, kDownPercentSpin})
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id))) spin->SetRange32(0, 100);
  ShowPrice(kUpPrice, m_fields.upPrice);
  ShowPrice(kDownPrice, m_fields.downPrice);
  char text[32];
  auto pct = [&](int id, float v) {
    text[0] = 0;
    if (v > kTol) std::snprintf(text, sizeof text, "%.2f", v);
    SetDlgItemText(id, text);
  };
  pct(kDailyChange, m_fields.dailyChange);
  pct(kTurnover, m_fields.turnover);
  pct(kEtfPremium, m_fields.etfPremium);
  CheckDlgButton(kAvgCross, m_fields.avgCross ? BST_CHECKED : BST_UNCHECKED);
  ShowPercent(kUpPrice);
  ShowPercent(kDownPrice);
  return TRUE;
}

// Called for typed changes and by Spin. A position outside the list, such as -1, means no listed
// item is being edited, and then only the percent is updated.
void CWarnCondDlg::PriceChanged(int priceId) {
  ShowPercent(priceId);
  if (m_nItemPos < 0 || m_nItemPos >= static_cast<int>(g_Warn.cond.size())) return;
  // The edited item follows at once, so that the chart's break lines move with the dialog.
  WarnCondItem& item = g_Warn.cond[static_cast<size_t>(m_nItemPos)];
  const float price = ReadFloat(priceId);
  const float target = priceId == kUpPrice ? item.fUpPrice : item.fDownPrice;   // packed record
  // An unchanged price ends here, so the view gets no needless message.
  if (std::fabs(price - target) <= kTol) return;
  if (priceId == kUpPrice)
    item.fUpPrice = price;
  else
    item.fDownPrice = price;
  // SendMessage returns only after the view has handled it, so the item must hold the new price by
  // now.
  if (CView* view = g_ViewManager.m_pActiveView; view && view->GetSafeHwnd())
    view->SendMessage(kMsgBreakLinesMoved, 0, 0);
}

void CWarnCondDlg::OnUpPriceChange() {
  if (!m_bFilling) PriceChanged(kUpPrice);
}

void CWarnCondDlg::OnDownPriceChange() {
  if (!m_bFilling) PriceChanged(kDownPrice);
}

// A price spin changes the price and the percent follows; a percent spin works the other way
// round. ShowPrice suppresses the change handlers, so PriceChanged is called explicitly in both
// cases.
void CWarnCondDlg::Spin(int spinId, int delta) {
  if (spinId == kUpSpin || spinId == kDownSpin) {
    const int id = spinId == kUpSpin ? kUpPrice : kDownPrice;
    ShowPrice(id, StepBreakPrice(ReadFloat(id), m_nDecimals, delta));
    PriceChanged(id);
    return;
  }
  if (spinId == kUpPercentSpin || spinId == kDownPercentSpin) {
    const int pctId = spinId == kUpPercentSpin ? kUpPercent : kDownPercent;
    const int priceId = spinId == kUpPercentSpin ? kUpPrice : kDownPrice;
    // The fraction is cut off before the step: "4.76" and delta 1 give 5. When there is a previous
    // close, PriceChanged then replaces this whole number with the percent of the resulting price
    // in two decimals.
    const int percent = static_cast<int>(ReadFloat(pctId)) + delta;
    char text[16];
    std::snprintf(text, sizeof text, "%d", percent);
    SetDlgItemText(pctId, text);
    if (!m_pStock) return;
    ShowPrice(priceId, BreakPriceOfPercent(percent, m_pStock->fPrevClose, m_nDecimals));
    PriceChanged(priceId);
  }
}

BOOL CWarnCondDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // UDN_DELTAPOS arrives before the spin moves, so the step can be carried out here and the
  // control's own change refused.
  if (hdr && hdr->code == UDN_DELTAPOS) {
    const int id = static_cast<int>(hdr->idFrom);
    if (id == kUpSpin || id == kDownSpin || id == kUpPercentSpin || id == kDownPercentSpin) {
      Spin(id, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
      if (result) *result = 1;   // the edits are set here, not by the spin
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CWarnCondDlg::ReadFields() {
  m_fields.upPrice = ReadFloat(kUpPrice);
  m_fields.downPrice = ReadFloat(kDownPrice);
  m_fields.dailyChange = ReadFloat(kDailyChange);
  m_fields.turnover = ReadFloat(kTurnover);
  m_fields.etfPremium = ReadFloat(kEtfPremium);
  m_fields.avgCross = IsDlgButtonChecked(kAvgCross) == BST_CHECKED;
  auto action = [&](int id) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    // GetCurSel gives -1 without a selection, which becomes action 0, as does a missing box.
    const int sel = box ? box->GetCurSel() : 0;
    return sel >= 0 && sel <= 2 ? sel : 0;
  };
  m_fields.upAction = action(kUpAction);
  m_fields.downAction = action(kDownAction);
}

// After a refusal the dialog stays open for correction; m_fields already holds the refused input
// and is read anew at the next OK.
void CWarnCondDlg::OnOK() {
  ReadFields();
  if (const char* refusal = WarnCondRefusal(m_fields, m_bNeedCondition != 0)) {
    AppMessageBox(GetSafeHwnd(), refusal, MB_OK | MB_ICONWARNING);
    return;
  }
  CDialog::OnOK();
}

// Ends with the same result as Cancel, so the opener can recognise a deletion only by m_bDeleted.
// The input is not checked.
void CWarnCondDlg::OnDelete() {
  m_bDeleted = 1;
  EndDialog(IDCANCEL);
}

void CWarnCondDlg::OnAllSettings() {
  EndDialog(IDCANCEL);
  // Posted, not sent: EndDialog takes effect only after this handler returns, and a sent command
  // would run while the dialog is still open.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, 33720, 0);
}

// ---- CWarnPairDlg
BEGIN_MESSAGE_MAP(CWarnPairDlg, CDialog)
  ON_BN_CLICKED(CWarnPairDlg::kPick1, OnPick1)
  ON_BN_CLICKED(CWarnPairDlg::kPick2, OnPick2)
  ON_BN_CLICKED(CWarnPairDlg::kDelete, OnDelete)
END_MESSAGE_MAP()

CWarnPairDlg::CWarnPairDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The code is copied into a zeroed buffer one byte longer, so it is terminated in any case. An
// empty or unknown code shows the prompt to choose.
void CWarnPairDlg::ShowLeg(int leg) {
  const char* code = leg == 0 ? m_pair.Code1 : m_pair.Code2;
  const short market = leg == 0 ? m_pair.nMarket1 : m_pair.nMarket2;
  char c[24] = {};
  std::memcpy(c, code, 23);
  const int index = c[0] && g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(c, market) : -1;
  const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  char name[64] = {};
  if (s) GetStockName(name, sizeof name, s);
  SetDlgItemText(leg == 0 ? kLeg1 : kLeg2, s ? name : ToTradStr("请选择"));
}

BOOL CWarnPairDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* w = GetDlgItem(kDelete)) w->ShowWindow(m_bHideDelete ? SW_HIDE : SW_SHOW);
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(kOperation))) {
    box->SetItemHeight(0, 16);
    for (const char* op : kOperations) box->AddString(ToTradStr(op));
    // A stored operation outside 0 to 3 falls back to the first entry.
    box->SetCurSel(m_pair.nOperation >= 0 && m_pair.nOperation <= 3 ? m_pair.nOperation : 0);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", m_pair.fThreshold);
  SetDlgItemText(kThreshold, text);
  ShowLeg(0);
  ShowLeg(1);
  return TRUE;
}

// Changes m_pair at once, before OK. A null security leaves the leg as it is.
void CWarnPairDlg::SetLeg(int leg, const StockInfo* s) {
  if (!s) return;
  char* code = leg == 0 ? m_pair.Code1 : m_pair.Code2;
  // The whole field is cleared so that no tail of a longer former code remains, and at most 22
  // bytes are copied to keep a terminating zero.
  std::memset(code, 0, 23);
  std::memcpy(code, s->Code, std::min<size_t>(22, strnlen(s->Code, sizeof s->Code)));
  (leg == 0 ? m_pair.nMarket1 : m_pair.nMarket2) = static_cast<short>(s->nMarket);
  ShowLeg(leg);
}

void CWarnPairDlg::Pick(int leg) {
  CSecurityPickDlg pick(this);
  pick.m_bSingle = TRUE;
  // Cancelling the choice keeps the former leg.
  if (pick.DoModal() != IDOK) return;
  const int index = pick.GetFirstIndex();
  if (index >= 0 && g_pHqDataMgr) SetLeg(leg, g_pHqDataMgr->GetStockByIndex(index));
}

void CWarnPairDlg::OnOK() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kOperation));
  const int op = box ? box->GetCurSel() : -1;
  // Without a selected operation OK does nothing and the dialog stays open.
  if (op < 0) return;
  CString s;
  GetDlgItemText(kThreshold, s);
  // The threshold is tested on a copy, so a refused number does not reach m_pair.
  WarnPairItem next = m_pair;
  next.fThreshold = s.IsEmpty() ? 0.0f : static_cast<float>(std::atof(s));
  if (const char* refusal = WarnPairRefusal(next)) {
    AppMessageBox(GetSafeHwnd(), refusal, MB_OK | MB_ICONWARNING);
    // With both legs chosen the refusal can only concern the number, so the focus goes there.
    if (next.Code1[0] && next.Code2[0])
      if (CWnd* edit = GetDlgItem(kThreshold)) edit->SetFocus();
    return;
  }
  m_pair.fThreshold = next.fThreshold;
  m_pair.nOperation = op;
  // The last value belongs to the former legs and operation and must not be compared with the new
  // settings.
  m_pair.fLastValue = 0;
  CDialog::OnOK();
}

// Calls the base OnOK directly, so a pair can be deleted without passing the checks above. The
// dialog then returns IDOK, and m_bDeleted distinguishes this from an accepted edit.
void CWarnPairDlg::OnDelete() {
  m_bDeleted = TRUE;
  CDialog::OnOK();
}
