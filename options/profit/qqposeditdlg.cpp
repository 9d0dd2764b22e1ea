// CQQPosEditDlg: the boxes and buttons, the book costs, the check box, steps and OK.
#include "options/profit/qqposeditdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/profit/qqprofitcalc.h"
#include "options/profit/qqprofitdlg.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinbutton.h"

namespace {

float Present(float a, float b, float c) { return a > 0.00009f ? a : b > 0.00009f ? b : c; }

}  // namespace

CQQPosEditDlg::CQQPosEditDlg(CWnd* parent) : CDialog(IDD, parent) {}

CQQPosEditDlg::~CQQPosEditDlg() = default;

void CQQPosEditDlg::SetData(QQClRecord r, int book, const float* c) {
  record = r;
  useBook = book;
  const int n = std::clamp<int>(+record.legNum, 0, kMaxClLegs);
  for (int i = 0; i < n; ++i) {
    costs[i] = c ? c[i] : 0.0f;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(record.legs[i].index) : nullptr;
    decimals[i] = s ? GetPriceDecimals(s) : 4;
  }
}

CDropDownBox* CQQPosEditDlg::Box(UINT id) const {
  if (id >= kIdCost0 && id <= kIdMultiplier) return m_boxes[id - kIdCost0].get();
  return nullptr;
}

void CQQPosEditDlg::RefreshBookCosts() {
  for (int i = 0; i < record.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = record.legs[i];
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(l.index) : nullptr;
    if (!s) continue;
    CurrQuote q{};
    const BOOL home = l.cp == kLegUnderlying && (s->nMarket == 0 || s->nMarket == 1);
    if (!(home ? g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)
               : g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr)))
      continue;
    costs[i] = l.bs == 1 ? Present(q.fBuyPrice[0], q.fNow, q.fPrevClose)
                         : Present(q.fSellPrice[0], q.fNow, q.fPrevClose);
  }
}

void CQQPosEditDlg::ShowCosts() {
  for (int i = 0; i < kMaxClLegs; ++i) {
    if (!m_boxes[i]) continue;
    if (i < record.legNum) m_boxes[i]->SetEditText(FloatToStr(costs[i], std::min(decimals[i], 4)).GetString());
    m_boxes[i]->SetReadOnly(useBook);
  }
}

BOOL CQQPosEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MakeProfitBoxFont(&m_font);
  const COLORREF back = GetSchemeColor(kSlotBack), gray = g_DrawToolkit.GetGrayLineColor();
  const COLORREF buttonText = IsDarkColor(back) ? RGB(200, 200, 200) : RGB(54, 54, 54);
  m_ok = std::make_unique<CSkinButton>(kIdOk, ToTradStr("确定"));
  m_cancel = std::make_unique<CSkinButton>(kIdCancel, ToTradStr("取消"));
  m_ok->Create(WS_CHILD | WS_TABSTOP, CRect(260, 195, 320, 215), this, kIdOk);
  m_cancel->Create(WS_CHILD | WS_TABSTOP, CRect(330, 195, 390, 215), this, kIdCancel);
  for (CSkinButton* b : {m_ok.get(), m_cancel.get()}) {
    b->SetTextColors(buttonText, RGB(255, 50, 50), RGB(255, 50, 50));
    b->SetFrameColors(gray, gray);
    b->ShowWindow(SW_SHOW);
  }
  for (int i = 0; i < 5; ++i) {
    const UINT id = kIdCost0 + static_cast<UINT>(i);
    m_boxes[i] = std::make_unique<CDropDownBox>(id, kDropSpin);
    const CRect r = i == 4 ? CRect(120, 157, 170, 177)
                  : i < record.legNum ? CRect(315, 32 + 25 * i, 390, 52 + 25 * i) : CRect();
    m_boxes[i]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, this, id);
    m_boxes[i]->SetEditOption(2);
    ApplyProfitBoxLook(m_boxes[i].get(), &m_font);
  }
  if (useBook) RefreshBookCosts();
  ShowCosts();
  m_boxes[4]->SetEditText(FloatToStr(marginMultiplier, 2).GetString());
  return TRUE;
}

