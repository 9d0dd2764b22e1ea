// The credits: each tick moves every shown line up one pixel; when the newest line has come up by
// its whole height the next table line enters at the bottom, after the tenth the first again.
#include "app/features/credits.h"

#include <cstdio>

#include "app/util/tradstr.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"

// Scrolls a looping table of lines through the frame's area. The timer drives Tick, which takes a
// table line through TakeNextLine when one is due, moves the lines in m_lines and invalidates the
// frame; OnPaint then draws those lines into a memory bitmap and copies it to the window.
// OnInitDialog must have set the frame rectangle and the memory DC first. A picture that cannot be
// loaded sets m_stopped, which ends the scrolling.
const char* const kCreditLines[kCreditLineNum] = {
    "QelW证券分析交易系统\n",
    "",
    "QelW开发组\r",
    "",
    "CREDITS\b",
    "",
    "协作团队\t",
    "行情 分析 交易\r",
    "",
    "让投资更从容\t",
};

CreditStyle CreditStyleOf(const std::string& line) {
  CreditStyle s;
  const char last = line.empty() ? 0 : line.back();
  // An empty line has no last character and falls to the default, so it works as a spacer 12
  // pixels high.
  switch (last) {
    case '\b': s.picture = true; break;
    case '\t': s.height = 12; s.color = RGB(0, 255, 255); break;
    case '\n': s.height = 16; s.bold = true; s.color = RGB(255, 0, 0); break;
    case '\r': s.height = 14; s.color = RGB(255, 255, 0); break;
    default: s.height = 12; s.color = RGB(255, 255, 255); break;
  }
  return s;
}

std::string CreditText(const std::string& line) {
  const char last = line.empty() ? 0 : line.back();
  // Strips the same four characters that CreditStyleOf recognises; the two lists must stay in
  // step. "CREDITS\b" gives the bitmap name "CREDITS".
  if (last == '\b' || last == '\t' || last == '\n' || last == '\r') return line.substr(0, line.size() - 1);
  return line;
}

BEGIN_MESSAGE_MAP(CCreditsDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCreditsDlg::CCreditsDlg(CWnd* parent) : CDialog((UINT)IDD, parent) {}

BOOL CCreditsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CClientDC dc(this);
  m_memDC.CreateCompatibleDC(&dc);
  m_lineHeight = 12;
  m_step = 0;
  m_nextLine = 0;
  if (CWnd* f = GetDlgItem(kIdcFrame)) {
    // The rectangle comes in screen coordinates and is kept in the dialog's client coordinates,
    // which the line positions share.
    f->GetWindowRect(&m_frame);
    ScreenToClient(&m_frame);
    f->ShowWindow(SW_HIDE);   // the dialog draws the frame's area itself
  }
  // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would yield
  // another one.
  m_memBitmap.CreateCompatibleBitmap(&dc, m_frame.right - m_frame.left, m_frame.bottom - m_frame.top);
  m_oldBitmap = m_memDC.SelectObject(&m_memBitmap);
  SetTimer(kTimerScroll, 40, nullptr);
  return TRUE;
}

// Keeps one picture loaded and reloads it when the name changes or the last load failed. Returns 0
// when the bitmap cannot be loaded.
int CCreditsDlg::PictureHeight(const std::string& name) {
  if (!m_pictureLoaded || m_pictureName != name) {
    m_picture.DeleteObject();
    m_pictureName = name;
    m_pictureLoaded = m_picture.LoadBitmap(name.c_str());
  }
  if (!m_pictureLoaded) return 0;
  BITMAP bm{};
  m_picture.GetBitmap(&bm);
  return bm.bmHeight;
}

