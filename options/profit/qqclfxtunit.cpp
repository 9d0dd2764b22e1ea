// QQCLFXT_UNIT: the title bar, the hosted risk window, the unit messages.
#include "options/profit/qqclfxtunit.h"

#include <algorithm>

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "info/openers/urlopen.h"
#include "options/profit/qqriskdlg.h"
#include "options/profit/qqypgraphunit.h"
#include "options/strategy/qqclrecord.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kTitleHeight = 19;
constexpr UINT kShowStrategy = 5446, kRequestData = 5086, kSetSecurity = 5084, kDataChanged = 2233;

}  // namespace

QQCLFXT_UNIT::QQCLFXT_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}

QQCLFXT_UNIT::~QQCLFXT_UNIT() {
  if (m_risk && m_risk->m_hWnd) m_risk->DestroyWindow();
  m_risk.reset();
}

BOOL QQCLFXT_UNIT::Create() {
  if (!GetView()) return FALSE;
  m_risk = std::make_unique<CQQRiskDlg>();
  if (!m_risk->Create(GetView())) {
    m_risk.reset();
    return FALSE;
  }
  // Waits for the program's picture resource 986: the help link is drawn without its icon.
  return FALSE;
}

void QQCLFXT_UNIT::OnSchemeChanged() {
  if (m_risk && m_risk->m_hWnd) m_risk->ApplyScheme();
}

std::string QQCLFXT_UNIT::HelpAddress() { return QQHelpAddress("qqfxt_help.mht"); }

void QQCLFXT_UNIT::DrawTitleBar(CDC* dc) {
  const int w = GetRect().Width();
  dc->FillSolidRect(0, 0, w, kTitleHeight, GetSchemeColor(kSlotBack));
  CFont* old = g_DrawToolkit.SelectFont(dc, 6);
  dc->SetBkMode(TRANSPARENT);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  const CRect title(0, 0, 50, 18);
  g_DrawToolkit.DrawTextF(dc, &title, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("风险分析"));
  CPen pen(PS_SOLID, 1, GetSchemeColor(kSlotAxis));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(0, 18);
  dc->LineTo(w, 18);
  dc->SelectObject(oldPen);
  g_DrawToolkit.DrawTextF(dc, &helpLink, hover ? GetSchemeColor(kSlotGridName) : text,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("说明"));
  if (old) dc->SelectObject(old);
}

void QQCLFXT_UNIT::Draw(CDC* target) {
  const CRect& r = GetRect();
  if (!target || r.Width() <= 0 || r.Height() <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, r.Width(), r.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  const CRect local(0, 0, r.Width(), r.Height());
  g_DrawToolkit.FillBar(&mem, &local, 6);
  const BOOL withSecurity = GetSecurity() >= 0;
  if (withSecurity) DrawTitleBar(&mem);
  target->BitBlt(r.left, r.top, r.Width(), withSecurity ? kTitleHeight : r.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

LRESULT QQCLFXT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* view = GetView();
  if (GetSecurity() < 0) {
    if (message == kUmPaint && view && view->m_hWnd) {
      CClientDC dc(view);
      Draw(&dc);
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  const CPoint at(static_cast<short>(LOWORD(lParam)) - GetRect().left,
                  static_cast<short>(HIWORD(lParam)) - GetRect().top);
  switch (message) {
    case kUmSetRect: {
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      const CRect& u = GetRect();
      if (m_risk && m_risk->m_hWnd) {
        m_risk->MoveWindow(u.left, u.top + kTitleHeight, u.Width(), std::max(u.Height() - kTitleHeight, 0));
        m_risk->ShowWindow(SW_SHOW);
      }
      return r;
    }
    case kUmPaint:
      if (wParam == 1) UnitProc(kRequestData, 0, 0);
      if (view && view->m_hWnd) {
        CClientDC dc(view);
        Draw(&dc);
      }
      return 1;
    case kUmKeyDown: case kUmTimer: case kDataChanged: case kRequestData: return 1;
    case WM_MOUSEMOVE:
      hover = helpLink.PtInRect(at);
      UnitProc(kUmPaint, 0, 0);
      return 1;
    case WM_LBUTTONDOWN:
      if (helpLink.PtInRect(at)) {
        const std::string url = HelpAddress();
        CWnd* main = AfxGetMainWnd();
        if (!url.empty()) OpenURL(main ? main->m_hWnd : nullptr, url.c_str(), 2, 0, 1);
        return CUnitBase::UnitProc(message, wParam, lParam);
      }
      UnitProc(kUmPaint, 0, 0);
      return 1;
    case kSetSecurity: {
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      UnitProc(kRequestData, 0, 0);
      return r;
    }
    case kShowStrategy:
      if (m_risk) m_risk->SetStrategy(CurQQCl, static_cast<int>(wParam));
      return 1;
    default: return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
