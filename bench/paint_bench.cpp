// Painting as the charts and the grids do it: an XOR cross-hair moved over a 1600x900 view through
// CClientDC and shown on the display (only the two lines go to the screen), against the same move
// with the whole view flushed; a 40x12 price grid repainted through the layer into a memory DC and
// blitted, against the same grid drawn with QPainter directly.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#if QEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "bench/ratio_reporter.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

namespace {

constexpr int kW = 1600, kH = 900;

class CChartView : public CWnd {
public:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, kW, kH, RGB(0, 0, 0));
    CPen grid(PS_SOLID, 1, RGB(80, 0, 0));
    CPen* old = dc.SelectObject(&grid);
    for (int y = 0; y < kH; y += 30) {
      dc.MoveTo(0, y);
      dc.LineTo(kW, y);
    }
    dc.SelectObject(old);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CChartView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// What has been flushed is on the display: on xcb one round trip to the X server, whose requests
// are handled in order.
void WaitForDisplay() {
#if QEL_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* c = x11->connection())
      free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// The update requests the layer made are painted and flushed now.
void Show() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QCoreApplication::processEvents();
  WaitForDisplay();
}

CChartView* View() {
  auto* v = new CChartView;
  v->CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr, nullptr);
  QelTest::RenderWindow(v->m_hWnd);
  for (int i = 0; i < 20; ++i) Show();
  return v;
}

void CrossHair(CDC& dc, int x, int y) {
  dc.MoveTo(0, y);
  dc.LineTo(kW, y);
  dc.MoveTo(x, 0);
  dc.LineTo(x, kH);
}

// One move: the old cross-hair erased and the new one drawn (XOR), the DC released, the screen
// brought up to date. fullFlush: the whole view goes to the screen, as a box around the lines
// would take it.
void Moves(benchmark::State& state, bool fullFlush) {
  CChartView* v = View();
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  int x = 100, y = 100;
  {
    CClientDC dc(v);
    dc.SetROP2(R2_XORPEN);
    dc.SelectObject(&pen);
    CrossHair(dc, x, y);
  }
  Show();
  for (auto _ : state) {
    {
      CClientDC dc(v);
      dc.SetROP2(R2_XORPEN);
      CPen* old = dc.SelectObject(&pen);
      CrossHair(dc, x, y);
      x = 100 + (x + 7) % (kW - 200);
      y = 100 + (y + 5) % (kH - 200);
      CrossHair(dc, x, y);
      dc.SelectObject(old);
    }
    if (fullFlush) v->QelWidget()->update();
    Show();
  }
  state.SetItemsProcessed(state.iterations());
  v->DestroyWindow();
  delete v;
  QelPumpMessages();
}

