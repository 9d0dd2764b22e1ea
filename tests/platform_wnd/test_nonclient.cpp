// The non-client area and what works outside painting: WM_NCPAINT with a whole-window DC, hit
// tests and caption buttons, moving and sizing by the mouse, drag DCs over child windows,
// scrolling, window regions, layered windows, the caret, flashing and message hooks.
#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

#include "platform/wnd/windc.h"
#include "platform/wnd/wndimpl.h"
#include "tests/platform_wnd/testapp.h"

namespace {

class NcTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureQApp(); }
  void TearDown() override { QelTest::Pump(); }
};

QRgb Q(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// A popup with a caption, drawn by the layer, whose frame handler paints a mark over the default.
class CFramed : public CWnd {
public:
  int ncPaints = 0;
  std::vector<UINT> sysCommands;
  int enterSizeMove = 0, exitSizeMove = 0;
  afx_msg void OnNcPaint() {
    ++ncPaints;
    Default();
    CWindowDC dc(this);
    dc.FillSolidRect(0, 0, 6, 6, RGB(255, 0, 0));  // over the frame's top-left corner
  }
  afx_msg void OnSysCommand(UINT id, LPARAM l) {
    sysCommands.push_back(id & 0xFFF0);
    if ((id & 0xFFF0) != SC_CLOSE) CWnd::OnSysCommand(id, l);
  }
  afx_msg LRESULT OnEnter(WPARAM, LPARAM) { ++enterSizeMove; return 0; }
  afx_msg LRESULT OnExit(WPARAM, LPARAM) { ++exitSizeMove; return 0; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFramed, CWnd)
  ON_WM_NCPAINT()
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(WM_ENTERSIZEMOVE, OnEnter)
  ON_MESSAGE(WM_EXITSIZEMOVE, OnExit)
END_MESSAGE_MAP()

constexpr DWORD kFramedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_VISIBLE;

TEST_F(NcTest, NcPaintDrawsTheFrameAndAWholeWindowDcDrawsOverIt) {
  CFramed w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "framed", kFramedStyle, 50, 40, 300, 200, nullptr, nullptr));
  QImage img = QelTest::RenderWholeWindow(w.m_hWnd);
  ASSERT_EQ(img.size(), QSize(300, 200));
  EXPECT_GE(w.ncPaints, 1);
  EXPECT_EQ(At(img, 2, 2), qRgb(255, 0, 0));        // the mark of the handler
  // The caption below the mark keeps the default look: a caption colour under the text.
  const QRgb active = Q(GetSysColor(COLOR_ACTIVECAPTION)), inactive = Q(GetSysColor(COLOR_INACTIVECAPTION));
  QRgb cap = At(img, 150, 6);
  EXPECT_TRUE(cap == active || cap == inactive);
  // The client area starts below the caption: frame 4, caption 19.
  RECT rc;
  w.GetClientRect(&rc);
  EXPECT_EQ(rc.right, 300 - 8);
  EXPECT_EQ(rc.bottom, 200 - 8 - 19);
  // A window DC reaches the client area too: what it draws there shows as client painting.
  {
    CWindowDC dc(&w);
    dc.FillSolidRect(4 + 10, 4 + 19 + 10, 5, 5, RGB(0, 0, 255));
  }
  QImage client = QelTest::RenderWindow(w.m_hWnd);
  EXPECT_EQ(At(client, 12, 12), qRgb(0, 0, 255));
  w.DestroyWindow();
}

