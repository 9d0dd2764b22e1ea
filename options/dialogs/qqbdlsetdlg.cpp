// The volatility settings dialog: the product box, the month grid with its check and value
// boxes, the greeks mode and the save into the custom volatility table.
#include "options/dialogs/qqbdlsetdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionchain.h"
#include "options/dialogs/qqdlgcommon.h"
#include "options/profit/qqprofitdlg.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/memdc.h"
#include "toolkit/skinbutton.h"
#include "units/unitmsg.h"

// Lets the user set volatilities per expiry month for a product's underlying and choose the greeks
// mode. LoadProduct fills m_months from the custom volatility table and sets up one value box per
// month; clicks and steps then change the check marks and box texts. Typed values stay in the
// boxes until ApplyProduct reads them back and passes them to ApplyBdlSetMonths, which updates
// g_QQBdlSet in memory. This happens on a change of product and on saving, and Save then writes
// the table to its file. The free functions at the top hold the table and month rules and need no
// window.
std::vector<int> BdlSetProducts() {
  std::vector<int> out;
  for (int i = 0; i < GetFuturesProductCount(); ++i) {
    const FuturesProduct* p = GetFuturesProduct(i);
    // Options on futures look their volatilities up by the contract's own underlying, which the
    // product record does not name: they are skipped.
    if (p->nMarket == 0 || p->nMarket == 1 || p->nMarket == 47) out.push_back(i);
  }
  return out;
}

std::vector<int> BdlSetMonths(const FuturesProduct& p) {
  std::vector<int> out;
  for (int m = 0; m < p.nCount && m < kProductMonths; ++m) {
    // Keeps the last four digits of the key, the YYMM part: a key ending in 2509 becomes 202509,
    // whatever stands before it.
    const int month = 200000 + p.lMonthKey[m] % 10000;
    auto at = std::lower_bound(out.begin(), out.end(), month);
    // Duplicates are skipped before the limit is tested, so a repeated month does not end the
    // loop. When the list is full, the next new month does, so the months kept are the first ones
    // met in the product's order.
    if (at != out.end() && *at == month) continue;
    if (out.size() >= static_cast<size_t>(kBdlSetMonths)) break;
    out.insert(at, month);
  }
  return out;
}

// Rewrites the record from the front and then sets n. Entries past n keep their old contents, so a
// reader must go by n. With checks on the first and third of three months, their values land in
// slots 0 and 1 and n is 2.
void ApplyBdlSetMonths(short market, const char* code, const std::vector<BdlSetMonth>& months) {
  QQBdlSetRecord* rec = nullptr;
  for (QQBdlSetRecord& r : g_QQBdlSet)
    if (r.setcode == market && std::strncmp(r.code, code, sizeof r.code) == 0) {
      rec = &r;
      break;
    }
  if (!rec) {
    QQBdlSetRecord r{};
    r.setcode = market;
    std::snprintf(r.code, sizeof r.code, "%s", code);
    g_QQBdlSet.push_back(r);
    // Points at the stored copy; the local r is gone after this block.
    rec = &g_QQBdlSet.back();
  }
  LONG n = 0;
  for (const BdlSetMonth& m : months) {
    if (!m.checked || n >= kBdlSetMonths) continue;
    rec->months[n] = m.month;
    rec->vols[n] = m.value;
    ++n;
  }
  rec->n = n;
}

float BdlStepUp(float v) { return v + 0.01f; }
// The small margin absorbs float rounding, so 0.01 stays 0.01 and does not step to zero, while
// 0.02 still goes down to 0.01.
float BdlStepDown(float v) { return v > 0.01f + 0.00001f ? v - 0.01f : v; }

namespace {

const FuturesProduct* ProductAt(const std::vector<int>& products, int row) {
  // Any row outside the list gives null, including the -1 that m_row holds before a product is
  // loaded.
  return row >= 0 && row < static_cast<int>(products.size()) ? GetFuturesProduct(products[static_cast<size_t>(row)])
                                                             : nullptr;
}

std::string TwoDecimals(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

CQQBdlSetDlg::CQQBdlSetDlg(CWnd* parent) : CDialog(IDD, parent) {}
CQQBdlSetDlg::~CQQBdlSetDlg() = default;

BOOL CQQBdlSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MakeProfitBoxFont(&m_font);
  // Any setting other than 1 is shown as mode 0.
  m_greeksMode = UserSettings.CalcGreeksType == 1 ? 1 : 0;
  m_save = std::make_unique<CSkinButton>(kIdSave, ToTradStr("保存"));
  m_cancel = std::make_unique<CSkinButton>(kIdCancel, ToTradStr("取消"));
  m_save->Create(WS_CHILD | WS_TABSTOP, CRect(565, 220, 625, 240), this, kIdSave);
  m_cancel->Create(WS_CHILD | WS_TABSTOP, CRect(635, 220, 695, 240), this, kIdCancel);
  m_productBox = std::make_unique<CDropDownBox>(kIdProduct, kDropDisplay);
  m_productBox->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(50, 6, 218, 27), this, kIdProduct);
  // Runs once the controls exist, since it colours them and creates the brush that WM_CTLCOLORBTN
  // returns. The two buttons are created hidden and shown only after they have their colours.
  ApplyScheme();
  for (CSkinButton* b : {m_save.get(), m_cancel.get()}) b->ShowWindow(SW_SHOW);
  m_products = BdlSetProducts();
  for (int pos : m_products) m_productBox->AddItem(ToTradStr(OptionProductLabel(*GetFuturesProduct(pos)).c_str()));
  if (!m_products.empty()) {
    m_productBox->SelectItem(0);
    LoadProduct(0);
  }
  return TRUE;
}