void BM_CrossHairRegionFlush(benchmark::State& state) { Moves(state, false); }
void BM_CrossHairFullFlush(benchmark::State& state) { Moves(state, true); }
BENCHMARK(BM_CrossHairRegionFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CrossHairFullFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- A 40 x 12 price grid: background, lines, a heading row, a number in each cell in the
// rising, falling or flat colour, then one transfer to the window.
constexpr int kCols = 12, kRows = 40, kCellW = 80, kCellH = 20;
constexpr int kGridW = kCols * kCellW, kGridH = (kRows + 1) * kCellH;

const char* Cell(int r, int c, char* buf) {
  std::snprintf(buf, 16, "%d.%02d", 10 + (r * 7 + c * 13) % 90, (r * 31 + c * 17) % 100);
  return buf;
}
COLORREF CellColor(int r, int c) {
  int k = (r + c) % 3;
  return k == 0 ? RGB(255, 80, 80) : k == 1 ? RGB(0, 230, 0) : RGB(230, 230, 230);
}

void BM_GridRepaintLayer(benchmark::State& state) {
  auto* v = new CChartView;
  v->CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kGridW, kGridH, nullptr, nullptr);
  QelTest::RenderWindow(v->m_hWnd);
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  CPen line(PS_SOLID, 1, RGB(100, 0, 0));
  char buf[16];
  for (auto _ : state) {
    CClientDC wdc(v);
    CDC mem;
    mem.CreateCompatibleDC(&wdc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&wdc, kGridW, kGridH);
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    CFont* oldFont = mem.SelectObject(&font);
    CPen* oldPen = mem.SelectObject(&line);
    mem.FillSolidRect(0, 0, kGridW, kGridH, RGB(0, 0, 0));
    mem.SetBkMode(TRANSPARENT);
    for (int r = 0; r <= kRows; ++r) {
      mem.MoveTo(0, r * kCellH);
      mem.LineTo(kGridW, r * kCellH);
    }
    for (int c = 0; c <= kCols; ++c) {
      mem.MoveTo(c * kCellW, 0);
      mem.LineTo(c * kCellW, kGridH);
    }
    mem.SetTextColor(RGB(200, 200, 0));
    for (int c = 0; c < kCols; ++c) {
      CRect rc(c * kCellW, 0, (c + 1) * kCellW, kCellH);
      mem.DrawText("Price", 5, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        mem.SetTextColor(CellColor(r, c));
        CRect rc(c * kCellW, (r + 1) * kCellH, (c + 1) * kCellW - 4, (r + 2) * kCellH);
        const char* t = Cell(r, c, buf);
        mem.DrawText(t, -1, &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
    wdc.BitBlt(0, 0, kGridW, kGridH, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldPen);
    mem.SelectObject(oldFont);
    mem.SelectObject(oldBmp);
  }
  v->DestroyWindow();
  delete v;
  QelPumpMessages();
}
BENCHMARK(BM_GridRepaintLayer)->Unit(benchmark::kMicrosecond);

void BM_GridRepaintQPainter(benchmark::State& state) {
  QImage window(kGridW, kGridH, QImage::Format_RGB32);
  QFont font("Arial");
  font.setPixelSize(12);
  char buf[16];
  for (auto _ : state) {
    QImage mem(kGridW, kGridH, QImage::Format_RGB32);
    {
      QPainter p(&mem);
      p.setFont(font);
      p.fillRect(0, 0, kGridW, kGridH, Qt::black);
      p.setPen(QColor(100, 0, 0));
      for (int r = 0; r <= kRows; ++r) p.drawLine(0, r * kCellH, kGridW, r * kCellH);
      for (int c = 0; c <= kCols; ++c) p.drawLine(c * kCellW, 0, c * kCellW, kGridH);
      p.setPen(QColor(200, 200, 0));
      for (int c = 0; c < kCols; ++c)
        p.drawText(QRect(c * kCellW, 0, kCellW, kCellH), Qt::AlignCenter, QStringLiteral("Price"));
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
          COLORREF k = CellColor(r, c);
          p.setPen(QColor(GetRValue(k), GetGValue(k), GetBValue(k)));
          p.drawText(QRect(c * kCellW, (r + 1) * kCellH, kCellW - 4, kCellH), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromLatin1(Cell(r, c, buf)));
        }
    }
    QPainter wp(&window);
    wp.drawImage(0, 0, mem);
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_GridRepaintQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QelNoteUiThread();
  std::printf("platform: %s%s\n", qPrintable(QGuiApplication::platformName()),
              QGuiApplication::platformName() == QLatin1String("xcb")
                  ? ""
                  : " (no display: the cross-hair figures count no screen; run under xvfb-run with "
                    "QT_QPA_PLATFORM=xcb)");
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("cross-hair move over 1600x900, shown (target well below 1; >= 2,000 moves/s)",
                 "region flush / full flush", "BM_CrossHairRegionFlush/real_time",
                 "BM_CrossHairFullFlush/real_time");
  reporter.Ratio("40x12 grid repaint and blit (target under 2 ms)", "layer / QPainter", "BM_GridRepaintLayer",
                 "BM_GridRepaintQPainter");
  benchmark::Shutdown();
  return 0;
}