TEST_F(NcTest, HitTestsFindTheCaptionItsButtonsAndTheBorders) {
  CFramed w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "hit", kFramedStyle, 100, 100, 300, 200, nullptr, nullptr));
  auto hit = [&](int x, int y) {  // window coordinates
    return static_cast<int>(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y)));
  };
  // Caption 18 high from y = 4; buttons 16 x 14 two pixels below its top, close at the right.
  EXPECT_EQ(hit(100, 10), HTCAPTION);
  EXPECT_EQ(hit(300 - 4 - 2 - 8, 6 + 7), HTCLOSE);
  EXPECT_EQ(hit(300 - 4 - 2 - 16 - 2 - 8, 13), HTMAXBUTTON);
  EXPECT_EQ(hit(300 - 4 - 2 - 16 - 2 - 16 - 8, 13), HTMINBUTTON);
  EXPECT_EQ(hit(1, 100), HTLEFT);
  EXPECT_EQ(hit(298, 198), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(150, 100), HTCLIENT);
  EXPECT_EQ(hit(400, 100), HTNOWHERE);
  w.DestroyWindow();
}

TEST_F(NcTest, DraggingTheCaptionMovesAndDraggingTheBorderSizes) {
  CFramed w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "move", kFramedStyle, 100, 100, 300, 200, nullptr, nullptr));
  const int top = -(4 + 19);  // client y of the frame's top
  // Caption: client coordinates above the client area.
  QelTest::MouseDown(w.m_hWnd, 100, top + 10);
  QelTest::MouseMove(w.m_hWnd, 130, top + 25, Qt::LeftButton);
  // The window went with the pointer: the same screen point is where the press was, in it.
  QelTest::MouseUp(w.m_hWnd, 100, top + 10);
  RECT r;
  w.GetWindowRect(&r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 115);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(w.enterSizeMove, 1);
  EXPECT_EQ(w.exitSizeMove, 1);
  // Right border: wider by the distance moved; the tracking minimum holds against shrinking.
  QelTest::MouseDown(w.m_hWnd, 300 - 4 - 2, 50);
  QelTest::MouseMove(w.m_hWnd, 300 - 4 + 38, 50, Qt::LeftButton);
  QelTest::MouseUp(w.m_hWnd, 300 - 4 + 38, 50);
  w.GetWindowRect(&r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.right - r.left, 340);
  QelTest::MouseDown(w.m_hWnd, 340 - 4 - 2, 50);
  QelTest::MouseMove(w.m_hWnd, -500, 50, Qt::LeftButton);
  QelTest::MouseUp(w.m_hWnd, -500, 50);
  w.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  w.DestroyWindow();
}

// The system menu's move and size from the keyboard: the arrows move the window 8 pixels a press
// (a size's first arrow chooses its edge), Enter keeps it, Esc puts the window back, and other
// keys do nothing meanwhile.
TEST_F(NcTest, MovingAndSizingFromTheKeyboard) {
  CFramed w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "keys", kFramedStyle, 100, 100, 300, 200, nullptr, nullptr));
  auto rect = [&] {
    RECT r;
    w.GetWindowRect(&r);
    return std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  w.SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
  EXPECT_EQ(w.enterSizeMove, 1);
  QelTest::KeyPress(w.m_hWnd, VK_RIGHT);
  QelTest::KeyPress(w.m_hWnd, VK_RIGHT);
  QelTest::KeyPress(w.m_hWnd, VK_UP);
  QelTest::KeyPress(w.m_hWnd, 'A');
  EXPECT_EQ(rect(), (std::vector<LONG>{116, 92, 300, 200}));
  QelTest::KeyPress(w.m_hWnd, VK_RETURN);
  EXPECT_EQ(w.exitSizeMove, 1);
  QelTest::KeyPress(w.m_hWnd, VK_LEFT);   // over: arrows no longer move it
  EXPECT_EQ(rect(), (std::vector<LONG>{116, 92, 300, 200}));

  // A size: the first arrow picks the right edge, the next ones move it; a down arrow does not
  // move a side edge.
  w.SendMessage(WM_SYSCOMMAND, SC_SIZE, 0);
  QelTest::KeyPress(w.m_hWnd, VK_RIGHT);
  EXPECT_EQ(rect(), (std::vector<LONG>{116, 92, 300, 200}));
  QelTest::KeyPress(w.m_hWnd, VK_RIGHT);
  QelTest::KeyPress(w.m_hWnd, VK_RIGHT);
  QelTest::KeyPress(w.m_hWnd, VK_DOWN);
  EXPECT_EQ(rect(), (std::vector<LONG>{116, 92, 316, 200}));
  QelTest::KeyPress(w.m_hWnd, VK_RETURN);
  EXPECT_EQ(w.exitSizeMove, 2);

  // Esc puts the window back where the move started.
  w.SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
  QelTest::KeyPress(w.m_hWnd, VK_DOWN);
  EXPECT_EQ(rect(), (std::vector<LONG>{116, 100, 316, 200}));
  QelTest::KeyPress(w.m_hWnd, VK_ESCAPE);
  EXPECT_EQ(rect(), (std::vector<LONG>{116, 92, 316, 200}));
  EXPECT_EQ(w.exitSizeMove, 3);
  w.DestroyWindow();
}