void CQQPosEditDlg::ToggleUseBook() {
  useBook = !useBook;
  if (useBook) RefreshBookCosts();
  for (int i = 0; i < kMaxClLegs; ++i)
    if (m_boxes[i]) m_boxes[i]->SetReadOnly(useBook);
  if (m_hWnd) InvalidateRect(&checkRect, FALSE);
}

void CQQPosEditDlg::OnBoxStep(UINT id, int button) {
  CDropDownBox* b = Box(id);
  if (!b || button == kDropListButton) return;
  const int d = id == kIdMultiplier ? 2 : std::clamp(decimals[id - kIdCost0], 0, 4);
  const float step = id == kIdMultiplier ? 0.01f : static_cast<float>(std::pow(10.0, -d));
  float v = static_cast<float>(std::atof(b->GetText().GetString()));
  if (button == kDropStepUp) v += step;
  else if (v > step + step * 0.001f) v -= step;
  b->SetEditText(FloatToStr(v, d).GetString());
}

BOOL CQQPosEditDlg::TakeBoxes() {
  for (int i = 0; i < record.legNum && i < kMaxClLegs; ++i)
    if (m_boxes[i]) costs[i] = static_cast<float>(std::atof(m_boxes[i]->GetText().GetString()));
  if (m_boxes[4]) marginMultiplier = static_cast<float>(std::atof(m_boxes[4]->GetText().GetString()));
  saveFailed = !SaveQQMarginMultiplier(marginMultiplier);
  if (saveFailed && m_hWnd)
    MessageBox(ToTradStr("保证金乘数未能保存到QQConfig.ini"), ToTradStr("成本价设置"), MB_OK | MB_ICONWARNING);
  return !saveFailed;
}

void CQQPosEditDlg::Paint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(&client, GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 4);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  g_DrawToolkit.DrawCheckBox(&mem, 10, 10, useBook);
  g_DrawToolkit.TextOutF(&mem, 30, 8, text, "%s", ToTradStr("成本价使用行情盘口"));
  char name[64];
  for (int i = 0; i < record.legNum && i < kMaxClLegs; ++i) {
    const int y = 35 + 25 * i;
    const bool sold = record.legs[i].bs == 1;
    const CSize w = g_DrawToolkit.TextOutF(&mem, 10, y, GetSchemeColor(sold ? kSlotGridDown : kSlotGridUp), "%s",
                                           ToTradStr(sold ? "卖出" : "买入"));
    GetStockNameByIndex(name, sizeof name, record.legs[i].index);   // the store's display form
    g_DrawToolkit.TextOutF(&mem, w.cx + 20, y, text, "%s", name);
    g_DrawToolkit.TextOutF(&mem, w.cx + 155, y, text, "%s %d", ToTradStr("数量"), static_cast<int>(record.legs[i].volume));
    g_DrawToolkit.TextOutF(&mem, 265, y, text, "%s", ToTradStr("成本价"));
  }
  g_DrawToolkit.TextOutF(&mem, 10, 160, text, "%s", ToTradStr("持仓保证金乘数"));
  g_DrawToolkit.TextOutF(&mem, 175, 160, text, "%s", ToTradStr("倍"));
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

LRESULT CQQPosEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
      if (checkRect.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
        ToggleUseBook();
      return 0;
    case kMsgDropBoxButton:
      OnBoxStep(static_cast<UINT>(wParam), static_cast<int>(lParam));
      return 1;
    case kMsgSkinButtonClick:
      if (lParam == kIdOk) {
        TakeBoxes();
        EndDialog(IDOK);
      } else if (lParam == kIdCancel) {
        EndDialog(IDCANCEL);
      }
      return 0;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
