// The strategy screening dialog.
#include "options/screening/qqclfilterdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/marks.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "options/contracts/optionchain.h"
#include "options/screening/qqcleditdlg.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "units/comview2.h"
#include "units/viewmanager.h"

// Ties together the dialog's controls, the members behind them and the stored record g_QQClChose,
// and starts a screening run from them. UpdateData moves values between controls and members,
// while ApplyChoices and StoreChoices move them between members and g_QQClChose. A new product
// goes through SelectProduct and a new type or outlook through OnStrategyChanged; both lead to
// ShowLegRows and FillMonths. OnScreen hands a copy of the choices to a run that pumps messages as
// it works, so other handlers can be called in the middle of it and signal through m_running.
BEGIN_MESSAGE_MAP(CQQClFilterDlg, CDialog)
  ON_CBN_SELCHANGE(CQQClFilterDlg::kIdcProduct, OnSelchangeProduct)
  ON_CBN_SELCHANGE(CQQClFilterDlg::kIdcType, OnSelchangeType)
  ON_CBN_SELCHANGE(CQQClFilterDlg::kIdcOutlook, OnSelchangeOutlook)
  ON_CBN_SELCHANGE(2113, OnSelchangeLeg1Month)
  ON_CBN_SELCHANGE(2137, OnSelchangeRiseUnit)
  ON_CBN_SELCHANGE(2138, OnSelchangeFallUnit)
  ON_CBN_SELCHANGE(2139, OnSelchangeRangeUnit)
  ON_BN_CLICKED(CQQClFilterDlg::kIdcModePrice, OnModeRadio)
  ON_BN_CLICKED(CQQClFilterDlg::kIdcModeTarget, OnModeRadio)
  ON_BN_CLICKED(CQQClFilterDlg::kIdcLoad, OnLoadScheme)
  ON_BN_CLICKED(CQQClFilterDlg::kIdcSave, OnSaveScheme)
  ON_BN_CLICKED(CQQClFilterDlg::kIdcScreen, OnScreenButton)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSchemeFilter = "期权策略筛选方案(*.qes)|*.qes||";
// Default bounds of the rise, fall and range groups as factors of the underlying price: at 100
// they are 101 to 110, 90 to 99 and 95 to 105.
const float kPriceLow[3] = {1.01f, 0.9f, 0.95f}, kPriceHigh[3] = {1.1f, 0.99f, 1.05f};
// The same defaults in percent. Here low is the smaller distance, so for a fall low 1 matches the
// high factor 0.99 and high 10 the low factor 0.9.
const float kPctLow[3] = {1, 1, 5}, kPctHigh[3] = {10, 10, 5};

CComboBox* Box(CWnd* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }

}  // namespace

CQQClFilterDlg::CQQClFilterDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CQQClFilterDlg::SetComboItemHeight(CComboBox* box) {
  if (!box) return;
  box->SetItemHeight(-1, 16);
  box->SetItemHeight(0, 16);
}

void CQQClFilterDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int g = 0; g < 3; ++g) DDX_Check(pDX, kIdcGroup[g], m_group[g]);
  for (int k = 0; k < 4; ++k) {
    DDX_Check(pDX, kIdcItm[k], m_itm[k]);
    DDX_Check(pDX, kIdcAtm[k], m_atm[k]);
    DDX_Check(pDX, kIdcOtm[k], m_otm[k]);
  }
  for (int g = 0; g < 3; ++g) {
    DDX_Text(pDX, kIdcLow[g], m_low[g]);
    DDX_Text(pDX, kIdcHigh[g], m_high[g]);
  }
  DDX_Text(pDX, kIdcWinThreshold, m_winThreshold);
  DDV_MinMaxFloat(pDX, m_winThreshold, 0, 100);
  DDX_Text(pDX, kIdcWinN, m_winN);
  DDX_Text(pDX, kIdcTarget, m_target);
  DDV_MinMaxFloat(pDX, m_target, 0, 10000);
  DDX_Text(pDX, kIdcRetN, m_retN);
  DDX_Text(pDX, kIdcRetThreshold, m_retThreshold);
  DDV_MinMaxFloat(pDX, m_retThreshold, 0, 10000);
  // DDX_Radio stores the position of the checked button within its group, so m_mode is 0 for
  // kIdcModePrice, the value EnableMode, StoreChoices and the run test for.
  DDX_Radio(pDX, kIdcModePrice, m_mode);
  DDX_Radio(pDX, kIdcWinKind, m_winKind);
  DDX_Radio(pDX, kIdcRetKind, m_retKind);
}