TEST_F(NcTest, CaptionButtonsActOnReleaseOverThemOnly) {
  CFramed w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "buttons", kFramedStyle, 100, 100, 300, 200, nullptr, nullptr));
  const int y = -(4 + 19) + 4 + 2 + 7;           // the buttons' middle row, client coordinates
  const int closeX = 300 - 4 - 2 - 8 - 4;        // the close button's middle, client x
  // Pressed, moved off, let go: nothing.
  QelTest::MouseDown(w.m_hWnd, closeX, y);
  EXPECT_EQ(qelwnd::LookupUi(w.m_hWnd)->ncPressed, HTCLOSE);
  QelTest::MouseMove(w.m_hWnd, closeX - 80, y, Qt::LeftButton);
  EXPECT_EQ(qelwnd::LookupUi(w.m_hWnd)->ncPressed, 0);
  QelTest::MouseUp(w.m_hWnd, closeX - 80, y);
  EXPECT_TRUE(w.sysCommands.empty());
  // Pressed and let go on it: the command.
  QelTest::Click(w.m_hWnd, closeX, y);
  ASSERT_EQ(w.sysCommands.size(), 1u);
  EXPECT_EQ(w.sysCommands[0], static_cast<UINT>(SC_CLOSE));
  // A double click on the caption maximises, a second one restores.
  w.sysCommands.clear();
  QelTest::DoubleClick(w.m_hWnd, 100, y);
  ASSERT_FALSE(w.sysCommands.empty());
  EXPECT_EQ(w.sysCommands.back(), static_cast<UINT>(SC_MAXIMIZE));
  EXPECT_TRUE(w.IsZoomed());
  w.DestroyWindow();
}

// A child window that paints itself blue, over a white parent.
class CBlue : public CWnd {
public:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(0, 0, 255));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBlue, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class CWhite : public CWnd {
public:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CWhite, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(NcTest, DragDcDrawsOverChildWindowsAndDrawingTwiceRemovesIt) {
  CWhite top;
  CBlue child;
  ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 200, 150, 200, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, top.m_hWnd, nullptr));
  QImage before = QelTest::RenderWindow(top.m_hWnd);
  ASSERT_EQ(At(before, 150, 50), qRgb(0, 0, 255));
  // A vertical drag line across the parent and the child, in the desktop's screen coordinates.
  auto line = [&]() {
    CDC* dc = CWnd::GetDesktopWindow()->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    ASSERT_NE(dc, nullptr);
    dc->PatBlt(200 + 50, 150 + 20, 120, 4, PATINVERT);  // the stock white brush: inverts
    CWnd::GetDesktopWindow()->ReleaseDC(dc);
  };
  // As the bars and splitters draw it: the frame locked, the line shown over it all the same.
  ASSERT_TRUE(top.LockWindowUpdate());
  line();
  {
    CClientDC locked(&child);   // a locked window's own DCs draw nothing
    locked.FillSolidRect(0, 0, 100, 100, RGB(0, 255, 0));
  }
  QImage shown = QelTest::RenderWindow(top.m_hWnd);
  EXPECT_EQ(At(shown, 60, 21), qRgb(0, 0, 0));        // white inverted, over the parent
  EXPECT_EQ(At(shown, 150, 21), qRgb(255, 255, 0));   // blue inverted, over the child
  EXPECT_EQ(At(shown, 60, 30), qRgb(255, 255, 255));  // beside the line: as it was
  // The windows' own pictures hold nothing of it.
  EXPECT_EQ(qelwnd::LookupUi(child.m_hWnd)->backing.pixel(50, 21) | 0xFF000000u, qRgb(0, 0, 255));
  line();
  top.UnlockWindowUpdate();
  EXPECT_EQ(QelTest::RenderWindow(top.m_hWnd), before);
  EXPECT_EQ(qelwnd::LookupUi(top.m_hWnd)->dragOverlay, nullptr);
  top.DestroyWindow();
}