// One column for the row labels plus one per month, inside margins of 10: a client width of 720
// with 6 months gives 100. The extra column also keeps the divisor above zero when there are no
// months.
int CQQBdlSetDlg::ColumnWidth() const {
  CRect client;
  GetClientRect(&client);
  return (client.Width() - 20) / (static_cast<int>(m_months.size()) + 1);
}

// Used for both painting and hit testing, so the two stay aligned. At a column width of 100 the
// first month starts at x 110 and its check box spans 113 to 128.
CRect CQQBdlSetDlg::CheckRect(int i) const {
  const int x = 10 + (i + 1) * ColumnWidth();
  return CRect(x + 3, 108, x + 18, 123);
}

CRect CQQBdlSetDlg::ModeRect(int mode) const {
  return mode == 0 ? CRect(10, 190, 160, 205) : CRect(190, 190, 340, 205);
}

CDropDownBox* CQQBdlSetDlg::ValueBox(int i) const {
  return i >= 0 && i < static_cast<int>(m_valueBoxes.size()) ? m_valueBoxes[static_cast<size_t>(i)].get() : nullptr;
}

// Leaves 20 pixels on the left for the check box and 35 on the right for the percent sign: a
// column of 100 holds a box 45 wide. Narrow columns still get a width of 10.
void CQQBdlSetDlg::Layout() {
  const int w = ColumnWidth();
  for (size_t i = 0; i < m_valueBoxes.size(); ++i) {
    const int x = 10 + (static_cast<int>(i) + 1) * w;
    if (m_valueBoxes[i] && m_valueBoxes[i]->GetSafeHwnd())
      m_valueBoxes[i]->MoveWindow(x + 20, 105, std::max(w - 35 - 20, 10), 20, TRUE);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CQQBdlSetDlg::ShowMonth(int i) {
  CDropDownBox* b = ValueBox(i);
  if (!b) return;
  const BdlSetMonth& m = m_months[static_cast<size_t>(i)];
  // An unchecked month shows the default volatility in a read-only box, so a value can be typed
  // only after checking it.
  b->SetEditText(TwoDecimals(m.checked ? m.value : m_defaultVol).c_str());
  b->SetReadOnly(!m.checked);
}

// Returns before changing any member when the product or its underlying is not found, so the
// product shown so far stays. Unsaved box texts are lost here; a caller that wants them kept runs
// ApplyProduct first.
void CQQBdlSetDlg::LoadProduct(int row) {
  const FuturesProduct* p = ProductAt(m_products, row);
  if (!p || !g_pHqDataMgr) return;
  const int under = g_pHqDataMgr->GetIndexByMarketCode(p->MainCode, p->nMarket);
  const StockInfo* u = g_pHqDataMgr->GetStockByIndex(under);
  if (!u) return;
  m_row = row;
  // One byte longer than the field and zeroed, so the copy is terminated even when the code fills
  // the whole field.
  char code[sizeof u->Code + 1] = {};
  std::memcpy(code, u->Code, sizeof u->Code);
  EnsureLocalDayData(u->nMarket, code, g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate);
  float pct = 0;
  if (UnderlyingHistVolPct(under, 60, &pct)) m_defaultVol = pct;
  const std::vector<int> months = BdlSetMonths(*p);
  // Has to be worked out before m_months is cleared. Boxes belong to positions, not months, so a
  // product with the same number of months reuses them and only their texts change.
  const bool relayout = months.size() != m_months.size();
  m_months.clear();
  for (int month : months) {
    BdlSetMonth m;
    m.month = month;
    const float custom = GetQQCustomVolatility(p->nMarket, p->MainCode, month);
    m.checked = custom != kNoCustomVolatility;
    m.value = m.checked ? custom : m_defaultVol;
    m_months.push_back(m);
  }
  if (relayout) {
    m_valueBoxes.clear();
    for (size_t i = 0; i < m_months.size(); ++i) {
      // The ids run upward from 1200 by position, and OnStep subtracts the same base to find the
      // box again.
      const UINT id = kIdValue0 + static_cast<UINT>(i);
      auto b = std::make_unique<CDropDownBox>(id, kDropSpin);
      b->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, id);
      b->SetEditOption(2);
      ApplyProfitBoxLook(b.get(), &m_font);
      m_valueBoxes.push_back(std::move(b));
    }
    // The boxes were created with an empty rectangle. Their places depend on the number of months,
    // so m_months must already be filled.
    Layout();
  }
  for (size_t i = 0; i < m_months.size(); ++i) ShowMonth(static_cast<int>(i));
  if (m_hWnd) Invalidate(FALSE);
}

// The greeks mode is stored even when no product is loaded. Month values come from the box texts,
// which carry two decimals: a stored 23.456 is shown as 23.46 and goes back as 23.46. Text that is
// not a number is read as 0.
void CQQBdlSetDlg::ApplyProduct() {
  UserSettings.CalcGreeksType = static_cast<short>(m_greeksMode);
  const FuturesProduct* p = ProductAt(m_products, m_row);
  if (!p) return;
  for (size_t i = 0; i < m_months.size(); ++i)
    if (m_months[i].checked && ValueBox(static_cast<int>(i)))
      m_months[i].value = static_cast<float>(std::atof(ValueBox(static_cast<int>(i))->GetText().GetString()));
  ApplyBdlSetMonths(p->nMarket, p->MainCode, m_months);
}

void CQQBdlSetDlg::ToggleMonth(int i) {
  if (i < 0 || i >= static_cast<int>(m_months.size())) return;
  BdlSetMonth& m = m_months[static_cast<size_t>(i)];
  m.checked = !m.checked;
  // Unchecking discards the custom value, so checking the month again starts from the default
  // volatility.
  if (!m.checked) m.value = m_defaultVol;
  ShowMonth(i);
  if (m_hWnd) {
    CRect r = CheckRect(i);
    InvalidateRect(&r, FALSE);
  }
}

void CQQBdlSetDlg::ChooseMode(int mode) {
  // Clicking the mode already chosen switches to the other one, so exactly one of the two boxes is
  // ticked.
  m_greeksMode = mode == m_greeksMode ? 1 - mode : mode;
  if (m_hWnd) Invalidate(FALSE);
}

void CQQBdlSetDlg::OnStep(UINT id, int button) {
  const int i = static_cast<int>(id) - static_cast<int>(kIdValue0);
  CDropDownBox* b = ValueBox(i);
  // ValueBox returns null for an id that is not a value box, which ends the call here. Read-only
  // boxes belong to unchecked months and must not step.
  if (!b || b->IsReadOnly() || button == kDropListButton) return;
  // Steps from the text, so a number just typed counts; m_months is updated later by ApplyProduct.
  const float v = static_cast<float>(std::atof(b->GetText().GetString()));
  b->SetEditText(TwoDecimals(button == kDropStepUp ? BdlStepUp(v) : BdlStepDown(v)).c_str());
}

// After a failed write the dialog stays open for another try, while the table in memory already
// holds the new values.
BOOL CQQBdlSetDlg::Save() {
  ApplyProduct();
  if (!SaveQQBdlSet()) {
    // Outside option mode the table has told the user already.
    if (g_bOptionMode)
      MessageBox(ToTradStr("波动率设置未能保存到QQBdlSet.dat"), ToTradStr("波动率设置"), MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  Close();
  return TRUE;
}

void CQQBdlSetDlg::Close() {
  // Keeps the parent from being told twice, for instance when Cancel follows a save. The notice is
  // posted and not sent because the parent destroys this dialog on receiving it, and the handler
  // that called Close is still running on the object.
  if (m_closing) return;
  m_closing = TRUE;
  ShowWindow(SW_HIDE);
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgChildClosed, reinterpret_cast<WPARAM>(this), 0);
}

void CQQBdlSetDlg::OnCancel() { Close(); }

void CQQBdlSetDlg::ApplyScheme() {
  const COLORREF back = GetSchemeColor(kSlotBack), gray = g_DrawToolkit.GetGrayLineColor();
  const COLORREF buttonText = IsDarkColor(back) ? RGB(200, 200, 200) : RGB(54, 54, 54);
  // The old brush is released first, since this runs again on each change of scheme.
  m_backBrush.DeleteObject();
  m_backBrush.CreateSolidBrush(back);
  for (CSkinButton* b : {m_save.get(), m_cancel.get()})
    if (b) {
      b->SetTextColors(buttonText, RGB(255, 50, 50), RGB(255, 50, 50));
      b->SetFrameColors(gray, gray);
    }
  if (m_productBox) ApplyProfitBoxLook(m_productBox.get(), &m_font);
  for (const auto& box : m_valueBoxes) ApplyProfitBoxLook(box.get(), &m_font);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CQQBdlSetDlg::Paint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CMemDC mem(&paint, &client);   // copied to the window when it goes
  if (!mem.IsValid()) return;
  mem.FillSolidRect(&client, GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = mem.SelectObject(&m_font);
  const COLORREF text = GetSchemeColor(kSlotChartText), gray = g_DrawToolkit.GetGrayLineColor();
  // Passing the text through "%s" matters: the default volatility line contains a percent sign and
  // would otherwise be taken as a format.
  auto out = [&](int x, int y, const char* gb) { g_DrawToolkit.TextOutF(&mem, x, y, text, "%s", ToTradStr(gb)); };
  out(10, 10, "标的");
  char line[64];
  std::snprintf(line, sizeof line, "默认波动率 %s%%", TwoDecimals(m_defaultVol).c_str());
  out(10, 40, line);
  out(135, 40, "自定波动率请勾选,否则使用默认波动率");
  const int w = ColumnWidth(), n = static_cast<int>(m_months.size());
  CPen pen(PS_SOLID, 1, gray);
  CPen* oldPen = mem.SelectObject(&pen);
  for (int y : {70, 100, 130}) {
    mem.MoveTo(10, y);
    mem.LineTo(10 + (n + 1) * w, y);
  }
  // The n + 1 columns need n + 2 vertical lines, hence c runs to n + 1 inclusive.
  for (int c = 0; c <= n + 1; ++c) {
    mem.MoveTo(10 + c * w, 70);
    mem.LineTo(10 + c * w, 130);
  }
  // The pen is a local declared after mem and is destroyed before it, so it has to be out of the
  // device context by then.
  mem.SelectObject(oldPen);
  out(14, 78, "月份");
  out(14, 108, "波动率");
  for (int i = 0; i < n; ++i) {
    const int x = 10 + (i + 1) * w;
    g_DrawToolkit.TextOutF(&mem, x + 4, 78, text, "%ld", static_cast<long>(m_months[static_cast<size_t>(i)].month));
    const CRect cr = CheckRect(i);
    g_DrawToolkit.DrawCheckBox(&mem, cr.left, cr.top, m_months[static_cast<size_t>(i)].checked);
    g_DrawToolkit.TextOutF(&mem, x + w - 32, 108, text, "%%");
  }
  out(10, 160, "希腊值计算方式");
  const char* modes[2] = {"使用历史波动率计算", "使用隐含波动率计算"};
  for (int m = 0; m < 2; ++m) {
    const CRect r = ModeRect(m);
    g_DrawToolkit.DrawCheckBox(&mem, r.left, r.top, m_greeksMode == m);
    out(r.left + 20, r.top, modes[m]);
  }
  mem.SelectObject(oldFont);
}

LRESULT CQQBdlSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Paint fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_CTLCOLORBTN:   // the buttons' face: the scheme's background
      return reinterpret_cast<LRESULT>(m_backBrush.GetSafeHandle());
    case WM_SIZE:
      Layout();
      break;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign of the coordinates, which can be negative.
      const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      for (int i = 0; i < static_cast<int>(m_months.size()); ++i)
        if (CheckRect(i).PtInRect(pt)) ToggleMonth(i);
      for (int m = 0; m < 2; ++m)
        if (ModeRect(m).PtInRect(pt)) ChooseMode(m);
      return 0;
    }
    case kMsgDropBoxButton:
      // The product box opens its list below itself, at its own width; other button notices go to
      // OnStep, which sorts out the value boxes.
      if (wParam == kIdProduct && lParam == kDropListButton && m_productBox) {
        CRect r;
        m_productBox->GetWindowRect(&r);
        m_productBox->ShowList(r.left, r.bottom + 1, r.Width());
      } else {
        OnStep(static_cast<UINT>(wParam), static_cast<int>(lParam));
      }
      return 1;
    case kMsgDropBoxChosen:
      // Choosing the product already shown does nothing, so its unsaved entries survive. For
      // another one ApplyProduct must run first, because LoadProduct replaces m_row and m_months.
      if (wParam == kIdProduct && static_cast<int>(lParam) != m_row) {
        ApplyProduct();
        LoadProduct(static_cast<int>(lParam));
      }
      return 1;
    case kMsgSkinButtonClick:
      if (lParam == kIdSave) Save();
      else if (lParam == kIdCancel) Close();
      return 0;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
