// QQCLFXT_UNIT: the title bar and the hosted risk window.
#include "options/profit/qqclfxtunit.h"

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "options/profit/qqriskdlg.h"
#include "options/strategy/qqclrecord.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

// One more than the y of the line under the title (18), so the filled strip takes in that line.
constexpr int kTitleHeight = 19;

}  // namespace

QQCLFXT_UNIT::QQCLFXT_UNIT(const UnitCreateInfo* info) : CQQChartUnit(info) {}

// The window is destroyed while its object still exists; the handle test skips one that has no
// window any more.
QQCLFXT_UNIT::~QQCLFXT_UNIT() {
  if (m_risk && m_risk->m_hWnd) m_risk->DestroyWindow();
  m_risk.reset();
}

BOOL QQCLFXT_UNIT::Create() {
  if (!GetView()) return FALSE;
  m_risk = std::make_unique<CQQRiskDlg>();
  // A window that could not be created is dropped, so m_risk is null again and OnSchemeChanged and
  // ShowStrategy do nothing.
  if (!m_risk->Create(GetView())) {
    m_risk.reset();
    return FALSE;
  }
  // Waits for the resource library's images (picture 986): the help link is drawn without its icon.
  return FALSE;
}

void QQCLFXT_UNIT::OnSchemeChanged() {
  if (m_risk && m_risk->m_hWnd) m_risk->ApplyScheme();
}

std::string QQCLFXT_UNIT::HelpAddress() { return QQHelpAddress("qqfxt_help.mht"); }

void QQCLFXT_UNIT::DrawHeader(CDC* dc) {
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
  DrawHelpLink(dc);
  if (old) dc->SelectObject(old);
}

// Null until Create has made the window; the unit keeps ownership, so the caller must not delete
// it.
CWnd* QQCLFXT_UNIT::Hosted() const { return m_risk.get(); }

// Hands over the shared CurQQCl with the mode; without a risk window the call is ignored.
void QQCLFXT_UNIT::ShowStrategy(WPARAM mode) {
  if (m_risk) m_risk->SetStrategy(CurQQCl, static_cast<int>(mode));
}