TEST_F(NcTest, ScrollWindowMovesThePictureAndReportsWhatItUncovered) {
  CWhite w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
  QelTest::RenderWindow(w.m_hWnd);
  {
    CClientDC dc(&w);
    dc.FillSolidRect(10, 10, 5, 5, RGB(255, 0, 0));
  }
  CRgn upd;
  upd.CreateRectRgn(0, 0, 0, 0);
  RECT urc{};
  int kind = w.ScrollWindowEx(0, -8, nullptr, nullptr, &upd, &urc, 0);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(urc.top, 72);
  EXPECT_EQ(urc.bottom, 80);
  EXPECT_EQ(urc.right, 100);
  EXPECT_TRUE(upd.PtInRegion(50, 75));
  EXPECT_FALSE(upd.PtInRegion(50, 70));
  const QImage& back = qelwnd::LookupUi(w.m_hWnd)->backing;
  EXPECT_EQ(back.pixel(12, 4) | 0xFF000000u, qRgb(255, 0, 0));
  EXPECT_EQ(back.pixel(12, 16) | 0xFF000000u, qRgb(255, 255, 255));
  w.DestroyWindow();
}

TEST_F(NcTest, WindowRegionsAndLayeredPicturesShapeTheWindow) {
  CWhite w;
  ASSERT_TRUE(w.CreateEx(WS_EX_LAYERED, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
  HRGN ell = CreateEllipticRgn(0, 0, 60, 40);
  EXPECT_EQ(w.SetWindowRgn(ell, TRUE), 1);
  EXPECT_FALSE(CRgn::FromHandle(ell));  // the window owns it now
  QWidget* widget = w.QelWidget();
  EXPECT_TRUE(widget->mask().contains(QPoint(30, 20)));
  EXPECT_FALSE(widget->mask().contains(QPoint(1, 1)));
  CRgn copy;
  copy.CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(w.GetWindowRgn(copy), ERROR);
  EXPECT_TRUE(copy.PtInRegion(30, 20));
  w.SetWindowRgn(nullptr, TRUE);
  EXPECT_TRUE(widget->mask().isEmpty());

  // A picture with per-pixel alpha: fully transparent pixels are outside the window.
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 60, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib);
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) px[y * 60 + x] = x < 30 ? 0x80404040u : 0u;  // left half half-alpha grey
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem.m_hDC, dib);
  POINT at{20, 30}, src{0, 0};
  SIZE size{60, 40};
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(w.UpdateLayeredWindow(nullptr, &at, &size, &mem, &src, 0, &bf, ULW_ALPHA));
  SelectObject(mem.m_hDC, old);
  DeleteObject(dib);
  RECT r;
  w.GetWindowRect(&r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_TRUE(widget->mask().contains(QPoint(10, 10)));
  EXPECT_FALSE(widget->mask().contains(QPoint(40, 10)));

  // A colour key leaves its pixels out.
  CWhite k;
  ASSERT_TRUE(k.CreateEx(WS_EX_LAYERED, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
  QelTest::RenderWindow(k.m_hWnd);
  {
    CClientDC dc(&k);
    dc.FillSolidRect(0, 0, 20, 40, RGB(0, 255, 0));
  }
  ASSERT_TRUE(::SetLayeredWindowAttributes(k.m_hWnd, RGB(0, 255, 0), 200, LWA_COLORKEY | LWA_ALPHA));
  EXPECT_FALSE(k.QelWidget()->mask().contains(QPoint(5, 5)));
  EXPECT_TRUE(k.QelWidget()->mask().contains(QPoint(30, 5)));
  EXPECT_NEAR(k.QelWidget()->windowOpacity(), 200 / 255.0, 0.01);
  // Without WS_EX_LAYERED the calls fail.
  CWhite plain;
  ASSERT_TRUE(plain.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_FALSE(::SetLayeredWindowAttributes(plain.m_hWnd, 0, 128, LWA_ALPHA));
  plain.DestroyWindow();
  k.DestroyWindow();
  w.DestroyWindow();
}

TEST_F(NcTest, TheCaretInvertsWhatLiesBeneathAndGoesWithItsWindow) {
  CWhite w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 50, 30, nullptr, nullptr));
  w.CreateSolidCaret(2, 12);
  HWND owner = nullptr;
  RECT rc;
  EXPECT_FALSE(QelCaretShown(&owner, &rc));  // made hidden
  w.SetCaretPos(CPoint(10, 5));
  w.ShowCaret();
  EXPECT_TRUE(QelCaretShown(&owner, &rc));
  EXPECT_EQ(owner, w.m_hWnd);
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.bottom, 17);
  EXPECT_EQ(CWnd::GetCaretPos(), CPoint(10, 5));
  QImage img = QelTest::RenderWindow(w.m_hWnd);
  EXPECT_EQ(At(img, 11, 10), qRgb(0, 0, 0));
  EXPECT_EQ(At(img, 13, 10), qRgb(255, 255, 255));
  // Hides count: two hides need two shows.
  w.HideCaret();
  w.HideCaret();
  w.ShowCaret();
  EXPECT_FALSE(QelCaretShown(nullptr, nullptr));
  w.ShowCaret();
  EXPECT_TRUE(QelCaretShown(nullptr, nullptr));
  EXPECT_EQ(qelwnd::LookupUi(w.m_hWnd)->backing.pixel(11, 10) | 0xFF000000u, qRgb(255, 255, 255));
  w.DestroyWindow();
  EXPECT_FALSE(QelCaretShown(&owner, nullptr));
  EXPECT_EQ(owner, nullptr);
  EXPECT_FALSE(SetCaretPos(1, 1));
}

