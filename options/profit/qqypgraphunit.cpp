// QQYPGRAPH_UNIT: the header and its tabs, the hosted chart; the option chart units' shared
// header paint and unit messages.
#include "options/profit/qqypgraphunit.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "extlibs/qelimage/qelimage.h"
#include "info/openers/urlopen.h"
#include "options/optpicture.h"
#include "options/profit/qqprofitdlg.h"
#include "options/strategy/qqclrecord.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"
#include "trade/modulehost.h"
#include "units/unitmsg.h"

namespace {

// Shows a strategy's profit and loss as a graph or a table inside one unit of a view.
// CQQChartUnit::UnitProc takes the view's messages, turns mouse points into unit coordinates and
// calls virtual hooks, which QQYPGRAPH_UNIT fills in for its tabs and chart. The header strip is
// painted straight onto the view window, while the chart is a child window placed below it when
// the unit's rectangle is set. Until CreateChart has succeeded, the hooks skip their chart calls.
constexpr int kHeaderHeight = 19;
constexpr UINT kShowStrategy = 5446, kRequestData = 5086, kSetSecurity = 5084, kDataChanged = 2233;

}  // namespace

// Style 0 has both tabs, style 2 the table alone (so it starts in mode 1), other values the graph
// alone. DrawHeader skips a tab whose rectangle is empty.
QQYPGRAPH_UNIT::QQYPGRAPH_UNIT(const UnitCreateInfo* info, int tabStyle)
    : CQQChartUnit(info), m_tabStyle(static_cast<short>(tabStyle)), m_mode(tabStyle == 2 ? 1 : 0) {
  if (tabStyle == 2) {
    tableTab.SetRect(0, 0, 50, 18);
  } else {
    graphTab.SetRect(0, 0, 50, 18);
    if (tabStyle == 0) tableTab.SetRect(50, 0, 100, 18);
  }
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "細明體");
  m_font.CreateFontIndirect(&lf);
}

QQYPGRAPH_UNIT::~QQYPGRAPH_UNIT() {
  // The window goes first, while its C++ object is still whole and can take the closing messages.
  if (m_chart && m_chart->m_hWnd) m_chart->DestroyWindow();
  m_chart.reset();
}

BOOL QQYPGRAPH_UNIT::CreateChart() {
  if (!GetView()) return FALSE;
  m_chart = std::make_unique<CQQProfitDlg>();
  if (!m_chart->Create(GetView())) {
    m_chart.reset();
    return FALSE;
  }
  m_chart->SetMode(m_mode);
  // FALSE can also mean that just the icon failed to load; the chart then stays in m_chart,
  // created and in its mode.
  return LoadHelpIcon();
}

void QQYPGRAPH_UNIT::ApplyScheme() {
  if (m_chart) m_chart->ApplyScheme();
}

std::string QQYPGRAPH_UNIT::HelpAddress() { return QQHelpAddress("ypgraph.html"); }

std::string QQHelpAddress(const char* page) { return QQHelpSiteAddress((std::string("/qqhelp/") + page).c_str()); }

std::string QQHelpSiteAddress(const char* path) {
  char host[128] = {};
  const std::string ini = std::string(g_UserDir) + "user.ini";
  GetPrivateProfileStringA("Other", "QQHelpHost", "", host, sizeof host, ini.c_str());
  std::string h = host;
  // The setting must be a bare name: a colon, slash, @ or space would bring in a port, scheme,
  // path or user part. The empty result makes a click on the help link open nothing.
  if (h.empty() || h.find_first_of("/\\?#@ :") != std::string::npos) return "";
  return "https://" + h + path;
}

void QQYPGRAPH_UNIT::DrawHeader(CDC* dc) {
  const int w = GetRect().Width();
  const COLORREF back = GetSchemeColor(kSlotBack), text = GetSchemeColor(kSlotChartText);
  dc->FillSolidRect(0, 0, w, kHeaderHeight, back);
  CFont* old = dc->SelectObject(&m_font);
  dc->SetBkMode(TRANSPARENT);
  const CRect& active = m_mode == 0 ? graphTab : tableTab;
  if (!active.IsRectEmpty()) g_DrawToolkit.FillBar(dc, &active, 10);
  const COLORREF hot = IsDarkColor(back) ? RGB(0, 224, 224) : RGB(250, 0, 0);
  if (!graphTab.IsRectEmpty())
    g_DrawToolkit.DrawTextF(dc, &graphTab, m_mode == 0 ? hot : text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("损益图"));
  if (!tableTab.IsRectEmpty())
    g_DrawToolkit.DrawTextF(dc, &tableTab, m_mode == 1 ? hot : text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("损益表"));
  CPen pen(PS_SOLID, 1, GetSchemeColor(kSlotAxis));
  // The old pen must be selected again before the local pen is destroyed, as GDI does not delete
  // an object still selected into a DC.
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(0, 18);
  dc->LineTo(w, 18);
  // LineTo leaves out its end point, so the dividers fill rows 0 to 17 and row 18 belongs to the
  // base line.
  dc->MoveTo(50, 0);
  dc->LineTo(50, 18);
  if (m_tabStyle == 0) {
    dc->MoveTo(100, 0);
    dc->LineTo(100, 18);
  }
  dc->SelectObject(oldPen);
  DrawHelpLink(dc);
  dc->SelectObject(old);
}