// -1 stands both for a missing box and for a box without a selection, so the result needs a check
// before it serves as an index.
int CQQClFilterDlg::Combo(int id) const {
  CComboBox* b = Box(const_cast<CQQClFilterDlg*>(this), id);
  return b ? b->GetCurSel() : -1;
}

void CQQClFilterDlg::Text(int id, const char* gb) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(ToTradStr(gb));
}

BOOL CQQClFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  LoadQQClChose();
  // Both lists are indexed by m_strategy in OnStrategyChanged, so they must be filled before the
  // first SelectType.
  m_templates = BuildQQClTemplates();
  m_descriptions = LoadQQClDescriptions();
  for (int id : {kIdcProduct, kIdcType, kIdcOutlook, 2113, 2114, 2119, 2121, 1402, 1403, 1404, 1405,
                 2122, 2123, 2124, 2126, 2137, 2138, 2139})
    SetComboItemHeight(Box(this, id));
  if (CComboBox* b = Box(this, kIdcProduct)) {
    for (int p = 0; p < GetFuturesProductCount(); ++p) {
      const FuturesProduct* fp = GetFuturesProduct(p);
      char text[96];
      std::snprintf(text, sizeof text, "%-6s - %s", fp->Code, fp->Name);
      b->AddString(ToTradStr(text));
    }
  }
  if (CComboBox* b = Box(this, kIdcType))
    for (int t = 0; t < kQQClTypes; ++t) b->AddString(ToTradStr(QQClTypeName(t)));
  for (int k = 0; k < 4; ++k) {
    FillBuySellBox(Box(this, kIdcDir[k]));
    FillCallPutBox(Box(this, kIdcSide[k]));
  }
  for (int g = 0; g < 3; ++g)
    if (CComboBox* u = Box(this, kIdcUnit[g])) {
      u->AddString(ToTradStr("百分比"));
      u->AddString(ToTradStr("价格"));
    }
  ApplyChoices();
  // The product whose underlying is the stored one (the last of them), else the first.
  int select = GetFuturesProductCount() > 0 ? 0 : -1;
  for (int p = 0; p < GetFuturesProductCount(); ++p) {
    const FuturesProduct* fp = GetFuturesProduct(p);
    if (g_pHqDataMgr && g_QQClChose.gpIndex >= 0 &&
        g_pHqDataMgr->GetIndexByMarketCode(fp->MainCode, fp->nMarket) == g_QQClChose.gpIndex)
      select = p;
  }
  if (select >= 0) {
    Box(this, kIdcProduct)->SetCurSel(select);
    m_product = select;
    const FuturesProduct* fp = GetFuturesProduct(select);
    m_underlying = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(fp->MainCode, fp->nMarket) : -1;
    ReadPrice();
  }
  SelectType(g_QQClChose.typeSel, g_QQClChose.outlookSel);
  EnableMode();
  SetIdleButtons();
  UpdateData(FALSE);
  return TRUE;
}

// m_S and m_decimals belong together and both follow m_underlying. This must run after
// m_underlying changes and before Rounded, which uses the decimals.
void CQQClFilterDlg::ReadPrice() {
  m_S = QQClUnderlyingPrice(m_underlying, &m_decimals);
}

// Goes through text, so that the value is one the price's decimals can show and no hidden digits
// stay in a bound.
float CQQClFilterDlg::Rounded(float v) const {
  return static_cast<float>(std::atof(FloatToStr(v, m_decimals).GetString()));
}

void CQQClFilterDlg::SelectProduct(int pos) {
  const FuturesProduct* fp = GetFuturesProduct(pos);
  if (!fp) return;
  // Takes over what is typed in the controls first; the UpdateData(FALSE) at the end would
  // otherwise write older member values over it.
  UpdateData(TRUE);
  m_product = pos;
  if (CComboBox* b = Box(this, kIdcProduct)) b->SetCurSel(pos);
  m_underlying = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(fp->MainCode, fp->nMarket) : -1;
  if (m_underlying < 0) {
    for (int k = 0; k < 4; ++k)
      for (int id : {kIdcDir[k], kIdcMonth[k], kIdcSide[k]})
        if (CComboBox* b = Box(this, id)) b->ResetContent();
    return;
  }
  ReadPrice();
  // Groups in price take their bounds from the new price; the last of them the target price.
  for (int g = 0; g < 3; ++g) {
    if (m_units[g] != 1) continue;
    m_low[g] = Rounded(m_S * kPriceLow[g]);
    m_high[g] = Rounded(m_S * kPriceHigh[g]);
    m_target = Rounded(m_S * (g == 0 ? 1.05f : g == 1 ? 0.95f : 1.0f));
  }
  // The old position belongs to the previous product's month list.
  m_monthPos = 0;
  ShowLegRows();
  UpdateData(FALSE);
}