TEST_F(NcTest, FlashWindowTurnsTheCaptionOverAndBack) {
  CFramed w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "flash", kFramedStyle, 10, 10, 200, 100, nullptr, nullptr));
  QRgb first = At(QelTest::RenderWholeWindow(w.m_hWnd), 100, 8);
  w.FlashWindow(TRUE);
  QRgb flashed = At(QelTest::RenderWholeWindow(w.m_hWnd), 100, 8);
  EXPECT_NE(first, flashed);
  w.FlashWindow(FALSE);
  EXPECT_EQ(At(QelTest::RenderWholeWindow(w.m_hWnd), 100, 8), first);
  w.DestroyWindow();
}

// ---- Hooks.
std::vector<UINT> g_seen;
std::vector<int> g_order;
HHOOK g_first = nullptr, g_second = nullptr;
bool g_eatA = false;
bool g_refuse = false;

LRESULT CALLBACK CallProc(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  if (cwp->message >= WM_USER) g_seen.push_back(cwp->message);
  return CallNextHookEx(nullptr, code, w, l);
}
LRESULT CALLBACK RetProc(int code, WPARAM w, LPARAM l) {
  auto* r = reinterpret_cast<CWPRETSTRUCT*>(l);
  if (r->message == WM_USER + 5) g_seen.push_back(static_cast<UINT>(r->lResult));
  return 0;
}
LRESULT CALLBACK KeyA(int code, WPARAM w, LPARAM l) {
  if (!(l & 0x80000000)) g_order.push_back(1);  // key downs
  if (g_eatA && w == 'A') return 1;
  return CallNextHookEx(g_first, code, w, l);
}
LRESULT CALLBACK KeyB(int code, WPARAM w, LPARAM l) {
  if (!(l & 0x80000000)) g_order.push_back(2);
  return CallNextHookEx(g_second, code, w, l);
}
LRESULT CALLBACK LowLevel(int, WPARAM w, LPARAM l) {
  auto* k = reinterpret_cast<KBDLLHOOKSTRUCT*>(l);
  if (w == WM_KEYDOWN) g_order.push_back(100 + static_cast<int>(k->vkCode == 'B'));
  return 0;
}
LRESULT CALLBACK Debug(int, WPARAM w, LPARAM) { return g_refuse && w == WH_KEYBOARD ? 1 : 0; }

