// CRollInfoSetDlg: a private copy of the rolling block edited row by row, written back on OK.
#include "frame/rollinfosetdlg.h"

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "frame/frameutil.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/ddx.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/windc.h"

namespace {

// The block's members in their order.
int* RollSlot(UserSettingsRec& u, int i) {
  int* const slots[CRollInfoSetDlg::kBlockSize] = {
      &u.RollOpen, &u.RollOpen_Slow, &u.ScrollType, &u.ScrollType_Slow, &u.InfoType,
      &u.InfoType_Slow, &u.MovingSpaceTime_Fast, &u.MovingSpaceTime_Slow, &u.MovingStopTime,
      &u.MovingStopTime_Slow, nullptr, nullptr, &u.bSomeRollOpen};
  return slots[i];
}

}  // namespace

void ReadRollBlock(int out[CRollInfoSetDlg::kBlockSize]) {
  UserSettingsRec& u = UserSettings;
  for (int i = 0; i < CRollInfoSetDlg::kBlockSize; ++i)
    out[i] = RollSlot(u, i) ? *RollSlot(u, i) : 0;
  out[10] = static_cast<int>(u.Color);
  out[11] = static_cast<int>(u.Color_Slow);
}

void WriteRollBlock(const int in[CRollInfoSetDlg::kBlockSize]) {
  UserSettingsRec& u = UserSettings;
  for (int i = 0; i < CRollInfoSetDlg::kBlockSize; ++i)
    if (int* slot = RollSlot(u, i)) *slot = in[i];
  u.Color = static_cast<COLORREF>(in[10]);
  u.Color_Slow = static_cast<COLORREF>(in[11]);
}

BEGIN_MESSAGE_MAP(CRollInfoSetDlg, CDialog)
  ON_CBN_SELCHANGE(CRollInfoSetDlg::kRowCombo, OnRowChange)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CRollInfoSetDlg::CRollInfoSetDlg(CWnd* parent) : CDialog(kRollInfoSetDlgId, parent) {
  ReadRollBlock(m_block);
  LoadRow();
}

void CRollInfoSetDlg::LoadRow() {
  m_nContent = m_block[4 + m_nRow];
  m_nScroll = m_block[2 + m_nRow];
  m_nInterval = static_cast<UINT>(m_block[6 + m_nRow]);
  m_nPause = static_cast<UINT>(m_block[8 + m_nRow]);
  m_color = static_cast<COLORREF>(m_block[10 + m_nRow]);
}

void CRollInfoSetDlg::StoreRow() {
  m_block[4 + m_nRow] = m_nContent;
  m_block[2 + m_nRow] = m_nScroll;
  m_block[6 + m_nRow] = static_cast<int>(m_nInterval);
  m_block[8 + m_nRow] = static_cast<int>(m_nPause);
  m_block[10 + m_nRow] = static_cast<int>(m_color);
}

void CRollInfoSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kRowCombo, m_rowCombo);
  DDX_Radio(pDX, kContent, m_nContent);
  DDX_Radio(pDX, kScroll, m_nScroll);
  DDX_Text(pDX, kInterval, m_nInterval);
  DDV_MinMaxUInt(pDX, m_nInterval, 1, 50000);
  DDX_Text(pDX, kPause, m_nPause);
  DDV_MinMaxUInt(pDX, m_nPause, 1, 50000);
}

BOOL CRollInfoSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_rowCombo.AddString(ToTradStr("即时信息滚动条"));
  m_rowCombo.AddString(ToTradStr("固定栏目滚动条"));
  m_rowCombo.SetCurSel(m_nRow);
  // Without the second row only the first can be edited.
  m_rowCombo.EnableWindow(g_SupportSlowStatusRoll ? TRUE : FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CRollInfoSetDlg::OnRowChange() {
  if (!UpdateData(TRUE)) {
    m_rowCombo.SetCurSel(m_nRow);
    return;
  }
  StoreRow();
  const int sel = m_rowCombo.GetCurSel();
  m_nRow = sel == 1 ? 1 : 0;
  LoadRow();
  PaintSwatch();
  UpdateData(FALSE);
}

void CRollInfoSetDlg::PaintSwatch() {
  CWnd* swatch = GetDlgItem(kSwatch);
  if (!swatch) return;
  CRect r;
  swatch->GetClientRect(&r);
  r.DeflateRect(2, 2);
  CClientDC dc(swatch);
  CPen pen(PS_SOLID, 1, m_color);
  CBrush brush(m_color);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(&r);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void CRollInfoSetDlg::OnPaint() {
  CPaintDC dc(this);
  PaintSwatch();
}

void CRollInfoSetDlg::OnLButtonDown(UINT flags, CPoint point) {
  if (PtInDlgItem(this, kSwatch, point.x, point.y)) {
    CColorDialog picker(m_color, CC_FULLOPEN, this);
    if (picker.DoModal() == IDOK) {
      m_color = picker.GetColor();
      PaintSwatch();
    }
    return;
  }
  CDialog::OnLButtonDown(flags, point);
}

void CRollInfoSetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  StoreRow();
  WriteRollBlock(m_block);
  EndDialog(IDOK);
}
