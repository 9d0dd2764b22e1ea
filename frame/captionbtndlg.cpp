// CCaptionButtonDlg: the two caption buttons of the frame's pop-up dialogs, laid out left of the
// window buttons, painted after the frame and hit-tested before it.
#include "frame/captionbtndlg.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"

BEGIN_MESSAGE_MAP(CCaptionButtonDlg, CDialog)
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCMOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CCaptionButtonDlg::CCaptionButtonDlg(UINT idd, CWnd* parent) : CDialog(idd, parent) {}

CCaptionButtonDlg::~CCaptionButtonDlg() = default;

BOOL CCaptionButtonDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateCaptionButtons();
  return TRUE;
}

int CCaptionButtonDlg::AddCaptionButton(UINT bitmapId, int imageCount, COLORREF mask, BOOL toggle,
                                        CWnd* owner, BOOL checked, const char* text) {
  if (m_nButtons >= kMaxButtons || imageCount <= 0) return -1;
  Button& b = m_Buttons[m_nButtons];
  if (!b.bitmap.LoadBitmap(bitmapId)) return -1;
  BITMAP info = {};
  b.bitmap.GetBitmap(&info);
  b.imageWidth = info.bmWidth / imageCount;
  b.imageHeight = info.bmHeight;
  if (b.imageWidth <= 0) {
    b.bitmap.DeleteObject();
    return -1;
  }
  b.firstImage = imageCount >= 8 ? 4 * m_nButtons : 0;
  b.mask = mask;
  b.toggle = toggle;
  b.checked = checked;
  b.owner = owner;
  b.text = text ? text : "";
  return m_nButtons++;
}

void CCaptionButtonDlg::SetButtonCheck(int button, BOOL checked) {
  if (button >= 0 && button < m_nButtons) m_Buttons[button].checked = checked ? TRUE : FALSE;
}

BOOL CCaptionButtonDlg::GetButtonCheck(int button) const {
  return button >= 0 && button < m_nButtons && m_Buttons[button].checked;
}

void CCaptionButtonDlg::EnableCaptionButton(int button, BOOL enable) {
  if (button >= 0 && button < m_nButtons) m_Buttons[button].enabled = enable ? TRUE : FALSE;
}

BOOL CCaptionButtonDlg::IsCaptionButtonEnabled(int button) const {
  return button >= 0 && button < m_nButtons && m_Buttons[button].enabled;
}

const char* CCaptionButtonDlg::CaptionButtonText(int button) const {
  return button >= 0 && button < m_nButtons ? m_Buttons[button].text.c_str() : "";
}

CRect CCaptionButtonDlg::CaptionButtonRect(int button) const {
  if (button < 0 || button >= m_nButtons || !GetSafeHwnd()) return CRect(0, 0, 0, 0);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  const int border = std::max(0, (window.Width() - client.Width()) / 2);
  const int captionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
  // The window buttons: close, and maximise and minimise beside it.
  const int bh = std::max(4, captionHeight - 4), bw = bh + 2;
  const DWORD style = GetStyle();
  int systemWidth = 0;
  if (style & WS_SYSMENU) {
    systemWidth = bw + 2;
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) systemWidth += 2 * bw;
  }
  int right = window.Width() - border - 1 - systemWidth - 4;
  for (int i = 0; i <= button; ++i) {
    if (i == button) {
      const Button& b = m_Buttons[i];
      const int top = border + std::max(0, (captionHeight - b.imageHeight) / 2);
      return CRect(right - b.imageWidth, top, right, top + b.imageHeight);
    }
    right -= m_Buttons[i].imageWidth + 2;
  }
  return CRect(0, 0, 0, 0);
}

void CCaptionButtonDlg::DrawButtons(CDC* dc) {
  for (int i = 0; i < m_nButtons; ++i) {
    Button& b = m_Buttons[i];
    const CRect r = CaptionButtonRect(i);
    int look = b.checked ? 2 : b.hover ? 1 : 0;
    if (!b.enabled) look = 3;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) continue;
    CBitmap* old = mem.SelectObject(&b.bitmap);
    dc->TransparentBlt(r.left, r.top, r.Width(), r.Height(), &mem, (b.firstImage + look) * b.imageWidth,
                       0, b.imageWidth, b.imageHeight, b.mask);
    mem.SelectObject(old);
  }
}

void CCaptionButtonDlg::OnNcPaint() {
  Default();
  if (!m_nButtons) return;
  CWindowDC dc(this);
  DrawButtons(&dc);
}

void CCaptionButtonDlg::RedrawCaptionButton(int button) {
  if (button < 0 || button >= m_nButtons || !GetSafeHwnd()) return;
  CWindowDC dc(this);
  DrawButtons(&dc);
}

int CCaptionButtonDlg::ButtonAt(CPoint screen) const {
  CRect window;
  GetWindowRect(&window);
  const CPoint at(screen.x - window.left, screen.y - window.top);
  for (int i = 0; i < m_nButtons; ++i)
    if (CaptionButtonRect(i).PtInRect(at)) return i;
  return -1;
}

LRESULT CCaptionButtonDlg::OnNcHitTest(CPoint point) {
  const int b = ButtonAt(point);
  if (b >= 0) return kHitButton1 + b;
  return CDialog::OnNcHitTest(point);
}

void CCaptionButtonDlg::ClickCaptionButton(int button) {
  if (button < 0 || button >= m_nButtons || !m_Buttons[button].enabled) return;
  if (button == 0)
    OnCaptionButton1();
  else
    OnCaptionButton2();
  RedrawCaptionButton(button);
}

void CCaptionButtonDlg::OnNcLButtonDown(UINT hit, CPoint point) {
  if (hit == kHitButton1 || hit == kHitButton2) {
    ClickCaptionButton(static_cast<int>(hit) - kHitButton1);
    return;
  }
  CDialog::OnNcLButtonDown(hit, point);
}

void CCaptionButtonDlg::OnNcMouseMove(UINT hit, CPoint point) {
  for (int i = 0; i < m_nButtons; ++i) {
    const BOOL over = static_cast<int>(hit) == kHitButton1 + i;
    if (over && !m_Buttons[i].hover) {
      m_Buttons[i].hover = TRUE;
      // Hovering ends when the timer finds the cursor gone.
      SetTimer(kTimerHover1 + i, 100, nullptr);
      RedrawCaptionButton(i);
    }
  }
  CDialog::OnNcMouseMove(hit, point);
}

void CCaptionButtonDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerHover1 || id == kTimerHover2) {
    const int i = static_cast<int>(id - kTimerHover1);
    POINT p = {};
    GetCursorPos(&p);
    if (i >= m_nButtons || ButtonAt(CPoint(p.x, p.y)) != i) {
      KillTimer(id);
      if (i < m_nButtons) {
        m_Buttons[i].hover = FALSE;
        RedrawCaptionButton(i);
      }
    }
    return;
  }
  CDialog::OnTimer(id);
}
