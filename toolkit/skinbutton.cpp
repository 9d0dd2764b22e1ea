// CSkinButton: its pictures from the resource module, the mouse (press, release inside, hover),
// the latch with its periodic tick, and painting from pictures or as a framed face.
#include "toolkit/skinbutton.h"

#include <cstring>

#include "platform/wnd/windc.h"
#include "platform/sys/resource.h"
#include "toolkit/drawmodule.h"

IMPLEMENT_DYNAMIC(CSkinButton, CWnd)

BEGIN_MESSAGE_MAP(CSkinButton, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
constexpr char kSkinButtonClass[] = "QelSkinButton";
}

CSkinButton::CSkinButton(UINT id, LPCSTR text, int style, int pictures, int fontHeight,
                         COLORREF transparent)
    : m_id(id), m_style(style), m_pictures(pictures), m_fontHeight(fontHeight),
      m_transparent(transparent) {
  CopyTextCut(m_text, sizeof m_text, text);
}

CSkinButton::~CSkinButton() {
  if (m_hWnd) DestroyWindow();
}

BOOL CSkinButton::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterToolkitClass(kSkinButtonClass);
  if (id) m_id = id;
  if (!CWnd::Create(kSkinButtonClass, m_text, style | WS_CHILD, rect, parent, m_id)) return FALSE;
  MakeLookFont(&m_font, "Arial", m_fontHeight ? m_fontHeight : -12, m_bold);
  if (m_checked) SetTimer(kSkinTickTimer, kSkinTickPeriod);
  return TRUE;
}

int CSkinButton::LoadBitmaps(LPCSTR n0, LPCSTR n1, LPCSTR n2, LPCSTR n3, LPCSTR n4, LPCSTR n5,
                             LPCSTR n6, LPCSTR n7, LPCSTR n8) {
  const LPCSTR names[9] = {n0, n1, n2, n3, n4, n5, n6, n7, n8};
  HINSTANCE previous = AfxGetResourceHandle();
  if (m_source) AfxSetResourceHandle(m_source);
  int loaded = 0;
  for (int i = 0; i < 9 && i < m_pictures; ++i) {
    if (!names[i]) continue;
    m_bmp[i].reset();
    if (HBITMAP h = CDrawModule::LoadResBitmap(names[i])) {
      m_bmp[i] = std::make_unique<CBitmap>();
      m_bmp[i]->Attach(h);
      ++loaded;
    }
  }
  if (m_source) AfxSetResourceHandle(previous);
  if (m_hWnd) Invalidate(FALSE);
  return loaded;
}

int CSkinButton::LoadBitmapIds(UINT normal, UINT pressed, UINT hover) {
  return LoadBitmaps(nullptr, nullptr, normal ? MAKEINTRESOURCE(normal) : nullptr, nullptr,
                     nullptr, pressed ? MAKEINTRESOURCE(pressed) : nullptr, nullptr, nullptr,
                     hover ? MAKEINTRESOURCE(hover) : nullptr);
}

BOOL CSkinButton::HasPicture(int index) const {
  return index >= 0 && index < 9 && m_bmp[index] != nullptr;
}

void CSkinButton::SetCheck(int checked) {
  m_checked = checked ? 1 : 0;
  if (m_hWnd) {
    if (m_checked)
      SetTimer(kSkinTickTimer, kSkinTickPeriod);
    else
      KillTimer(kSkinTickTimer);
    Invalidate(FALSE);
  }
}

