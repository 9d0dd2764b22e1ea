// CFuncBarExpandDlg: the four images from the resource library, the layered painting, the hover
// with its tooltip and the click that flips the function bar.
#include "frame/funcbarexpanddlg.h"

#include <algorithm>
#include <cstring>

#include <QImage>

#include "app/util/tradstr.h"
#include "frame/mainframe.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "toolkit/programcursors.h"

// Shows one of four decoded images, picked from the shared expanded flag and from whether the
// mouse is over the window. The constructor decodes them and takes the size, OnInitDialog applies
// that size and paints once, and the mouse handlers then repaint through PaintLook. A click flips
// g_bFuncBarExpanded before the main frame is told, so the frame and the repaint both work with
// the new state.
int g_bFuncBarExpanded = 0;

namespace {

// The position of each name is the index ImageFor returns, so a change of order here needs the
// same change there.
constexpr const char* kImageNames[4] = {"IDR_LEFTEXP0_O", "IDR_LEFTEXP0_N", "IDR_LEFTEXP1_N", "IDR_LEFTEXP1_O"};

// A PNG resource decoded; a missing or broken one leaves the image empty.
template <class Picture>
Picture LoadPng(const char* name) {
  Picture out;
  HMODULE module = AfxGetResourceHandle();
  HRSRC res = FindResourceA(module, name, "PNG");
  HGLOBAL data = res ? LoadResource(module, res) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  const DWORD size = bytes ? SizeofResource(module, res) : 0;
  if (!bytes || !size) return out;
  QImage image = QImage::fromData(static_cast<const uchar*>(bytes), static_cast<int>(size), "PNG");
  if (image.isNull()) return out;
  // The window is blended with AC_SRC_ALPHA, which expects colours already multiplied by their
  // alpha, and the row copy below counts on four bytes per pixel.
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width], image.constScanLine(y), static_cast<size_t>(out.width) * 4);
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFuncBarExpandDlg, CDialog)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CFuncBarExpandDlg::CFuncBarExpandDlg(CWnd* parent) : CDialog(kFuncBarExpandDlgId, parent) {
  for (int i = 0; i < 4; ++i) m_images[i] = LoadPng<Picture>(kImageNames[i]);
  // The window takes the size of the first image.
  m_size = CSize(m_images[0].width, m_images[0].height);
}

int CFuncBarExpandDlg::ImageFor(BOOL expanded, BOOL hovered) {
  if (expanded) return hovered ? 0 : 1;
  return hovered ? 3 : 2;
}

BOOL CFuncBarExpandDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_tip.Create(this)) {
    m_tip.Activate(TRUE);
    m_tip.AddTool(this, "");
    m_tip.SetDelayTime(200);
  }
  SetWindowPos(nullptr, 0, 0, m_size.cx, m_size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PaintLook(FALSE);
  return TRUE;
}

void CFuncBarExpandDlg::PaintLook(BOOL hovered, int opacity) {
  if (!GetSafeHwnd() || m_size.cx <= 0 || m_size.cy <= 0) return;
  // The default of 255 lies outside the range and so means fully opaque; 50 gives a blend value of
  // 50 * 255 / 100 = 127.
  if (opacity < 0 || opacity > 100) opacity = 100;
  const Picture& image = m_images[ImageFor(g_bFuncBarExpanded, hovered)];
  BITMAPINFO bi{};
  // The negative height makes the bitmap top-down, so its row 0 is the top row as in Picture.
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), m_size.cx, -m_size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) return;
  // The image at (0, 0); a missing one leaves the window fully transparent.
  std::memset(bits, 0, static_cast<size_t>(m_size.cx) * m_size.cy * 4);
  // The window has the size of image 0; a larger image is clipped to it and a smaller one leaves
  // the rest transparent.
  for (int y = 0; y < m_size.cy && y < image.height; ++y)
    std::memcpy(static_cast<uint32_t*>(bits) + static_cast<size_t>(y) * m_size.cx,
                &image.pixels[static_cast<size_t>(y) * image.width],
                static_cast<size_t>(std::min<int>(m_size.cx, image.width)) * 4);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem.m_hDC, dib);
  // UpdateLayeredWindow fails on a window without this style, so it is added before the first
  // update.
  if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);
  CRect rc;
  GetWindowRect(&rc);
  POINT at{rc.left, rc.top}, src{0, 0};
  SIZE size{m_size.cx, m_size.cy};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(opacity * 255 / 100), AC_SRC_ALPHA};
  UpdateLayeredWindow(nullptr, &at, &size, &mem, &src, 0, &blend, ULW_ALPHA);
  // GDI does not delete a bitmap that is still selected into a device context, so the old one goes
  // back first.
  SelectObject(mem.m_hDC, old);
  DeleteObject(dib);
}

BOOL CFuncBarExpandDlg::PreTranslateMessage(MSG* msg) {
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(msg);
  // The button never reacts to the keyboard.
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CFuncBarExpandDlg::OnMouseMove(UINT flags, CPoint point) {
  ::SetCursor(GetProgramCursor(kCursorHand));
  PaintLook(TRUE);
  // The text is set on the first move of a hover, not on each move; OnMouseLeave asks for it
  // again.
  if (m_bTipRefresh) {
    m_strTip = ToTradStr(g_bFuncBarExpanded ? "点击收起功能栏" : "点击展开功能栏");
    if (m_tip.GetSafeHwnd()) m_tip.UpdateTipText(m_strTip.c_str(), this);
    m_bTipRefresh = FALSE;
  }
  if (!m_bTracking) {
    // A TME_LEAVE request ends with the WM_MOUSELEAVE it produces, so each hover has to ask anew;
    // after a failed request the next move tries again.
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
    m_bTracking = TrackMouseEvent(&t);
  }
  CDialog::OnMouseMove(flags, point);
}

void CFuncBarExpandDlg::OnMouseLeave() {
  m_bTracking = FALSE;
  PaintLook(FALSE);
  m_bTipRefresh = TRUE;
}

void CFuncBarExpandDlg::OnLButtonDown(UINT flags, CPoint point) {
  g_bFuncBarExpanded = g_bFuncBarExpanded ? 0 : 1;
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) g_pMainFrame->ShowBigDataPanel(g_bFuncBarExpanded);
  PaintLook(FALSE);
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) g_pMainFrame->SetFocus();
  CDialog::OnLButtonDown(flags, point);
}
