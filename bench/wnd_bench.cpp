// The window layer's message paths: SendMessage through a message map (found in the per-class
// cache) and to the default procedure, a command with its update-UI check, PostMessage and
// pumping, SendMessage from a worker thread, mouse-move translation, timers, and painting.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <atomic>
#include <thread>

#include "platform/wnd/windc.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

namespace {

// Calls after the first return at once, so Window() can run this for each benchmark and still
// leave one application object for the whole process.
void EnsureApp() {
  if (QCoreApplication::instance()) return;
  // Qt reads the platform name while QApplication is being constructed, so it has to be set before
  // that. A value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and the argv pointer for its whole life, so all three
  // are static rather than locals of this call.
  static int argc = 1;
  static char name[] = "bench_wnd";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

class CBenchWnd : public CWnd {
public:
  long count = 0;
  afx_msg LRESULT OnAnswer(WPARAM w, LPARAM) {
    // With w = 1 the first message returns 1, the second 2, and so on; the handler does almost no
    // work, so the timing is mostly dispatch.
    count += static_cast<long>(w);
    return count;
  }
  afx_msg void OnCommand1() { ++count; }
  afx_msg void OnUpdate1(CCmdUI* ui) { ui->Enable(TRUE); }
  afx_msg void OnTimer(UINT_PTR) { ++count; }
  afx_msg void OnPaint() {
    // The paint DC brackets the drawing, and its end marks the window as valid again; without it
    // the window would go on asking to be painted.
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(10, 20, 30));
  }
  afx_msg void OnMouseMove(UINT, CPoint p) { count += p.x; }
  DECLARE_MESSAGE_MAP()
};

// WM_USER + 77 has no entry here on purpose of the default-procedure benchmark, so adding one
// would change what that benchmark measures.
BEGIN_MESSAGE_MAP(CBenchWnd, CWnd)
  ON_MESSAGE(WM_USER + 3021, OnAnswer)
  ON_MESSAGE(WM_USER + 1, OnAnswer)
  ON_COMMAND(32001, OnCommand1)
  ON_UPDATE_COMMAND_UI(32001, OnUpdate1)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CBenchWnd* Window(int w = 200, int h = 150) {
  EnsureApp();
  auto* wnd = new CBenchWnd;
  wnd->CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr);
  // Handles whatever creation has queued, so those messages don't fall into the timed loop.
  QelPumpMessages();
  return wnd;
}

void Done(CBenchWnd* w) {
  // The window goes before the object, because messages sent during destruction are still routed
  // through the C++ object.
  w->DestroyWindow();
  delete w;
  QelPumpMessages();
}

void BM_SendMessageMapped(benchmark::State& state) {
  CBenchWnd* w = Window();
  HWND h = w->m_hWnd;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(h, WM_USER + 3021, 1, 0));
  Done(w);
}
BENCHMARK(BM_SendMessageMapped);

void BM_SendMessageDefault(benchmark::State& state) {
  CBenchWnd* w = Window();
  HWND h = w->m_hWnd;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(h, WM_USER + 77, 1, 0));
  Done(w);
}
BENCHMARK(BM_SendMessageDefault);

void BM_CommandWithUpdateCheck(benchmark::State& state) {
  CBenchWnd* w = Window();
  HWND h = w->m_hWnd;
  // 32001 fits in the low word of WPARAM and the high word is 0, so this arrives as a menu command
  // with that id.
  for (auto _ : state) SendMessage(h, WM_COMMAND, 32001, 0);
  Done(w);
}
BENCHMARK(BM_CommandWithUpdateCheck);

void BM_PostAndPump(benchmark::State& state) {
  CBenchWnd* w = Window();
  HWND h = w->m_hWnd;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) PostMessage(h, WM_USER + 1, 1, 0);
    QelPumpMessages();
  }
  // Counts messages rather than loop passes: 50 iterations with n = 1000 report 50,000 items.
  state.SetItemsProcessed(state.iterations() * n);
  Done(w);
}
BENCHMARK(BM_PostAndPump)->Arg(1000);

// A worker sends; the UI thread pumps until it has served them all.
void BM_SendFromWorker(benchmark::State& state) {
  CBenchWnd* w = Window();
  HWND h = w->m_hWnd;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread t([&] {
      // Each send blocks until the window's own thread has handled it, so the UI thread must keep
      // serving sent messages or the worker never finishes.
      for (int i = 0; i < n; ++i) SendMessage(h, WM_USER + 3021, 1, 0);
      done = true;
    });
    while (!done) QelProcessSentMessages();
    // The lambda holds done and n by reference, and destroying a joinable thread ends the program,
    // so the join must come before the end of the iteration.
    t.join();
  }
  state.SetItemsProcessed(state.iterations() * n);
  Done(w);
}
// Wall-clock time is used because the work is split over two threads, and the CPU time of the main
// thread alone would leave out the worker's share.
BENCHMARK(BM_SendFromWorker)->Arg(1000)->UseRealTime();

void BM_MouseMoveTranslation(benchmark::State& state) {
  CBenchWnd* w = Window();
  HWND h = w->m_hWnd;
  int x = 0;
  for (auto _ : state) {
    QelTest::MouseMove(h, x, 10);
    // x runs from 0 to 149 and wraps, so each move differs from the last and stays inside the 200
    // by 150 window.
    x = (x + 1) % 150;
  }
  Done(w);
}
BENCHMARK(BM_MouseMoveTranslation);

void BM_TimerTicks(benchmark::State& state) {
  CBenchWnd* w = Window();
  QelTestClock::Enable();
  // Periods run from 10 to 200, so one advance of 1000 spans 100 periods of timer 1 and five of
  // timer 20.
  for (int i = 1; i <= 20; ++i) w->SetTimer(i, 10 * i);
  for (auto _ : state) QelTestClock::Advance(1000);
  QelTestClock::Disable();
  Done(w);
}
BENCHMARK(BM_TimerTicks);

void BM_InvalidateAndPaintFullScreen(benchmark::State& state) {
  CBenchWnd* w = Window(1920, 1080);
  for (auto _ : state) {
    // UpdateWindow paints only when some area is invalid, so each pass must invalidate first.
    // FALSE asks for no background erase; OnPaint fills the whole client area itself.
    w->Invalidate(FALSE);
    w->UpdateWindow();
  }
  Done(w);
}
BENCHMARK(BM_InvalidateAndPaintFullScreen);

}  // namespace

BENCHMARK_MAIN();