void CSkinButton::SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed) {
  m_text3[kSkinNormal] = normal;
  m_text3[kSkinHover] = hover;
  m_text3[kSkinPressed] = pressed;
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinButton::SetFrameColors(COLORREF topLeft, COLORREF bottomRight) {
  m_frameTL = topLeft;
  m_frameBR = bottomRight;
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinButton::SetOptions(int textLeft, int textTop, UINT align, BOOL frame, BOOL handCursor,
                             BOOL bold) {
  m_textLeft = textLeft;
  m_textTop = textTop;
  m_align = align;
  m_frame = frame;
  m_hand = handCursor;
  if (bold != m_bold) {
    m_bold = bold;
    if (m_hWnd) MakeLookFont(&m_font, "Arial", m_fontHeight ? m_fontHeight : -12, m_bold);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinButton::SetText(LPCSTR text) {
  CopyTextCut(m_text, sizeof m_text, text);
  if (m_hWnd) {
    SetWindowText(m_text);
    Invalidate(FALSE);
  }
}

void CSkinButton::SetDrawHook(SkinButtonDrawHook hook, void* user) {
  m_hook = hook;
  m_hookUser = user;
  if (m_hWnd) Invalidate(FALSE);
}

int CSkinButton::GetState() const {
  if (m_down || m_checked) return kSkinPressed;
  return m_hover ? kSkinHover : kSkinNormal;
}

void CSkinButton::Post(UINT message) {
  if (CWnd* parent = GetParent()) parent->PostMessage(message, 0, static_cast<LPARAM>(m_id));
}

// ---- Mouse --------------------------------------------------------------------------------------

void CSkinButton::OnLButtonDown(UINT, CPoint) {
  m_down = TRUE;
  SetCapture();
  Invalidate(FALSE);
}

void CSkinButton::OnLButtonDblClk(UINT flags, CPoint pt) { OnLButtonDown(flags, pt); }

void CSkinButton::OnLButtonUp(UINT, CPoint pt) {
  if (!m_down) return;
  m_down = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  CRect r;
  GetClientRect(&r);
  const BOOL inside = r.PtInRect(pt);
  if (inside && m_style == kSkinLatch) SetCheck(1);
  Invalidate(FALSE);
  if (inside) Post(kMsgSkinButtonClick);
}

void CSkinButton::OnMouseMove(UINT, CPoint pt) {
  CRect r;
  GetClientRect(&r);
  const BOOL hover = r.PtInRect(pt);
  if (hover != m_hover) {
    m_hover = hover;
    Invalidate(FALSE);
  }
  if (!m_tracking) m_tracking = TrackMouseLeave(m_hWnd);
}

void CSkinButton::OnMouseLeave() {
  m_tracking = FALSE;
  if (m_hover) {
    m_hover = FALSE;
    Invalidate(FALSE);
  }
}

void CSkinButton::OnTimer(UINT_PTR id) {
  if (id == kSkinTickTimer && m_checked) Post(kMsgSkinButtonTick);
}

BOOL CSkinButton::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  if (m_hand && hit == HTCLIENT) {
    ::SetCursor(LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hit, message);
}

// ---- Painting -----------------------------------------------------------------------------------

BOOL CSkinButton::OnEraseBkgnd(CDC*) { return TRUE; }

// Picture set 0 normal, 1 pressed, 2 hover: left part, right part, middle (stretched between
// them, or over the whole button without side parts).
void CSkinButton::DrawPictures(CDC* dc, const CRect& rect, int set) {
  CBitmap* left = m_bmp[set * 3].get();
  CBitmap* right = m_bmp[set * 3 + 1].get();
  CBitmap* middle = m_bmp[set * 3 + 2].get();
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return;
  auto blit = [&](CBitmap* b, int x, int w) {
    const CSize s = CDrawModule::GetBitmapSize(b);
    if (s.cx <= 0 || w <= 0) return;
    CBitmap* old = mem.SelectObject(b);
    dc->TransparentBlt(x, rect.top, w, rect.Height(), &mem, 0, 0, s.cx, s.cy, m_transparent);
    mem.SelectObject(old);
  };
  const int lw = left ? CDrawModule::GetBitmapSize(left).cx : 0;
  const int rw = right ? CDrawModule::GetBitmapSize(right).cx : 0;
  if (left) blit(left, rect.left, lw);
  if (right) blit(right, rect.right - rw, rw);
  if (middle) blit(middle, rect.left + lw, rect.Width() - lw - rw);
}

void CSkinButton::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  const int state = GetState();
  if (m_hook) {
    m_hook(this, &dc, r, state, m_checked, m_hookUser);
    return;
  }
  // Under transparent pixels: the brush the parent gives buttons (its background).
  HBRUSH brush = ParentColorBrush(this, &dc, WM_CTLCOLORBTN);
  if (brush)
    ::FillRect(dc.GetSafeHdc(), &r, brush);
  else
    dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  // A state without pictures uses the normal ones.
  int set = state == kSkinPressed ? 1 : state == kSkinHover ? 2 : 0;
  if (!m_bmp[set * 3 + 2] && !m_bmp[set * 3]) set = 0;
  const BOOL pictures = m_bmp[set * 3 + 2] || m_bmp[set * 3];
  if (pictures) DrawPictures(&dc, r, set);
  if (!pictures || m_frame) {
    if (state == kSkinPressed)
      dc.Draw3dRect(&r, m_frameBR, m_frameTL);
    else
      dc.Draw3dRect(&r, m_frameTL, m_frameBR);
  }
  if (m_text[0]) {
    CRect tr = r;
    tr.left += m_textLeft;
    tr.top += m_textTop;
    if (state == kSkinPressed && !pictures) tr.OffsetRect(1, 1);
    CFont* old = dc.SelectObject(m_font.GetSafeHandle() ? &m_font : nullptr);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_text3[state]);
    const UINT align = m_align ? m_align : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc.DrawText(m_text, static_cast<int>(std::strlen(m_text)), &tr, align | DT_NOPREFIX);
    if (old) dc.SelectObject(old);
  }
}
