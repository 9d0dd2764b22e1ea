// The intraday unit's lower-area tab strip and its three buttons, and the multi-security tab
// strip: made, filled in the band's look and placed along the unit; the chart's side of them and
// the security picker of the multi-security list's commands.
#include "intraday/zsttabstrip.h"

#include "app/util/tradstr.h"
#include "intraday/zstchart.h"
#include "toolkit/securitypickdlg.h"
#include "toolkit/drawtoolkit.h"

namespace {

void SetBandLook(CSwitchEx& bar) { SetSecurityBandLook(bar); }

struct ButtonDef {
  CSwitchEx CZstTabStrip::*bar;
  UINT id;
  const char* label;
  UINT command;
  const char* tip;
};
const ButtonDef kButtons[] = {
    {&CZstTabStrip::m_Plus, kZstPlusButtonId, "+", 1175, "增加多日分时图天数(Ctrl+下箭头)"},
    {&CZstTabStrip::m_Minus, kZstMinusButtonId, "-", 1176, "减少多日分时图天数(Ctrl+上箭头)"},
    {&CZstTabStrip::m_Back, kZstBackButtonId, "O", 1177, "后退至上一界面(ESC键)"},
};

}  // namespace

BOOL CZstTabStrip::Create(CWnd* parent, CWnd* view, int unitNo) {
  if (!parent || IsCreated()) return IsCreated();
  const CRect none(0, 0, 0, 0);
  if (!m_Strip.Create(kSwitchExClass, "", WS_CHILD, none, parent, kZstTabStripId)) return FALSE;
  for (const ButtonDef& b : kButtons) {
    CSwitchEx& bar = this->*b.bar;
    if (view) bar.SetNotifyWnd(view->m_hWnd);
    if (!bar.Create(kSwitchExClass, "", WS_CHILD, none, parent, b.id)) return FALSE;
    bar.InsertItemEx(0, b.label, ToTradStr(b.tip), kZstButtonMessage, b.command, unitNo);
    SetBandLook(bar);
  }
  SetBandLook(m_Strip);
  return TRUE;
}

void CZstTabStrip::Fill(const char* const* tabs, int count) {
  if (!IsCreated()) return;
  m_Strip.DeleteAllItems();
  for (int i = 0; tabs && i < count; ++i) {
    const char* text = ToTradStr(tabs[i]);   // the tab's label and tip alike
    m_Strip.InsertItemEx(-1, text, text, WM_COMMAND, kZstTabCommand);
  }
  for (CSwitchEx* bar : {&m_Strip, &m_Plus, &m_Minus, &m_Back}) SetBandLook(*bar);
}

void CZstTabStrip::Place(const RECT& unit) {
  if (!IsCreated()) return;
  const int height = unit.bottom - unit.top;
  CSwitchEx* all[] = {&m_Strip, &m_Plus, &m_Minus, &m_Back};
  if (height <= kZstBandHeight) {
    for (CSwitchEx* bar : all) bar->ShowWindow(SW_HIDE);
    return;
  }
  const int y = unit.bottom - kZstBandHeight, r = unit.right;
  // In the scheme's colours of now: a relayout follows a switch of the colour scheme.
  for (CSwitchEx* bar : all) SetBandLook(*bar);
  m_Strip.SetWindowPos(unit.left, y, r - unit.left - 50, kZstBandHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  m_Plus.SetWindowPos(r - 51, y, 17, kZstBandHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  m_Minus.SetWindowPos(r - 35, y, 17, kZstBandHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  m_Back.SetWindowPos(r - 19, y, 20, kZstBandHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  for (CSwitchEx* bar : all) bar->RedrawWindow();
}

// ---- The chart's side of the band and of the multi-security list.

void CZstChart::SetupButtons(CZstTabStrip* band) {
  if (band) band->Fill(nullptr, 0);
  m_bTabStrip = 0;
  m_nLowerTabs = 0;
  const char* tabs[16];
  const int n = LowerAreaTabs(tabs, 16);
  if (n <= 0 || !band || !band->IsCreated()) return;
  band->Fill(tabs, n);
  m_nLowerTabs = n;
  m_bTabStrip = 1;
  if (m_nStyle >= n) m_nStyle = 0;
  band->m_Strip.SetCurSel(m_nStyle);
}

void CZstChart::LayoutButtons(CZstTabStrip* band, CSwitchEx* listStrip, const RECT& unit) {
  // No background brush is kept: every paint fills in scheme colour 0 as it stands.
  SetupButtons(band);
  if (m_bTabStrip) band->Place(unit);   // hidden when the unit is too low for the band
  if (listStrip && m_bMultiSecurity) FillSecurityStrip(listStrip, m_ListTabs, m_nListCurrent, unit, m_nSlot);
}

const char* CZstChart::RunStockListCommand(int command, CWnd* parent) {
  int picked = -1;
  if ((command == 35935 && m_nListCount < kZstListMax) || command == 35936) {
    CSecurityPickDlg dlg(parent);
    dlg.m_bSingle = TRUE;
    if (dlg.DoModal() == IDOK) picked = dlg.GetFirstIndex();
  }
  return StockListCommand(command, picked);
}
