// The pop-up list or menu: rows drawn with their icons and close boxes, the row under the mouse
// lit, a release on a row reported to the owner.
#include "toolkit/wndpopup.h"

#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawmodule.h"

namespace {
// Shows rows in a topmost window that never takes the focus when shown, and posts the owner a
// message when the button is released on one. The row index is the common key: RowAt turns a point
// into it, and RowRect and CloseBoxRect turn it back into places for painting and hit testing.
// Adding or removing a row resizes the window, and the first such resize also shows it, so
// CreatePopup comes before AddRow.
constexpr char kPopupClass[] = "QelWndPopup";
constexpr int kCloseBox = 16;
}  // namespace

BEGIN_MESSAGE_MAP(CWndPopup, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CWndPopup::~CWndPopup() { Close(); }

BOOL CWndPopup::CreatePopup(CWnd* owner, const CRect& screen, UINT message) {
  m_owner = owner;
  m_message = message;
  m_screen = screen;
  RegisterToolkitClass(kPopupClass);
  // Created without WS_VISIBLE, so nothing appears until Resize shows it.
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_BORDER, screen.left, screen.top,
                  screen.Width(), std::max(screen.Height(), kRowHeight), owner ? owner->GetSafeHwnd() : nullptr,
                  nullptr);
}

void CWndPopup::AddRow(const char* text, UINT id, const char* icon, BOOL closeBox) {
  // Close boxes exist only in a list, so m_kind has to be set before rows are added.
  m_rows.push_back(Row{CString(text ? text : ""), id, icon ? icon : "", m_kind == kList && closeBox});
  Resize();
}

void CWndPopup::RemoveRow(int row) {
  if (row < 0 || row >= (int)m_rows.size()) return;
  m_rows.erase(m_rows.begin() + row);
  // The rows after the removed one move up, so the old index could light the wrong row.
  m_hover = -1;
  Resize();
}

void CWndPopup::Close() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CWndPopup::Resize() {
  if (!GetSafeHwnd()) return;
  // Three rows need 3 * kRowHeight, plus 2 for the border's top and bottom lines. An empty popup
  // keeps the height of one row.
  int h = std::max(1, (int)m_rows.size()) * kRowHeight + 2;
  SetWindowPos(nullptr, 0, 0, m_screen.Width(), h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!IsWindowVisible()) ShowWindow(SW_SHOWNOACTIVATE);
  Invalidate(FALSE);
}

CRect CWndPopup::RowRect(int row) const {
  CRect client;
  GetClientRect(&client);
  return CRect(client.left, row * kRowHeight, client.right, (row + 1) * kRowHeight);
}

CRect CWndPopup::CloseBoxRect(int row) const {
  // The empty rectangle contains no point, so OnLButtonUp reports a plain row click for a row
  // without a box.
  if (row < 0 || row >= (int)m_rows.size() || !m_rows[row].closeBox) return CRect();
  CRect r = RowRect(row);
  int top = r.top + (kRowHeight - kCloseBox) / 2;
  return CRect(r.right - kCloseBox - 4, top, r.right - 4, top + kCloseBox);
}

int CWndPopup::RowAt(CPoint p) const {
  // Needed before the division, which rounds towards zero: a y of -1 would otherwise count as row
  // 0.
  if (p.y < 0 || p.x < 0) return -1;
  int row = p.y / kRowHeight;
  return row < (int)m_rows.size() ? row : -1;
}

void CWndPopup::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  for (int i = 0; i < (int)m_rows.size(); ++i) {
    const Row& row = m_rows[i];
    CRect r = RowRect(i);
    if (i == m_hover) dc.FillSolidRect(&r, RGB(210, 228, 250));
    int x = r.left + 6;
    if (!row.icon.empty()) {
      CSize s = CDrawModule::DrawBitmap(&dc, row.icon.c_str(), x, r.top + (kRowHeight - 16) / 2, 16, 16);
      // The text moves right only if a picture was drawn: 16 for the icon and 4 of space.
      if (s.cx > 0) x += 20;
    }
    // With a close box the text ends 24 pixels from the right; the box lies between 20 and 4,
    // which leaves a gap of 4.
    CRect t(x, r.top, r.right - (row.closeBox ? kCloseBox + 8 : 4), r.bottom);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(20, 20, 20));
    dc.DrawText(row.text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (row.closeBox) {
      CRect c = CloseBoxRect(i);
      CSize s = CDrawModule::DrawBitmap(&dc, "IDR_LOGIN_LIST_CLOSE", c.left, c.top, c.Width(), c.Height());
      // A plain letter stands in when the picture can't be drawn, so the box stays visible.
      if (s.cx <= 0) dc.DrawText("x", 1, &c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
}

void CWndPopup::OnMouseMove(UINT, CPoint point) {
  int row = RowAt(point);
  if (row == m_hover) return;
  m_hover = row;
  Invalidate(FALSE);
}

void CWndPopup::OnLButtonUp(UINT, CPoint point) {
  int row = RowAt(point);
  if (row < 0 || !m_owner || !m_owner->GetSafeHwnd()) return;
  if (m_kind == kMenu) {
    // Posted, not sent, so the owner's handler runs after this one has returned and may close the
    // popup. A menu reports the row's id with wParam 0.
    m_owner->PostMessage(m_message, 0, (LPARAM)m_rows[row].id);
  } else {
    // A list reports the row's index, with wParam 2 for the close box and 1 for the rest of the
    // row. The row itself stays until the owner calls RemoveRow.
    m_owner->PostMessage(m_message, CloseBoxRect(row).PtInRect(point) ? 2 : 1, (LPARAM)row);
  }
}