CWnd* QQYPGRAPH_UNIT::Hosted() const { return m_chart.get(); }

void QQYPGRAPH_UNIT::OnHeaderClick(CPoint at) {
  // Only a unit with both tabs changes its mode. PtInRect leaves out the right edge: x = 49 is the
  // graph tab, x = 50 the table tab.
  if (m_tabStyle == 0 && graphTab.PtInRect(at)) m_mode = 0;
  else if (m_tabStyle == 0 && tableTab.PtInRect(at)) m_mode = 1;
  if (m_chart) m_chart->SetMode(m_mode);
}

void QQYPGRAPH_UNIT::ShowStrategy(WPARAM mode) {
  if (m_chart) m_chart->SetStrategy(CurQQCl, mode ? TRUE : FALSE);
}

// ---- CQQChartUnit -----------------------------------------------------------------------------

CQQChartUnit::~CQQChartUnit() {
  DeleteOptionPicture(helpIcon);
}

BOOL CQQChartUnit::LoadHelpIcon() {
  if (!helpIcon) helpIcon = NewOptionPicture(kOptionHelpPicture);
  return helpIcon ? TRUE : FALSE;
}

void CQQChartUnit::DrawHelpLink(CDC* dc) {
  if (helpIcon) helpIcon->Draw(dc->GetSafeHdc(), helpLink.left, helpLink.top + 4, -1, -1, 0, 0);
  g_DrawToolkit.DrawTextF(dc, &helpLink, GetSchemeColor(helpHover ? kSlotGridName : kSlotChartText),
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("说明"));
}

void CQQChartUnit::Draw(CDC* target) {
  const CRect& r = GetRect();
  if (!target || r.Width() <= 0 || r.Height() <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, r.Width(), r.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  const CRect local(0, 0, r.Width(), r.Height());
  g_DrawToolkit.FillBar(&mem, &local, 6);
  const BOOL withSecurity = GetSecurity() >= 0;
  if (withSecurity) DrawHeader(&mem);
  // With a security just the 19 header rows are copied, so the hosted window below is not painted
  // over; without one the plain background covers the whole unit.
  target->BitBlt(r.left, r.top, r.Width(), withSecurity ? kHeaderHeight : r.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the DC, being declared after it, so it has to be deselected by
  // then.
  mem.SelectObject(old);
}

LRESULT CQQChartUnit::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* view = GetView();
  if (GetSecurity() < 0) {
    if (message == kUmPaint && view && view->m_hWnd) {
      CClientDC dc(view);
      Draw(&dc);
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  // The short casts keep negative coordinates negative. With the unit's left edge at 20, a view x
  // of 130 becomes 110, the first column of helpLink.
  const CPoint at(static_cast<short>(LOWORD(lParam)) - GetRect().left,
                  static_cast<short>(HIWORD(lParam)) - GetRect().top);
  switch (message) {
    case kUmSetRect: {
      // The base runs first, because the placement below reads the unit's rectangle back through
      // GetRect.
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      const CRect& u = GetRect();
      CWnd* hosted = Hosted();
      if (hosted && hosted->m_hWnd) {
        hosted->MoveWindow(u.left, u.top + kHeaderHeight, u.Width(), std::max(u.Height() - kHeaderHeight, 0));
        hosted->ShowWindow(SW_SHOW);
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
      helpHover = helpLink.PtInRect(at);
      UnitProc(kUmPaint, 0, 0);
      return 1;
    case WM_LBUTTONDOWN:
      OnHeaderClick(at);
      if (helpLink.PtInRect(at)) {
        const std::string url = HelpPage();
        CWnd* main = AfxGetMainWnd();
        if (!url.empty()) OpenURL(main ? main->m_hWnd : nullptr, url.c_str(), 2, 0, 1);
        return CUnitBase::UnitProc(message, wParam, lParam);
      }
      UnitProc(kUmPaint, 0, 0);
      return 1;
    case kSetSecurity: {
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      // Asked for after the base has handled the change, so that an override of the request meets
      // the new security.
      UnitProc(kRequestData, 0, 0);
      return r;
    }
    case kShowStrategy:
      ShowStrategy(wParam);
      return 1;
    default: return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