void CQQClFilterDlg::SelectType(int type, int outlook) {
  type = std::clamp(type, 0, kQQClTypes - 1);
  if (CComboBox* b = Box(this, kIdcType)) b->SetCurSel(type);
  if (CComboBox* o = Box(this, kIdcOutlook)) {
    o->ResetContent();
    for (const std::string& t : QQClOutlookTexts(type)) o->AddString(ToTradStr(t.c_str()));
    // Must be set before OnStrategyChanged, which works out the strategy from the selections of
    // both boxes. An outlook the type does not have falls back to the first.
    o->SetCurSel(outlook >= 0 && outlook < QQClTypeCount(type) ? outlook : 0);
  }
  OnStrategyChanged();
}

void CQQClFilterDlg::OnStrategyChanged() {
  UpdateData(TRUE);
  m_strategy = std::max(0, QQClStrategyNumber(Combo(kIdcType), Combo(kIdcOutlook)));
  Text(kIdcDesc, m_descriptions[(size_t)m_strategy].c_str());
  ShowLegRows();
  // The strategy's target class decides the groups and overrides the check boxes: a breakout turns
  // on both rise and fall, a range the third group alone.
  const int cls = m_templates[(size_t)m_strategy].targetClass;
  m_group[0] = cls == kTargetRise || cls == kTargetBreakout;
  m_group[1] = cls == kTargetFall || cls == kTargetBreakout;
  m_group[2] = cls == kTargetRange;
  for (int g = 0; g < 3; ++g)
    for (int id : {kIdcUnit[g], kIdcLow[g], kIdcHigh[g]})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_group[g]);
  UpdateData(FALSE);
}

void CQQClFilterDlg::ShowLegRows() {
  const QQClRecord& t = m_templates[(size_t)m_strategy].record;
  for (int k = 0; k < 4; ++k) {
    const bool shown = k == 0 || k < t.legNum;
    for (int id : {kIdcDir[k], kIdcMonth[k], kIdcSide[k], kIdcItm[k], kIdcAtm[k], kIdcOtm[k]})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (k < t.legNum) {
      // These boxes show the template's legs. The run takes buy or sell and call or put from the
      // template by strategy number, so a change made here does not reach it.
      if (CComboBox* d = Box(this, kIdcDir[k])) d->SetCurSel(t.legs[k].bs);
      if (CComboBox* s = Box(this, kIdcSide[k])) s->SetCurSel(t.legs[k].cp);
    }
    // Leg 2 has a month of its own just in strategies 10 to 13; otherwise the later boxes are
    // locked and FillMonths has them follow leg 1.
    if (k > 0)
      if (CWnd* w = GetDlgItem(kIdcMonth[k])) w->EnableWindow(k == 1 && m_strategy >= 10 && m_strategy <= 13);
  }
  FillMonths();
}

void CQQClFilterDlg::FillMonths() {
  const FuturesProduct* fp = GetFuturesProduct(m_product);
  const bool calendar = m_strategy >= 10 && m_strategy <= 13;
  const int months = fp ? std::min<int>(+fp->nCount, kProductMonths) : 0;
  for (int k = 0; k < 4; ++k) {
    CComboBox* b = Box(this, kIdcMonth[k]);
    if (!b) continue;
    b->ResetContent();
    int select = -1;
    for (int p = 0; p < months; ++p) {
      // In strategies 10 to 13 leg 1 may not take the last month, and leg 2 lists later months
      // alone. With four months and m_monthPos 1, box 0 offers positions 0 to 2 and box 1 offers 2
      // and 3, so leg 2 has a later month to choose.
      if (calendar && k == 0 && p == months - 1) continue;
      if (calendar && k == 1 && p <= m_monthPos) continue;
      // The last four digits are year and month, so 2503 reads 2025年03月. A code from 10000 up also
      // gets a series letter; adding 64 makes series 1 an A.
      const int code = (int)fp->lMonthKey[p];
      const int yymm = code % 10000;
      char text[32], series[8] = "";
      if (code >= 10000) std::snprintf(series, sizeof series, "-%c", OptionMonthSeries(code) + 64);
      std::snprintf(text, sizeof text, "20%02d年%02d月%s", yymm / 100, yymm % 100, series);
      const int at = b->AddString(ToTradStr(text));
      // Skipped months shift the list, so each entry carries its month position; readers must use
      // the item data, not the selection index.
      b->SetItemData(at, (DWORD_PTR)p);
      if (p == m_monthPos && (k == 0 || !calendar)) select = at;
    }
    if (b->GetCount() > 0) {
      b->SetCurSel(select >= 0 ? select : 0);
      // A position that box 0 does not offer is replaced by that of its first entry. If m_monthPos
      // was the last month and the strategy changes to one of 10 to 13, it becomes 0 here, before
      // box 1 is built from it.
      if (k == 0) m_monthPos = (int)b->GetItemData(b->GetCurSel());
    }
  }
}