class CKeys : public CWnd {
public:
  std::vector<UINT> keys;
  afx_msg void OnKeyDown(UINT c, UINT, UINT) { keys.push_back(c); }
  afx_msg LRESULT OnAsk(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeys, CWnd)
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_USER + 5, OnAsk)
END_MESSAGE_MAP()

TEST_F(NcTest, HooksSeeSentMessagesAndKeysInTheirOrder) {
  CKeys w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 50, 30, nullptr, nullptr));
  w.SetFocus();
  EXPECT_EQ(SetWindowsHookEx(WH_JOURNALRECORD, CallProc, nullptr, 0), nullptr);  // not offered
  HHOOK call = SetWindowsHookEx(WH_CALLWNDPROC, CallProc, nullptr, QelUiThreadId());
  HHOOK ret = SetWindowsHookEx(WH_CALLWNDPROCRET, RetProc, nullptr, 0);
  ASSERT_TRUE(call && ret);
  g_seen.clear();
  EXPECT_EQ(w.SendMessage(WM_USER + 5, 21, 0), 42);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0], static_cast<UINT>(WM_USER + 5));
  EXPECT_EQ(g_seen[1], 42u);
  EXPECT_TRUE(UnhookWindowsHookEx(call));
  EXPECT_FALSE(UnhookWindowsHookEx(call));
  EXPECT_TRUE(UnhookWindowsHookEx(ret));

  // Keyboard: the low-level hook first, then the thread hooks newest first; nonzero eats the key.
  g_first = SetWindowsHookEx(WH_KEYBOARD, KeyA, nullptr, 0);
  g_second = SetWindowsHookEx(WH_KEYBOARD, KeyB, nullptr, 0);
  HHOOK ll = SetWindowsHookEx(WH_KEYBOARD_LL, LowLevel, nullptr, 0);
  g_order.clear();
  QelTest::KeyPress(w.m_hWnd, 'B');
  EXPECT_EQ(g_order, (std::vector<int>{101, 2, 1}));
  ASSERT_EQ(w.keys.size(), 1u);
  g_eatA = true;
  QelTest::KeyPress(w.m_hWnd, 'A');
  EXPECT_EQ(w.keys.size(), 1u);  // taken by the hook
  // The debug hook keeps the keyboard hooks from being called.
  HHOOK dbg = SetWindowsHookEx(WH_DEBUG, Debug, nullptr, 0);
  g_refuse = true;
  g_order.clear();
  QelTest::KeyPress(w.m_hWnd, 'A');
  EXPECT_EQ(g_order, (std::vector<int>{100}));
  EXPECT_EQ(w.keys.size(), 2u);
  g_refuse = g_eatA = false;
  for (HHOOK h : {g_first, g_second, ll, dbg}) EXPECT_TRUE(UnhookWindowsHookEx(h));
  w.DestroyWindow();
}

}  // namespace