void CCreditsDlg::TakeNextLine() {
  const std::string raw = kCreditLines[m_nextLine];
  m_nextLine = (m_nextLine + 1) % kCreditLineNum;
  Placed p;
  p.style = CreditStyleOf(raw);
  const std::string text = CreditText(raw);
  if (p.style.picture) {
    p.text = text;
    p.height = PictureHeight(text);
    if (p.height <= 0) {
      // A picture that cannot be found stops the credits with the reason.
      KillTimer(kTimerScroll);
      // Set, with the timer already killed, before the message box, whose own message loop could
      // otherwise deliver further ticks.
      m_stopped = TRUE;
      char msg[300];
      std::snprintf(msg, sizeof msg,
                    "Could not find bitmap resource \"%s\". Be sure to assign the bitmap a QUOTED resource name",
                    text.c_str());
      AfxMessageBox(msg);
      return;
    }
    m_current = text;
  } else {
    p.text = text.empty() ? std::string() : std::string(ToTradStr(text.c_str()));
    p.height = p.style.height;
    m_current = p.text;
  }
  m_lineHeight = p.height;
  // The line starts just below the visible area; the same Tick then moves it up by its first
  // pixel.
  p.top = m_frame.bottom;
  m_lines.push_back(p);
}

void CCreditsDlg::Tick() {
  if (m_stopped) return;
  // The step restarts at 1 because the tick that takes a line also moves it. After a 12-pixel line
  // the next one is taken 11 ticks later.
  if (++m_step >= m_lineHeight || m_lines.empty()) {
    m_step = 1;
    TakeNextLine();
    if (m_stopped) return;
  }
  for (Placed& p : m_lines) --p.top;
  // Lines are stored oldest first, so the topmost is at the front and the check can stop at the
  // first one still in view.
  while (!m_lines.empty() && m_lines.front().top + m_lines.front().height < m_frame.top)
    m_lines.erase(m_lines.begin());
  // No background erase is needed, since OnPaint covers the whole frame; erasing would flicker.
  InvalidateRect(&m_frame, FALSE);
}

void CCreditsDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerScroll) Tick();
  else CDialog::OnTimer(id);
}

void CCreditsDlg::DrawLine(CDC* dc, const Placed& p, const RECT& frame) {
  const int width = frame.right - frame.left;
  // Line positions are relative to the dialog, while the memory bitmap starts at the frame's
  // corner.
  const int top = p.top - frame.top;
  if (p.style.picture) {
    if (!m_pictureLoaded) return;
    BITMAP bm{};
    m_picture.GetBitmap(&bm);
    CDC pic;
    pic.CreateCompatibleDC(dc);
    CBitmap* old = pic.SelectObject(&m_picture);
    dc->BitBlt((width - bm.bmWidth) / 2, top, bm.bmWidth, bm.bmHeight, &pic, 0, 0, SRCCOPY);
    // m_picture must leave this DC, because a bitmap can be selected into one DC at a time and
    // cannot be deleted while selected.
    pic.SelectObject(old);
    return;
  }
  if (p.text.empty()) return;
  CFont font;
  // A negative height asks for the character height rather than the cell height.
  font.CreateFont(-p.style.height, 0, 0, 0, p.style.bold ? FW_BOLD : FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "新細明體");
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(p.style.color);
  RECT r{0, top, width, top + p.height + 2};
  dc->DrawText(p.text.c_str(), static_cast<int>(p.text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  // Deselects the font before its destructor deletes it.
  dc->SelectObject(old);
}

void CCreditsDlg::OnPaint() {
  // Constructed before the early return, so the paint region is validated even when nothing is
  // drawn; otherwise WM_PAINT would keep coming.
  CPaintDC dc(this);
  const int w = m_frame.right - m_frame.left, h = m_frame.bottom - m_frame.top;
  if (w <= 0 || h <= 0 || !m_memDC.GetSafeHdc()) return;
  m_memDC.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  for (const Placed& p : m_lines) DrawLine(&m_memDC, p, m_frame);
  dc.BitBlt(m_frame.left, m_frame.top, w, h, &m_memDC, 0, 0, SRCCOPY);
}

void CCreditsDlg::OnDestroy() {
  KillTimer(kTimerScroll);
  if (m_memDC.GetSafeHdc()) {
    // Puts the original bitmap back so that m_memBitmap is free to be deleted below.
    m_memDC.SelectObject(m_oldBitmap);
    m_memDC.DeleteDC();
  }
  m_memBitmap.DeleteObject();
  m_picture.DeleteObject();
  CDialog::OnDestroy();
}