void CQQClFilterDlg::SetGroupUnit(int g, int unit) {
  UpdateData(TRUE);
  m_units[g] = unit == 1 ? 1 : 0;
  if (CComboBox* b = Box(this, kIdcUnit[g])) b->SetCurSel(m_units[g]);
  for (int id : {kIdcSign1[g], kIdcSign2[g]})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(m_units[g] == 0 ? SW_SHOW : SW_HIDE);
  // The old bounds are not converted but replaced by the defaults of the new unit, since
  // percentages read as prices would be meaningless.
  m_low[g] = m_units[g] == 1 ? Rounded(m_S * kPriceLow[g]) : kPctLow[g];
  m_high[g] = m_units[g] == 1 ? Rounded(m_S * kPriceHigh[g]) : kPctHigh[g];
  UpdateData(FALSE);
}

// Reads m_mode, so the radio buttons must already be in the members. The win settings and the
// target settings are never enabled together.
void CQQClFilterDlg::EnableMode() {
  const BOOL price = m_mode == 0;
  for (int id : {kIdcWinKind, kIdcWinThreshold, 1384, kIdcWinN})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(price);
  for (int id : {kIdcTarget, kIdcRetKind, kIdcRetThreshold, 2199, kIdcRetN})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!price);
}

void CQQClFilterDlg::ApplyChoices() {
  const QQClChoseRecord& c = g_QQClChose;
  m_underlying = c.gpIndex;
  // The price and its decimals are needed below, by Rounded and as the fallback for an unset
  // target.
  ReadPrice();
  for (int k = 0; k < 4; ++k) {
    m_itm[k] = c.itmCheck[k];
    m_atm[k] = c.atmCheck[k];
    m_otm[k] = c.otmCheck[k];
  }
  for (int g = 0; g < 3; ++g) {
    m_units[g] = c.unitSel[g];
    if (CComboBox* b = Box(this, kIdcUnit[g])) b->SetCurSel(m_units[g]);
    m_low[g] = m_units[g] == 1 ? Rounded(c.lowerBound[g]) : c.lowerBound[g];
    m_high[g] = m_units[g] == 1 ? Rounded(c.upperBound[g]) : c.upperBound[g];
    for (int id : {kIdcSign1[g], kIdcSign2[g]})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(m_units[g] == 0 ? SW_SHOW : SW_HIDE);
  }
  m_mode = c.mode;
  // The record has one ranking kind, threshold and count for both modes. They go to the members of
  // the stored mode, and those of the other mode keep their values.
  if (c.mode == 0) {
    m_winKind = c.rankKind;
    m_winThreshold = c.threshold;
    m_winN = c.topN;
  } else {
    m_retKind = c.rankKind;
    m_retThreshold = c.threshold;
    m_retN = c.topN;
  }
  m_target = Rounded(c.targetPrice < 0.00009f ? m_S : c.targetPrice);
}

// Apart from the two boxes read here it works from the members, so callers run UpdateData(TRUE)
// first.
void CQQClFilterDlg::StoreChoices() {
  QQClChoseRecord& c = g_QQClChose;
  c.gpIndex = m_underlying;
  c.typeSel = static_cast<short>(std::max(0, Combo(kIdcType)));
  c.outlookSel = static_cast<short>(std::max(0, Combo(kIdcOutlook)));
  // Cleared whole so that a shorter name leaves no bytes of an earlier one behind it.
  std::memset(c.clName, 0, sizeof c.clName);
  std::snprintf(c.clName, sizeof c.clName, "%.49s", m_templates[(size_t)m_strategy].record.name);
  for (int k = 0; k < 4; ++k) {
    c.itmCheck[k] = m_itm[k];
    c.atmCheck[k] = m_atm[k];
    c.otmCheck[k] = m_otm[k];
  }
  c.riseOn = m_group[0];
  c.fallOn = m_group[1];
  c.rangeOn = m_group[2];
  for (int g = 0; g < 3; ++g) {
    c.unitSel[g] = static_cast<short>(m_units[g]);
    c.lowerBound[g] = m_low[g];
    c.upperBound[g] = m_high[g];
  }
  c.mode = static_cast<short>(m_mode);
  c.rankKind = static_cast<short>(m_mode == 0 ? m_winKind : m_retKind);
  c.threshold = m_mode == 0 ? m_winThreshold : m_retThreshold;
  c.topN = m_mode == 0 ? m_winN : m_retN;
  c.targetPrice = m_target;
}

void CQQClFilterDlg::SetIdleButtons() {
  if (CWnd* w = GetDlgItem(kIdcScreen)) w->EnableWindow(TRUE);
  Text(IDCANCEL, "关闭");
}

void CQQClFilterDlg::SetRunningButtons() {
  if (CWnd* w = GetDlgItem(kIdcScreen)) w->EnableWindow(FALSE);
  Text(IDCANCEL, "停止");
}

void CQQClFilterDlg::OnScreen() {
  if (m_product < 0 || m_running) return;
  if (!UpdateData(TRUE)) return;
  StoreChoices();
  QQClScreenInputs in;
  in.product = GetFuturesProduct(m_product);
  in.underlying = m_underlying;
  in.strategy = m_strategy;
  CComboBox* m1 = Box(this, kIdcMonth[0]);
  CComboBox* m2 = Box(this, kIdcMonth[1]);
  in.month1 = m1 && m1->GetCurSel() >= 0 ? (int)m1->GetItemData(m1->GetCurSel()) : 0;
  in.month2 = m2 && m2->GetCurSel() >= 0 ? (int)m2->GetItemData(m2->GetCurSel()) : in.month1;
  // Copied after StoreChoices, so later edits in the dialog do not change a run in progress.
  in.choices = g_QQClChose;

  CProgressCtrl* progress = static_cast<CProgressCtrl*>(GetDlgItem(kIdcProgress));
  bool started = false;
  const int failed = m_run.Run(in, &ClChosePzList,
      [&] {
        // Run makes its first call after Generate and before it judges a candidate, so the
        // candidate count is known here. A refused or empty run never gets this far and leaves the
        // buttons alone.
        if (!started) {
          // The valuation starts: the counts, the progress and the stop button.
          started = true;
          m_running = TRUE;
          SetRunningButtons();
          Text(kIdcCount, std::to_string(m_run.candidates.size()).c_str());
          Text(kIdcChosen, "0");
          if (progress) {
            progress->SetRange32(0, (int)m_run.candidates.size());
            progress->SetStep(1);
            progress->SetPos(0);
          }
        }
        // Messages handled here can reach OnCancel or ReleaseWhenIdle, which clear m_running; the
        // false returned then makes Run stop.
        if (!PumpMessages(0)) m_running = FALSE;
        return m_running == TRUE;
      },
      [&](int) {
        if (progress) progress->StepIt();
      });
  if (failed) {
    AppMessageBox(m_hWnd, QQClScreenBoundsMessage(failed), MB_OK | MB_ICONWARNING);
    return;
  }
  if (!started) return;   // no candidates
  if (m_run.stopped) {
    if (progress) progress->SetPos(0);
    Text(kIdcCount, "");
  }
  char text[48];
  const size_t n = ClChosePzList.size();
  // Kept count and its share of the candidates: 12 of 300 reads 12/4.0%.
  std::snprintf(text, sizeof text, "%d/%.1f%%", (int)n, n * 100.0 / std::max<size_t>(1, m_run.candidates.size()));
  Text(kIdcChosen, text);
  m_running = FALSE;
  SetIdleButtons();
  for (int i = 0; i < g_ViewManager.GetViewCount(); ++i) {
    CView* v = g_ViewManager.m_views[(size_t)i];
    if (v && IsObjectOfClass(v, "CComView2")) {
      static_cast<CComView2*>(v)->CallStrategyUnit();
      break;
    }
  }
  // Must stay last: after delete this no member may be touched, here or in the caller.
  if (m_deletePending) {
    DestroyWindow();
    delete this;
  }
}

// Clearing m_running makes the next pump call end the run; OnScreen, still on the stack, then sees
// m_deletePending and deletes the dialog. Deleting it at once would pull the object from under
// that call.
BOOL CQQClFilterDlg::ReleaseWhenIdle() {
  if (!m_running) return TRUE;
  m_running = FALSE;
  m_deletePending = TRUE;
  return FALSE;
}

// During a run this just asks it to stop, and the window stays open. Otherwise the dialog is
// hidden, not destroyed, so its settings are still there when it is shown again.
void CQQClFilterDlg::OnCancel() {
  if (m_running) {
    m_running = FALSE;
    return;
  }
  ShowWindow(SW_HIDE);
}

BOOL CQQClFilterDlg::LoadScheme(const char* path) {
  if (!ReadQQClScheme(path)) return FALSE;
  ApplyChoices();
  for (int p = 0; p < GetFuturesProductCount(); ++p) {
    const FuturesProduct* fp = GetFuturesProduct(p);
    if (g_pHqDataMgr && g_QQClChose.gpIndex >= 0 &&
        g_pHqDataMgr->GetIndexByMarketCode(fp->MainCode, fp->nMarket) == g_QQClChose.gpIndex)
      m_product = p;
  }
  // The loaded members must reach the controls first: SelectProduct and SelectType read the
  // controls back with UpdateData(TRUE) and would replace them with the old contents.
  UpdateData(FALSE);
  SelectProduct(m_product);
  SelectType(g_QQClChose.typeSel, g_QQClChose.outlookSel);
  EnableMode();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CQQClFilterDlg::SaveScheme(const char* path) {
  if (!UpdateData(TRUE)) return FALSE;
  const LONG on[3] = {m_group[0], m_group[1], m_group[2]};
  // Same test as in Run, done before StoreChoices so that refused bounds do not enter the stored
  // choices.
  for (int g = 0; g < 3; ++g)
    if (on[g] && !(m_low[g] >= 0.00009f && m_high[g] >= 0.00009f)) {
      AppMessageBox(m_hWnd, QQClScreenBoundsMessage(g + 1), MB_OK | MB_ICONWARNING);
      return FALSE;
    }
  StoreChoices();
  if (!WriteQQClScheme(QQClSchemePath(path).c_str())) {
    AppMessageBox(m_hWnd, "没有选定标的品种,方案未保存!", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  return TRUE;
}

void CQQClFilterDlg::OnSelchangeProduct() {
  if (Combo(kIdcProduct) >= 0) SelectProduct(Combo(kIdcProduct));
}

void CQQClFilterDlg::OnSelchangeType() { SelectType(Combo(kIdcType), 0); }

void CQQClFilterDlg::OnSelchangeOutlook() { OnStrategyChanged(); }

void CQQClFilterDlg::OnSelchangeLeg1Month() {
  CComboBox* b = Box(this, kIdcMonth[0]);
  if (!b || b->GetCurSel() < 0) return;
  // A new month for leg 1 moves the start of leg 2's list in strategies 10 to 13 and the selection
  // of the later legs in the others, so the boxes are rebuilt.
  m_monthPos = (int)b->GetItemData(b->GetCurSel());
  FillMonths();
}

void CQQClFilterDlg::OnSelchangeRiseUnit() { SetGroupUnit(0, Combo(kIdcUnit[0])); }
void CQQClFilterDlg::OnSelchangeFallUnit() { SetGroupUnit(1, Combo(kIdcUnit[1])); }
void CQQClFilterDlg::OnSelchangeRangeUnit() { SetGroupUnit(2, Combo(kIdcUnit[2])); }

void CQQClFilterDlg::OnModeRadio() {
  UpdateData(TRUE);
  EnableMode();
}

void CQQClFilterDlg::OnScreenButton() { OnScreen(); }

void CQQClFilterDlg::OnLoadScheme() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR | OFN_HIDEREADONLY, ToTradStr(kSchemeFilter), this);
  if (dlg.DoModal() != IDOK) return;
  LoadScheme(dlg.GetPathName().GetString());
}

void CQQClFilterDlg::OnSaveScheme() {
  CFileDialog dlg(FALSE, nullptr, nullptr, OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr(kSchemeFilter), this);
  // Cancelling leaves both the file and the stored choices as they are.
  if (dlg.DoModal() != IDOK) return;
  SaveScheme(dlg.GetPathName().GetString());
}
