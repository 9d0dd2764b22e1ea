// Windows and messages of the window layer: creation and destruction order, stale handles,
// message maps, SendMessage/PostMessage across threads, registered messages, timers on the test
// clock, texts, geometry, input translation, focus, capture, painting and cursors.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "platform/sys/codepage.h"
#include "platform/sys/thread.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/windc.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Drives the window layer with real windows and checks it by what their window procedures
// recorded. Many tests build a Scene, whose two windows append to one shared log; they clear it
// just before the action under test, then filter it by window and message, so the order of the
// entries is what gets compared. Other tests use small window classes that note threads, timer
// ticks or paints. Posted messages and paints arrive once the test pumps, while sent messages act
// at once, so where the pump calls stand is part of each check. The fixture runs timers on a test
// clock and takes down global hooks after each test.
class WndTest : public ::testing::Test {
protected:
  // With the test clock enabled, timers follow QelTestClock::Advance and not the speed of the
  // machine, so tests can name exact tick times.
  void SetUp() override {
    EnsureQApp();
    QelTestClock::Enable();
  }
  // Runs after the test's local windows are gone. The pump comes first, so that leftovers in the
  // queue are handled while the test clock and the hooks are still those of the test that caused
  // them.
  void TearDown() override {
    QelTest::Pump();
    QelTestClock::Disable();
    // The hooks outlive a test. The thread message test installs one and leaves its removal to
    // this place; without it the next test would run with that hook.
    QelSetPreTranslateHook(nullptr);
    QelSetThreadMessageHook(nullptr);
  }
};

// Waits (pumping) until pred holds or a second has passed.
template <class Pred>
bool PumpUntil(Pred pred) {
  // The deadline uses real time, since the callers wait for other threads, which the test clock
  // does not drive.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!pred()) {
    // The condition is tested before the deadline, so one that already holds succeeds without
    // pumping, and one that never holds fails the test instead of hanging it.
    if (std::chrono::steady_clock::now() > end) return false;
    // The waiting has to pump: a worker inside SendMessage gets its answer only when this thread
    // handles its messages. The short sleep after it leaves the workers time to run.
    QelPumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A popup (no frame of the window manager) at a known place, with a bordered child.
struct Scene {
  // Declared before the windows, because they take its address and members are destroyed in
  // reverse order: the log still exists while the windows go.
  std::vector<LoggedMsg> log;
  CLogWnd top{&log};
  CLogWnd child{&log};
  Scene() {
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow. With no frame, the client area of this window starts at screen point (100,
    // 80), on which the geometry tests rely.
    EXPECT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 100, 80, 400, 300, nullptr, nullptr));
    // For a child window the menu argument carries the control id, here 7. The 1-pixel border puts
    // the child's client origin at (11, 21) in the parent.
    EXPECT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 200, 100,
                               top.m_hWnd, reinterpret_cast<HMENU>(7)));
  }
};

// Follows the child's messages from creation to its first paint. The child's log entries are taken
// twice, before and after the pump, without clearing in between.
TEST_F(WndTest, CreationSendsCreateThenSizeAndPaintComesWhenPumped) {
  Scene s;
  HWND c = s.child.m_hWnd;
  // WM_PAINT is in the filter though it is not expected yet; that is what proves that creation
  // alone does not paint.
  std::vector<UINT> seq = MessagesOf(s.log, c, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PAINT});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  QelTest::Pump();
  seq = MessagesOf(s.log, c, {WM_CREATE, WM_SIZE, WM_PAINT});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_PAINT}));
  // WM_SIZE carries the client size: the 1-pixel border is outside it.
  for (const LoggedMsg& m : s.log)
    if (m.hwnd == c && m.msg == WM_SIZE) {
      // 200 x 100 less one border pixel on each side gives 198 x 98.
      EXPECT_EQ(LOWORD(m.lParam), 198);
      EXPECT_EQ(HIWORD(m.lParam), 98);
    }
  RECT rc;
  s.child.GetClientRect(&rc);
  EXPECT_EQ(rc.right, 198);
  EXPECT_EQ(rc.bottom, 98);
  EXPECT_EQ(s.child.GetDlgCtrlID(), 7);
  // The pointers are compared, so the lookup must give back the very C++ object attached to the
  // handle and not some wrapper for it.
  EXPECT_EQ(s.top.GetDlgItem(7), &s.child);
  EXPECT_EQ(CWnd::FromHandle(c), &s.child);
}

// Destroys a parent with a child and checks the order of the end messages, then that each kind of
// call refuses the dead handle.
TEST_F(WndTest, DestroyGoesParentFirstThenChildrenEndFirstAndRefusesTheStaleHandle) {
  Scene s;
  // The handles are copied first, since m_hWnd is null in both objects after the destruction.
  HWND t = s.top.m_hWnd, c = s.child.m_hWnd;
  s.log.clear();
  ASSERT_TRUE(s.top.DestroyWindow());
  std::vector<std::pair<HWND, UINT>> got;
  for (const LoggedMsg& m : s.log)
    if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY) got.push_back({m.hwnd, m.msg});
  // WM_DESTROY travels downwards while the children still exist; WM_NCDESTROY comes back upwards,
  // so the parent's is the last message of all.
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{
                     {t, WM_DESTROY}, {c, WM_DESTROY}, {c, WM_NCDESTROY}, {t, WM_NCDESTROY}}));
  EXPECT_EQ(s.top.m_hWnd, nullptr);
  EXPECT_EQ(s.child.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(t));
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(CWnd::FromHandle(c), nullptr);
  // SendMessage returns 0 for a dead window, which could also be a real answer. The last error
  // tells the two apart, so it is cleared beforehand.
  SetLastError(0);
  EXPECT_EQ(SendMessage(c, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(PostMessage(c, WM_USER + 1, 0, 0));
  EXPECT_FALSE(SetWindowText(c, "x"));
  RECT r;
  EXPECT_FALSE(GetWindowRect(c, &r));
  // A new window never gets an old handle back.
  CWnd again;
  // Code that kept a stale handle must not reach a stranger's window, hence a fresh window has to
  // differ from both old handles.
  ASSERT_TRUE(again.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_NE(again.m_hWnd, t);
  EXPECT_NE(again.m_hWnd, c);
  again.DestroyWindow();
}

TEST_F(WndTest, CreateFailingInOnCreateLeavesNoWindow) {
  // Answers WM_CREATE with -1, the value by which a window refuses its creation, and passes
  // everything else on to the logging base.
  struct Refuses : CLogWnd {
    using CLogWnd::CLogWnd;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_CREATE) return -1;
      return CLogWnd::WindowProc(m, w, l);
    }
  };
  std::vector<LoggedMsg> log;
  Refuses w(&log);
  EXPECT_FALSE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(w.m_hWnd, nullptr);
  ASSERT_FALSE(log.empty());
  // The refused window is still taken down in the regular way: WM_NCDESTROY is the last thing it
  // sees, and the object ends without a handle.
  EXPECT_EQ(log.back().msg, static_cast<UINT>(WM_NCDESTROY));
}

// ---- Message maps.
UINT g_regMsg = 0;

// Target for message map dispatch. Each handler adds a name to one list, so a test sees from it
// which handlers ran, in which order, and which did not.
class CMapBase : public CWnd {
public:
  std::vector<std::string> calls;
  // Read by OnUpdate2. Command 1002 asks that handler first, so this flag decides whether OnCmd2
  // runs at all.
  BOOL m_enable2 = TRUE;
  // The number in the text is the message itself: WM_USER is 1024, and 1024 + 3021 = 4045.
  // Returning the sum shows that both parameters arrived.
  afx_msg LRESULT OnAnswer(WPARAM w, LPARAM l) {
    calls.push_back("base-4045");
    return static_cast<LRESULT>(w + l);
  }
  afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) {
    calls.push_back("registered");
    return static_cast<LRESULT>(w * 2);
  }
  afx_msg void OnCmd1() { calls.push_back("cmd1"); }
  afx_msg void OnCmd2() { calls.push_back("cmd2"); }
  afx_msg void OnRange(UINT id) { calls.push_back("range" + std::to_string(id)); }
  afx_msg void OnUpdate2(CCmdUI* ui) { ui->Enable(m_enable2); }
  afx_msg void OnTimer(UINT_PTR id) { calls.push_back("timer" + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};

// The registered message is entered by its variable, because its number is known only once the
// test has registered the name; until then the variable holds 0. Both ends of the command range
// belong to it, so 2009 is in and 2010 is out.
BEGIN_MESSAGE_MAP(CMapBase, CWnd)
  ON_MESSAGE(WM_USER + 3021, OnAnswer)
  ON_REGISTERED_MESSAGE(g_regMsg, OnRegistered)
  ON_COMMAND(1001, OnCmd1)
  ON_COMMAND(1002, OnCmd2)
  ON_UPDATE_COMMAND_UI(1002, OnUpdate2)
  ON_COMMAND_RANGE(2000, 2009, OnRange)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class CMapDerived : public CMapBase {
public:
  // Takes the same message as OnAnswer of the base, with a fixed answer that cannot be mistaken
  // for the sum 3 + 4.
  afx_msg LRESULT OnAnswer2(WPARAM, LPARAM) {
    calls.push_back("derived-4045");
    return 77;
  }
  DECLARE_MESSAGE_MAP()
};

// The literal 4045 equals WM_USER + 3021 in the base's map, so this entry hides that one. Whatever
// is not listed here goes on to the map of CMapBase.
BEGIN_MESSAGE_MAP(CMapDerived, CMapBase)
  ON_MESSAGE(4045, OnAnswer2)
END_MESSAGE_MAP()

TEST_F(WndTest, MessageMapsDispatchByMessageCommandAndRangeWithTheMostDerivedFirst) {
  // Has to come before the first send of the registered message, as the map entry refers to this
  // variable.
  g_regMsg = RegisterWindowMessage("QelTestMessage");
  CMapBase base;
  CMapDerived derived;
  ASSERT_TRUE(base.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(derived.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(base.SendMessage(4045, 3, 4), 7);
  EXPECT_EQ(derived.SendMessage(4045, 3, 4), 77);
  // The derived map has no entry for this message, so the base's handler answers: 21 * 2 = 42.
  EXPECT_EQ(derived.SendMessage(g_regMsg, 21, 0), 42);
  base.SendMessage(WM_COMMAND, 1001, 0);
  base.SendMessage(WM_COMMAND, 2005, 0);
  base.SendMessage(WM_COMMAND, 2010, 0);  // outside the range: nobody
  base.m_enable2 = FALSE;
  base.SendMessage(WM_COMMAND, 1002, 0);  // disabled by its update handler: dropped
  base.m_enable2 = TRUE;
  base.SendMessage(WM_COMMAND, 1002, 0);
  // Command 1002 was sent twice but "cmd2" appears once, from the send made while it was enabled.
  // Command 2010 left no trace.
  EXPECT_EQ(base.calls, (std::vector<std::string>{"base-4045", "cmd1", "range2005", "cmd2"}));
  // No "base-4045" here: the derived handler replaces the base's and does not run in addition to
  // it.
  EXPECT_EQ(derived.calls, (std::vector<std::string>{"derived-4045", "registered"}));

  CCmdUI ui;
  ui.m_nID = 1002;
  base.m_enable2 = FALSE;
  // The result tells that an update handler was found, not that the command is enabled: it is TRUE
  // although the handler has just disabled the command.
  EXPECT_TRUE(ui.DoUpdate(&base, TRUE));
  EXPECT_FALSE(ui.m_bEnabled);
  CCmdUI none;
  none.m_nID = 3333;  // no handler at all: disabled when asked to
  EXPECT_FALSE(none.DoUpdate(&base, TRUE));
  EXPECT_FALSE(none.m_bEnabled);
  CCmdUI handled;
  handled.m_nID = 1001;  // a handler but no update handler: enabled
  handled.DoUpdate(&base, TRUE);
  EXPECT_TRUE(handled.m_bEnabled);
  base.DestroyWindow();
  derived.DestroyWindow();
}

// Checks the numbers given to message names, then sends and posts one of them to all top-level
// windows.
TEST_F(WndTest, RegisteredMessagesAreNamedWithoutCaseAndBroadcastReachesTopLevelWindowsOnly) {
  UINT a = RegisterWindowMessage("Stock");
  // Registered messages lie from 0xC000 upwards, apart from the WM_USER and WM_APP ranges that
  // programs number themselves.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("STOCK"), a);
  EXPECT_NE(RegisterWindowMessage("Stock2"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  Scene s;
  std::vector<LoggedMsg> log2;
  CLogWnd other(&log2);
  ASSERT_TRUE(other.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  s.log.clear();
  // The child shares its log with the parent, so the checks below filter by handle to show that
  // only the parent got the broadcast.
  SendMessage(HWND_BROADCAST, a, 6000001, 0);
  EXPECT_EQ(MessagesOf(s.log, s.top.m_hWnd, {a}).size(), 1u);
  EXPECT_EQ(MessagesOf(s.log, s.child.m_hWnd, {a}).size(), 0u);
  EXPECT_EQ(MessagesOf(log2, other.m_hWnd, {a}).size(), 1u);
  PostMessage(HWND_BROADCAST, a, 7, 0);
  QelTest::Pump();
  // This log is not cleared after the send, so two entries mean one sent and one posted copy.
  EXPECT_EQ(MessagesOf(log2, other.m_hWnd, {a}).size(), 2u);
  other.DestroyWindow();
}

// WM_COPYDATA hands over a pointer into the sender's memory. That holds only while the sender
// waits, so a send works and a post must be refused.
TEST_F(WndTest, CopyDataIsSentNeverPosted) {
  struct Receiver : CWnd {
    std::string got;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_COPYDATA) {
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(l);
        // Copies the bytes during the message, by their count: the sender leaves out the
        // terminating NUL, so the data cannot be read as a C string.
        got.assign(static_cast<const char*>(cds->lpData), cds->cbData);
        return TRUE;
      }
      return CWnd::WindowProc(m, w, l);
    }
  } r;
  ASSERT_TRUE(r.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const char text[] = "Command=ChangeCode";
  // sizeof counts the NUL, so 1 is taken off and 18 bytes are sent. The cast is needed because
  // lpData is not const; the receiver here only reads.
  COPYDATASTRUCT cds{1, sizeof text - 1, const_cast<char*>(text)};
  EXPECT_EQ(SendMessage(r.m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), TRUE);
  EXPECT_EQ(r.got, "Command=ChangeCode");
  EXPECT_FALSE(PostMessage(r.m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
  r.DestroyWindow();
}

// ---- Threads.
class CThreadProbe : public CWnd {
public:
  // Stays 0 until the handler has run, so 0 later proves that a request was never carried out.
  std::atomic<DWORD> handlerThread{0};
  // Needs no lock: the window procedure fills it on the UI thread, and the tests read it on that
  // thread too.
  std::vector<std::pair<WPARAM, LPARAM>> posted;
  // Answers WM_USER + 3021 with w * 10 + l, so 4 and 2 give 42, and keeps the parameters of each
  // WM_USER + 1 in order of arrival.
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_USER + 3021) {
      handlerThread = GetCurrentThreadId();
      return static_cast<LRESULT>(w * 10 + l);
    }
    if (m == WM_USER + 1) {
      posted.push_back({w, l});
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

// A worker's send must be carried out by the thread that owns the window, while the worker stands
// still until the answer is there.
TEST_F(WndTest, SendMessageFromAWorkerRunsOnTheUiThreadAndWaitsForTheResult) {
  CThreadProbe w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = w.m_hWnd;
  // -1 stands for "no answer yet". It differs both from the expected 42 and from the 0 of a send
  // that was given up.
  std::atomic<LRESULT> result{-1};
  std::atomic<DWORD> worker{0};
  std::thread t([&] {
    worker = GetCurrentThreadId();
    result = SendMessage(h, WM_USER + 3021, 4, 2);
  });
  // Joining right away would lock up: the worker waits for this thread to handle its message, and
  // this thread would wait for the worker. So it pumps until the answer has come.
  ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
  t.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(w.handlerThread, GetCurrentThreadId());
  EXPECT_NE(w.handlerThread, worker);
  w.DestroyWindow();
}

// Two ways out for a worker whose message is never handled: the window is destroyed, or the
// program is ending. This thread does not pump while the workers wait, so their messages stay
// unhandled.
TEST_F(WndTest, SendMessageFromAWorkerGivesUpWhenTheWindowGoesOrTheProgramEnds) {
  CThreadProbe w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = w.m_hWnd;
  std::atomic<int> done{0};
  std::atomic<LRESULT> result{-1};
  std::thread t([&] {
    result = SendMessage(h, WM_USER + 3021, 4, 2);
    done = 1;
  });
  // The UI thread does not pump (as when it waits for the worker) and destroys the window.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Still 0 after the sleep: the worker is held inside SendMessage and has not returned early.
  EXPECT_EQ(done, 0);
  // Destroying the window must release the sender, or the join below would never return. The
  // answer is then 0, and the handler has not run.
  w.DestroyWindow();
  t.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(w.handlerThread, 0u);

  CThreadProbe w2;
  ASSERT_TRUE(w2.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h2 = w2.m_hWnd;
  std::atomic<LRESULT> r2{-1};
  std::thread t2([&] { r2 = SendMessage(h2, WM_USER + 3021, 1, 1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Here the window still exists; the flag alone has to release the waiting worker.
  QelSetQuitting(TRUE);  // the message loop has ended
  t2.join();
  EXPECT_EQ(r2, 0);
  // A send begun when the flag is already set must come back too, again without anyone pumping.
  std::thread t3([&] { r2 = SendMessage(h2, WM_USER + 3021, 1, 1); });
  t3.join();
  EXPECT_EQ(r2, 0);
  // Lowered before the pump, so that a request left in the queue would now have its chance to run.
  // Only then does the zero checked below prove that it was withdrawn. The flag is also global and
  // would spoil later tests.
  QelSetQuitting(FALSE);
  QelTest::Pump();
  EXPECT_EQ(w2.handlerThread, 0u);  // the given-up request never ran
  w2.DestroyWindow();
}

// Ten threads post 2000 messages each to one window. Nothing may be lost or doubled, and the
// messages of one thread must keep their order, while those of different threads may mix freely.
TEST_F(WndTest, PostMessageFromTenThreadsArrivesCompleteAndInEachThreadsOrder) {
  CThreadProbe w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = w.m_hWnd;
  constexpr int kThreads = 10, kEach = 2000;
  std::vector<std::thread> threads;
  // The workers only count refused posts; the expectation is checked on the main thread after the
  // joins.
  std::atomic<int> failed{0};
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      // The thread's number goes into wParam and the running number into lParam, so each arrival
      // can be assigned to its sender. The thread's number is captured by value, since the loop
      // variable changes while the threads start.
      for (int n = 0; n < kEach; ++n)
        if (!PostMessage(h, WM_USER + 1, static_cast<WPARAM>(i), n)) ++failed;
    });
  ASSERT_TRUE(PumpUntil([&] { return w.posted.size() == static_cast<size_t>(kThreads * kEach); }));
  for (auto& t : threads) t.join();
  // One more pump after the joins, so that a message delivered twice would show as a count above
  // 20000.
  QelTest::Pump();
  EXPECT_EQ(failed, 0);
  ASSERT_EQ(w.posted.size(), static_cast<size_t>(kThreads * kEach));
  // Holds for each thread the running number that must come next. After thread 3's message 0, for
  // example, next[3] is 1, and any other number from thread 3 fails.
  std::vector<LPARAM> next(kThreads, 0);
  for (auto [tid, seq] : w.posted) {
    // An ASSERT, because the value is used as an index in the next line.
    ASSERT_LT(tid, static_cast<WPARAM>(kThreads));
    EXPECT_EQ(seq, next[tid]) << "thread " << tid;
    next[tid] = seq + 1;
  }
  w.DestroyWindow();
}

std::vector<MSG> g_threadMsgs;
// Keeps a copy of the message, so that the test can look at it after the hook has returned.
void KeepThreadMessage(MSG* m) { g_threadMsgs.push_back(*m); }

// Messages posted to a thread belong to no window, so no window procedure sees them. The UI thread
// gets them through a hook, a worker by peeking at its own queue.
TEST_F(WndTest, ThreadMessagesReachTheUiThreadAndAWorkerThatReadsItsQueue) {
  g_threadMsgs.clear();
  QelSetThreadMessageHook(&KeepThreadMessage);
  DWORD ui = QelUiThreadId();
  ASSERT_EQ(ui, GetCurrentThreadId());
  std::thread poster([&] { PostThreadMessage(ui, WM_USER + 9, 1, 2); });
  poster.join();
  ASSERT_TRUE(PumpUntil([] { return !g_threadMsgs.empty(); }));
  EXPECT_EQ(g_threadMsgs[0].message, static_cast<UINT>(WM_USER + 9));
  EXPECT_EQ(g_threadMsgs[0].hwnd, nullptr);

  std::atomic<DWORD> wid{0};
  std::atomic<WPARAM> got{0};
  std::thread worker([&] {
    MSG m;
    // The worker's id is published only after this call. Were it the other way round, the main
    // thread could post before the queue exists and be refused.
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
    wid = GetCurrentThreadId();
    // The number of rounds is limited, so a lost message makes the test fail instead of hang. The
    // loop ends early once the value is not 0, which is why 55 is posted and not 0.
    for (int i = 0; i < 2000 && !got; ++i) {
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) got = m.wParam;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  while (!wid) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(PostThreadMessage(wid, WM_USER + 10, 55, 0));
  worker.join();
  EXPECT_EQ(got, 55u);
  EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0, WM_USER, 0, 0));  // a thread without a queue
}

// Reads the queue by hand: with and without a filter, with and without removal, and at last the
// quit message.
TEST_F(WndTest, PeekMessageReturnsPostedMessagesAndThePendingQuit) {
  CThreadProbe w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  PostMessage(w.m_hWnd, WM_USER + 1, 1, 0);
  PostMessage(w.m_hWnd, WM_USER + 2, 2, 0);
  MSG m;
  // The filter reaches past the older WM_USER + 1 to the second message. PM_NOREMOVE leaves it in
  // place, so it turns up again in its turn below.
  ASSERT_TRUE(PeekMessage(&m, w.m_hWnd, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  // Peeking only takes the message out of the queue; the window's handler runs with this call.
  DispatchMessage(&m);
  EXPECT_EQ(w.posted.size(), 1u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  PostQuitMessage(3);
  // The quit shows up once the posted messages are gone, with the exit code in wParam.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  // Taking WM_QUIT with PM_REMOVE uses the request up, so it cannot end a later message loop.
  EXPECT_FALSE(QelQuitPending(nullptr));
  w.DestroyWindow();
}

// ---- Timers.
TEST_F(WndTest, TimersFireAtTheirPeriodsOnTheTestClockAndOneShotsEndByKillTimer) {
  struct Timed : CWnd {
    std::vector<std::pair<ULONGLONG, UINT_PTR>> ticks;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_TIMER) {
        ticks.push_back({QelTestClock::Now(), w});
        // Killing the timer from its own tick makes it fire once; timers otherwise repeat until
        // they are killed.
        if (w == 100) KillTimer(w);  // one-shot
        return 0;
      }
      return CWnd::WindowProc(m, w, l);
    }
  } t;
  ASSERT_TRUE(t.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Tick times are compared relative to this value, so the clock need not stand at 0 when the test
  // begins.
  ULONGLONG start = QelTestClock::Now();
  t.SetTimer(1, 100);
  t.SetTimer(2, 250);
  t.SetTimer(100, 10);
  t.SetTimer(3, 5);  // below the platform's minimum: 10 ms
  EXPECT_FALSE(t.KillTimer(99));
  QelTestClock::Advance(1000);
  std::map<UINT_PTR, std::vector<ULONGLONG>> by;
  for (auto [when, id] : t.ticks) by[id].push_back(when - start);
  EXPECT_EQ(by[1], (std::vector<ULONGLONG>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_EQ(by[2], (std::vector<ULONGLONG>{250, 500, 750, 1000}));
  EXPECT_EQ(by[100], (std::vector<ULONGLONG>{10}));
  // The period of 5 ms was raised to 10, so one second gives 1000 / 10 = 100 ticks and not 200.
  EXPECT_EQ(by[3].size(), 100u);
  // In time order; due together, in the order they were set.
  for (size_t i = 1; i < t.ticks.size(); ++i) EXPECT_LE(t.ticks[i - 1].first, t.ticks[i].first);
  // Lists the timers that fired at a given distance from the start, in the order in which they
  // fired.
  auto at = [&](ULONGLONG when) {
    std::vector<UINT_PTR> ids;
    for (auto [w, id] : t.ticks)
      if (w - start == when) ids.push_back(id);
    return ids;
  };
  // At 500 ms timer 1 is due for the 5th time, timer 2 for the 2nd and timer 3 for the 50th. Timer
  // 100 has been gone since its first tick.
  EXPECT_EQ(at(500), (std::vector<UINT_PTR>{1, 2, 3}));
  // Setting a timer again restarts it.
  t.KillTimer(3);
  t.ticks.clear();
  t.SetTimer(1, 100);
  QelTestClock::Advance(50);
  // The clock stands at 1050 here, so the tick due at 1100 is dropped and the next one comes at
  // 1150. Advancing to 1170 therefore shows a single tick; timer 2 is not due before 1250.
  t.SetTimer(1, 100);
  QelTestClock::Advance(120);
  ASSERT_EQ(t.ticks.size(), 1u);
  EXPECT_EQ(t.ticks[0].first - start, 1000u + 150u);
  // A destroyed window's timers are gone.
  HWND h = t.m_hWnd;
  t.DestroyWindow();
  EXPECT_FALSE(KillTimer(h, 2));
  QelTestClock::Advance(1000);
}

// ---- Enumeration, texts, geometry.
BOOL CountTop(HWND h, LPARAM l) {
  // The LPARAM carries the address of the caller's list. Returning TRUE keeps the enumeration
  // going to the next window.
  reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
  return TRUE;
}

// MessageBoxA returns only after an answer, so the click has to be arranged beforehand. Each case
// gives owner, buttons, the button to press and the expected result.
TEST_F(WndTest, AMessageBoxBlocksOnlyItsOwnerAndAnswersWithTheButtonPressed) {
  Scene s;
  const struct {
    bool owned;
    UINT type;
    QMessageBox::StandardButton press;
    int answer;
  } cases[] = {
      {false, MB_OK, QMessageBox::Ok, IDOK},
      {false, MB_YESNO, QMessageBox::No, IDNO},
      {false, MB_YESNOCANCEL, QMessageBox::Yes, IDYES},
      {true, MB_OK, QMessageBox::Ok, IDOK},
      {true, MB_YESNO, QMessageBox::No, IDNO},
  };
  for (const auto& c : cases) {
    bool seen = false, blocking = false;
    // The timer is started before the call that blocks and fires in the event loop that the box
    // runs.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          seen = true;
          // Read before the click, as the click closes the box and the modal state would be gone.
          blocking = QApplication::activeModalWidget() != nullptr;
          box->button(c.press)->click();
        }
    });
    EXPECT_EQ(c.answer, MessageBoxA(c.owned ? s.top.m_hWnd : nullptr, "text", "caption", c.type)) << c.owned;
    // Without this check, a call that returned the right answer without showing a box would pass.
    EXPECT_TRUE(seen);
    // Without an owner the other windows keep their input (a box behind them locks nothing).
    EXPECT_EQ(c.owned, blocking) << c.type;
  }
}

// The searches by class and title ignore case, and the enumeration lists top-level windows without
// their children.
TEST_F(WndTest, EnumWindowsAndFindWindowSeeThisProgramsTopLevelWindows) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = "QelW_Test_Class";
  RegisterClass(&wc);
  Scene s;
  CWnd mine;
  ASSERT_TRUE(mine.CreateEx(0, "qelw_test_class", "Finder Title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  std::vector<HWND> all;
  EnumWindows(&CountTop, reinterpret_cast<LPARAM>(&all));
  EXPECT_NE(std::find(all.begin(), all.end(), s.top.m_hWnd), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), mine.m_hWnd), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), s.child.m_hWnd), all.end());
  EXPECT_EQ(FindWindow("QELW_TEST_CLASS", nullptr), mine.m_hWnd);
  EXPECT_EQ(FindWindow(nullptr, "finder title"), mine.m_hWnd);
  // With both arguments given, both have to match: the class alone is not enough.
  EXPECT_EQ(FindWindow("QelW_Test_Class", "other"), nullptr);
  char name[64];
  // The name comes back as it was registered, with its capitals, though the window was created
  // with the lower-case form. It is 15 characters long.
  EXPECT_EQ(GetClassName(mine.m_hWnd, name, sizeof name), 15);
  EXPECT_STREQ(name, "QelW_Test_Class");
  mine.DestroyWindow();
}

// The title is kept as Big5 bytes, two for each of these four characters, while the Qt widget gets
// the decoded characters.
TEST_F(WndTest, WindowTextsAreCodePage950BytesAndTheScreenShowsTheirCharacters) {
  Scene s;
  std::string big5 = QelFromUtf8(U8(u8"行情報價"), CP_BIG5);
  ASSERT_EQ(big5.size(), 8u);
  s.top.SetWindowText(big5.c_str());
  char buf[64];
  EXPECT_EQ(s.top.GetWindowText(buf, sizeof buf), 8);
  EXPECT_EQ(std::string(buf), big5);
  EXPECT_EQ(s.top.QelWidget()->windowTitle(), QString::fromUtf8(U8(u8"行情報價")));
  // A short buffer never ends on half of a double-byte character.
  EXPECT_EQ(s.top.GetWindowText(buf, 4), 2);
  EXPECT_EQ(std::string(buf), big5.substr(0, 2));
  CString text;
  s.top.GetWindowText(text);
  EXPECT_EQ(text.GetLength(), 8);
  // The last two of the four characters take up bytes 4 to 7 of the title.
  EXPECT_EQ(QelTo950(QString::fromUtf8(U8(u8"報價"))), big5.substr(4));
}

// Walks through client sizes, screen positions and mapping between windows, then through moves,
// styles and finding a window by a point.
TEST_F(WndTest, GeometryOfChildrenEdgesAndCoordinateMapping) {
  Scene s;
  CWnd edged;
  ASSERT_TRUE(edged.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 50, 60, 100, 80,
                             s.top.m_hWnd, nullptr));
  RECT rc;
  edged.GetClientRect(&rc);
  // The sunken edge takes 2 pixels on each side: 100 - 4 = 96, and 80 - 4 = 76 for the height.
  EXPECT_EQ(rc.right, 96);
  EXPECT_EQ(rc.bottom, 76);
  edged.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 150);
  EXPECT_EQ(rc.top, 140);
  POINT p{0, 0};
  edged.ClientToScreen(&p);
  // 100 for the parent's screen position, 50 for the child's place in it and 2 for the edge make
  // 152; likewise 80 + 60 + 2 = 142.
  EXPECT_EQ(p.x, 152);
  EXPECT_EQ(p.y, 142);
  edged.ScreenToClient(&p);
  EXPECT_EQ(p.x, 0);
  POINT q{5, 5};
  MapWindowPoints(edged.m_hWnd, s.child.m_hWnd, &q, 1);
  // edged client (52,62) in top; child client (11,21) in top.
  EXPECT_EQ(q.x, 5 + 52 - 11);
  EXPECT_EQ(q.y, 5 + 62 - 21);
  s.log.clear();
  s.child.MoveWindow(0, 0, 120, 50);
  std::vector<UINT> seq = MessagesOf(s.log, s.child.m_hWnd, {WM_SIZE, WM_MOVE});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_SIZE, WM_MOVE}));
  s.log.clear();
  s.child.SetWindowPos(nullptr, 0, 0, 120, 50, SWP_NOZORDER);  // nothing changes: no WM_SIZE
  EXPECT_TRUE(MessagesOf(s.log, s.child.m_hWnd, {WM_SIZE, WM_MOVE}).empty());
  // Styles are kept as the program sets them.
  LONG_PTR style = GetWindowLong(s.child.m_hWnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_BORDER);
  SetWindowLong(s.child.m_hWnd, GWL_USERDATA, 1234);
  EXPECT_EQ(GetWindowLong(s.child.m_hWnd, GWL_USERDATA), 1234);
  // SWP_FRAMECHANGED has the client area worked out anew. Without the border the client is as wide
  // as the window: 120, where it was 118.
  EXPECT_TRUE(s.child.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED));
  s.child.GetClientRect(&rc);
  EXPECT_EQ(rc.right, 120);
  EXPECT_EQ(GetParent(s.child.m_hWnd), s.top.m_hWnd);
  EXPECT_TRUE(IsChild(s.top.m_hWnd, edged.m_hWnd));
  // (60, 70) lies within the edged child, which covers x 50 to 150 and y 60 to 140. The other
  // child now ends at y = 50. The next check takes the same spot in screen coordinates.
  EXPECT_EQ(ChildWindowFromPoint(s.top.m_hWnd, POINT{60, 70}), edged.m_hWnd);
  EXPECT_EQ(WindowFromPoint(POINT{160, 150}), edged.m_hWnd);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  edged.DestroyWindow();
}

// ---- Input.
TEST_F(WndTest, MouseClicksActivateTheChildAndDoubleClicksNeedTheClassStyle) {
  Scene s;
  QelTest::Pump();
  s.log.clear();
  QelTest::DoubleClick(s.child.m_hWnd, 15, 12);
  const UINT mouse[] = {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  std::vector<UINT> seq = MessagesOf(s.log, s.child.m_hWnd, {mouse[0], mouse[1], mouse[2], mouse[3]});
  // The second press arrives as WM_LBUTTONDBLCLK in place of a button-down, not after one. Each
  // press is preceded by its own WM_MOUSEACTIVATE.
  EXPECT_EQ(seq, (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEACTIVATE,
                                    WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  for (const LoggedMsg& m : s.log)
    if (m.hwnd == s.child.m_hWnd && m.msg == WM_LBUTTONDOWN) {
      EXPECT_EQ(GET_X_LPARAM(m.lParam), 15);
      EXPECT_EQ(GET_Y_LPARAM(m.lParam), 12);
      EXPECT_TRUE(m.wParam & MK_LBUTTON);
    }
  // A class without CS_DBLCLKS gets a second button-down instead.
  std::vector<LoggedMsg> log2;
  CLogWnd plain(&log2);
  // Class style 0 lacks CS_DBLCLKS, the style that asks for double-click messages.
  LPCSTR cls = AfxRegisterWndClass(0);
  ASSERT_TRUE(plain.CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, 250, 10, 100, 100, s.top.m_hWnd, nullptr));
  QelTest::DoubleClick(plain.m_hWnd, 5, 5);
  seq = MessagesOf(log2, plain.m_hWnd, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // The right button's release gives the context menu message.
  s.log.clear();
  QelTest::Click(s.child.m_hWnd, 30, 30, Qt::RightButton);
  seq = MessagesOf(s.log, s.child.m_hWnd, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));
  plain.DestroyWindow();
}

// Simulates keys and compares the messages they lead to: plain, with Shift, Alt and Ctrl,
// swallowed by a hook, and from an input method.
TEST_F(WndTest, KeysGiveKeyDownBeforeCharWithVirtualKeysAndTheKeyState) {
  Scene s;
  s.child.SetFocus();
  s.log.clear();
  SHORT shiftInHandler = 0;
  struct Peek : CLogWnd {
    using CLogWnd::CLogWnd;
    // Null until the test points it at its variable, so nothing is sampled before that.
    SHORT* out = nullptr;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      // Reads the Shift state while the message is being handled, as programs do; the test
      // compares it with the state after all keys are up.
      if (m == WM_KEYDOWN && w == 'A' && out) *out = GetKeyState(VK_SHIFT);
      return CLogWnd::WindowProc(m, w, l);
    }
  };
  Peek key(&s.log);
  ASSERT_TRUE(key.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 200, 50, 50, s.top.m_hWnd, nullptr));
  key.out = &shiftInHandler;
  key.SetFocus();
  s.log.clear();
  QelTest::KeyDown(key.m_hWnd, VK_SHIFT, Qt::ShiftModifier);
  QelTest::KeyPress(key.m_hWnd, 'A', Qt::ShiftModifier);
  QelTest::KeyUp(key.m_hWnd, VK_SHIFT);
  QelTest::KeyPress(key.m_hWnd, VK_RETURN);
  QelTest::KeyPress(key.m_hWnd, VK_F8);
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const LoggedMsg& m : s.log)
    if (m.hwnd == key.m_hWnd && m.msg >= WM_KEYFIRST && m.msg <= WM_KEYLAST) got.push_back({m.msg, m.wParam});
  // Return has a character of its own, '\r', whereas Shift and F8 give none. The character always
  // follows its WM_KEYDOWN and precedes the WM_KEYUP.
  std::vector<std::pair<UINT, WPARAM>> want{
      {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'},       {WM_CHAR, 'A'},     {WM_KEYUP, 'A'},
      {WM_KEYUP, VK_SHIFT},   {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},    {WM_KEYUP, VK_RETURN},
      {WM_KEYDOWN, VK_F8},    {WM_KEYUP, VK_F8}};
  EXPECT_EQ(got, want);
  // The high bit of GetKeyState means that the key is down.
  EXPECT_TRUE(shiftInHandler & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);

  // Alt gives the system key messages; Ctrl+letter a control character.
  s.log.clear();
  QelTest::KeyPress(key.m_hWnd, 'X', Qt::AltModifier);
  QelTest::KeyPress(key.m_hWnd, 'Z', Qt::ControlModifier);
  got.clear();
  for (const LoggedMsg& m : s.log)
    if (m.hwnd == key.m_hWnd && m.msg >= WM_KEYFIRST && m.msg <= WM_KEYLAST) got.push_back({m.msg, m.wParam});
  // The key messages carry the virtual key, a capital 'X', but the character is a small 'x'
  // because Shift is not held. Ctrl+Z gives 26, as Z is the 26th letter.
  want = {{WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}, {WM_SYSKEYUP, 'X'},
          {WM_KEYDOWN, 'Z'},    {WM_CHAR, 26},     {WM_KEYUP, 'Z'}};
  EXPECT_EQ(got, want);

  // A key the pre-translation consumes gives no character.
  QelSetPreTranslateHook([](MSG* m) -> BOOL { return m->message == WM_KEYDOWN && m->wParam == 'Q'; });
  s.log.clear();
  QelTest::KeyPress(key.m_hWnd, 'Q');
  // The hook took WM_KEYDOWN, so neither it nor a WM_CHAR reached the window. The hook does not
  // match WM_KEYUP, which therefore still arrives.
  EXPECT_EQ(MessagesOf(s.log, key.m_hWnd, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYUP}));
  QelSetPreTranslateHook(nullptr);

  // An input method's double-byte character arrives as its two code page 950 bytes.
  s.log.clear();
  QelTest::InputMethodCommit(key.m_hWnd, U8(u8"行"));
  std::string big5 = QelFromUtf8(U8(u8"行"), CP_BIG5);
  std::vector<WPARAM> chars;
  for (const LoggedMsg& m : s.log)
    if (m.hwnd == key.m_hWnd && m.msg == WM_CHAR) chars.push_back(m.wParam);
  ASSERT_EQ(chars.size(), 2u);
  // The bytes of this character lie above 0x7F. As plain char they may be negative and would not
  // equal the wParam, hence the cast.
  EXPECT_EQ(chars[0], static_cast<unsigned char>(big5[0]));
  EXPECT_EQ(chars[1], static_cast<unsigned char>(big5[1]));
  key.DestroyWindow();
}

// Moves the focus between two siblings, turns the wheel over the one without the focus and finally
// hides the one that has it.
TEST_F(WndTest, FocusMovesWithKillBeforeSetAndTheWheelGoesToTheFocusWindowAndUp) {
  Scene s;
  std::vector<LoggedMsg>& log = s.log;
  CLogWnd second(&log);
  ASSERT_TRUE(second.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 250, 10, 100, 100, s.top.m_hWnd, nullptr));
  s.child.SetFocus();
  log.clear();
  // SetFocus hands back the window that had the focus before.
  EXPECT_EQ(second.SetFocus(), &s.child);
  std::vector<std::pair<HWND, UINT>> got;
  for (const LoggedMsg& m : log)
    if (m.msg == WM_SETFOCUS || m.msg == WM_KILLFOCUS) got.push_back({m.hwnd, m.msg});
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{s.child.m_hWnd, WM_KILLFOCUS}, {second.m_hWnd, WM_SETFOCUS}}));
  for (const LoggedMsg& m : log) {
    if (m.msg == WM_KILLFOCUS) {
      // WM_KILLFOCUS names the window that is about to get the focus.
      EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), second.m_hWnd);
    }
  }
  EXPECT_EQ(CWnd::GetFocus(), &second);
  log.clear();
  // The mouse is over the first child, but the focus is in the second, and that one gets the
  // message first.
  QelTest::Wheel(s.child.m_hWnd, 5, 5, -120);
  // Unhandled, the wheel passes from the focus window up to its parent.
  std::vector<std::pair<HWND, UINT>> wheel;
  // The turn is a signed number in the high word of wParam. It goes through short to keep its
  // sign, and the expected -120 is cast to UINT in the same way.
  for (const LoggedMsg& m : log)
    if (m.msg == WM_MOUSEWHEEL) wheel.push_back({m.hwnd, static_cast<UINT>(static_cast<short>(HIWORD(m.wParam)))});
  EXPECT_EQ(wheel, (std::vector<std::pair<HWND, UINT>>{{second.m_hWnd, static_cast<UINT>(-120)},
                                                       {s.top.m_hWnd, static_cast<UINT>(-120)}}));
  // Hiding the focus window gives the focus to its parent.
  second.ShowWindow(SW_HIDE);
  EXPECT_EQ(CWnd::GetFocus(), &s.top);
  second.DestroyWindow();
}

// With the capture set, moves and the release of the button go to the capturing window, even
// outside it and when they are aimed at another window.
TEST_F(WndTest, CaptureTakesTheMouseOutsideTheWindow) {
  Scene s;
  QelTest::MouseDown(s.child.m_hWnd, 5, 5);
  s.child.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &s.child);
  s.log.clear();
  // (250, 250) of the top window is outside the child, at (240, 230) of the child's client.
  QelTest::MouseMove(s.top.m_hWnd, 250, 250, Qt::LeftButton);
  QelTest::MouseUp(s.top.m_hWnd, 250, 250);
  std::vector<std::pair<HWND, UINT>> got;
  for (const LoggedMsg& m : s.log)
    if (m.msg == WM_MOUSEMOVE || m.msg == WM_LBUTTONUP) {
      got.push_back({m.hwnd, m.msg});
      // From 250 go the child's place and its border pixel: 250 - 10 - 1 = 239 across and 250 - 20
      // - 1 = 229 down. Both lie beyond the client size of 198 x 98.
      EXPECT_EQ(GET_X_LPARAM(m.lParam), 239);
      EXPECT_EQ(GET_Y_LPARAM(m.lParam), 229);
    }
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{s.child.m_hWnd, WM_MOUSEMOVE}, {s.child.m_hWnd, WM_LBUTTONUP}}));
  std::vector<LoggedMsg> all;
  // The log is exchanged before the release, because WM_CAPTURECHANGED comes during ReleaseCapture
  // itself; nothing is pumped afterwards.
  s.child.m_log = &all;
  s.child.m_all = true;
  ReleaseCapture();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(MessagesOf(all, s.child.m_hWnd, {WM_CAPTURECHANGED}).size(), 1u);
}

// ---- Painting.
class CPainted : public CWnd {
public:
  int paints = 0;
  // The area that the last WM_PAINT was asked to redraw, in client coordinates.
  RECT lastPaint{};
  COLORREF color = RGB(0, 0, 255);
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_PAINT) {
      ++paints;
      // Beginning and ending the paint through this object marks the area as drawn; otherwise the
      // window would go on asking to be painted.
      CPaintDC dc(this);
      lastPaint = dc.m_ps.rcPaint;
      RECT rc;
      GetClientRect(&rc);
      dc.FillSolidRect(&rc, color);
      return 0;
    }
    // Claims the erasing as done without drawing, so the colour on screen comes from WM_PAINT
    // alone.
    if (m == WM_ERASEBKGND) return 1;
    return CWnd::WindowProc(m, w, l);
  }
};

// Drops the alpha byte, leaving 0xRRGGBB. COLORREF has red in its lowest byte, so RGB(0, 0, 255)
// has to be compared with 0x0000FF here.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// A child wholly under an opaque sibling higher in the z-order waits for its paint; under a
// shaped sibling (a group box shows only its frame) or a transparent one it is painted.
TEST_F(WndTest, AChildUnderAShapedOrTransparentSiblingIsPainted) {
  struct Case {
    const char* name;
    DWORD coverExStyle;
    bool shaped;
    bool painted;
  };
  const Case cases[] = {{"opaque", 0, false, false},
                        {"shaped", 0, true, true},
                        {"transparent", WS_EX_TRANSPARENT, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPainted top, cover, inner;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 20, 20, 200, 150, nullptr, nullptr));
    // The inner window covers x 20 to 80 and y 20 to 50, wholly inside the area that the cover
    // takes, x 10 to 160 and y 10 to 110.
    ASSERT_TRUE(inner.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 20, 20, 60, 30, top.m_hWnd,
                               reinterpret_cast<HMENU>(2)));
    // A newer child comes above the older ones.
    ASSERT_TRUE(cover.CreateEx(c.coverExStyle, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 150, 100,
                               top.m_hWnd, reinterpret_cast<HMENU>(1)));
    // The mask leaves a strip of the cover, y 10 to 14 in the parent. It does not touch the inner
    // window, which begins at y = 20.
    if (c.shaped) cover.QelWidget()->setMask(QRegion(0, 0, 150, 4));
    QelTest::Pump();
    EXPECT_EQ(inner.paints, c.painted ? 1 : 0);
  }
}

// Counts paints along the way: invalidated areas are joined, drawing through a window DC causes
// none, and with redraw off they wait.
TEST_F(WndTest, InvalidatingPaintsOnceAndAWindowDcShowsAtOnceWithoutAPaint) {
  CPainted w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 20, 20, 120, 80, nullptr, nullptr));
  QelTest::Pump();
  EXPECT_EQ(w.paints, 1);
  QImage img = QelTest::RenderWindow(w.m_hWnd);
  ASSERT_EQ(img.size(), QSize(120, 80));
  EXPECT_EQ(Pixel(img, 60, 40), 0x0000FFu);

  RECT part{10, 10, 30, 20};
  w.InvalidateRect(&part);
  // The same area is invalidated twice before the pump, and one paint covers both.
  w.InvalidateRect(&part);
  QelTest::Pump();
  EXPECT_EQ(w.paints, 2);
  EXPECT_EQ(w.lastPaint.left, 10);
  EXPECT_EQ(w.lastPaint.bottom, 20);
  w.color = RGB(255, 0, 0);
  w.Invalidate();
  // Does not wait for the pump, so the count has risen by the next line.
  w.UpdateWindow();  // paints now
  EXPECT_EQ(w.paints, 3);

  // Drawing outside painting: XOR twice restores, and each step shows without WM_PAINT.
  {
    CClientDC dc(&w);
    dc.SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    // The old pen is put back before the block ends, since the new one is destroyed there and must
    // not still be selected.
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(0, 40);
    dc.LineTo(120, 40);
    dc.SelectObject(old);
  }
  img = QelTest::RenderWindow(w.m_hWnd);
  // 0xFF0000 XOR 0xFFFFFF is 0x00FFFF. The row below keeps its red, as the pen is one pixel wide.
  EXPECT_EQ(Pixel(img, 60, 40), 0x00FFFFu);  // red XOR white
  EXPECT_EQ(Pixel(img, 60, 41), 0xFF0000u);
  {
    CDC* dc = w.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(0, 40);
    dc->LineTo(120, 40);
    dc->SelectObject(old);
    w.ReleaseDC(dc);
  }
  img = QelTest::RenderWindow(w.m_hWnd);
  // The second XOR with the same pen brings the red back. This time the drawing went through
  // GetDC, whose result has to be given back with ReleaseDC.
  EXPECT_EQ(Pixel(img, 60, 40), 0xFF0000u);
  // Still 3: neither the drawing nor taking the pictures led to a WM_PAINT.
  EXPECT_EQ(w.paints, 3);

  // Redraw off: invalidation waits until redraw is back on.
  w.SetRedraw(FALSE);
  w.Invalidate();
  QelTest::Pump();
  EXPECT_EQ(w.paints, 3);
  w.SetRedraw(TRUE);
  QelTest::Pump();
  // Turning redraw back on leads to the one paint that was held back.
  EXPECT_EQ(w.paints, 4);

  QTemporaryDir dir;
  std::string file = dir.path().toStdString() + "/w.png";
  EXPECT_TRUE(QelSaveWindowPicture(w.m_hWnd, file.c_str()));
  QImage saved(QString::fromStdString(file));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(120, 80));
  EXPECT_EQ(saved.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  w.DestroyWindow();
}

// A picture of the parent has to contain its children too, with their edges, in the right places.
TEST_F(WndTest, ChildrenShowOverTheirParentInAWindowPicture) {
  CPainted parent;
  CPainted child;
  child.color = RGB(0, 255, 0);
  ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 20, 20, 40, 40,
                             parent.m_hWnd, nullptr));
  QImage img = QelTest::RenderWindow(parent.m_hWnd);
  EXPECT_EQ(Pixel(img, 5, 5), 0x0000FFu);
  EXPECT_EQ(Pixel(img, 40, 40), 0x00FF00u);
  EXPECT_EQ(Pixel(img, 20, 20), 0x808080u);  // the sunken edge's outer shadow
  // The child goes with its parent, so it needs no call of its own.
  parent.DestroyWindow();
}

// A child made without WS_VISIBLE stays hidden when its parent is shown later, as a dialog's
// hidden controls do (it showed as an unpainted box).
TEST_F(WndTest, AHiddenChildStaysHiddenWhenItsParentIsShown) {
  CPainted parent;
  CPainted child;
  child.color = RGB(0, 255, 0);
  ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD, 20, 20, 40, 40, parent.m_hWnd, nullptr));
  parent.ShowWindow(SW_SHOW);
  QelTest::Pump();
  EXPECT_TRUE(parent.QelWidget()->isVisible());
  EXPECT_FALSE(child.IsWindowVisible());
  EXPECT_FALSE(child.QelWidget()->isVisible());
  QImage img = QelTest::RenderWindow(parent.m_hWnd);
  // The middle of the child's place shows the parent's blue; the child's green appears there only
  // after its own ShowWindow.
  EXPECT_EQ(Pixel(img, 40, 40), 0x0000FFu);
  child.ShowWindow(SW_SHOW);
  EXPECT_TRUE(child.QelWidget()->isVisible());
  img = QelTest::RenderWindow(parent.m_hWnd);
  EXPECT_EQ(Pixel(img, 40, 40), 0x00FF00u);
  parent.DestroyWindow();
}

// A request for tracking gives one hover after the mouse has rested, and one leave when it goes.
TEST_F(WndTest, MouseTrackingGivesLeaveAndHover) {
  Scene s;
  CLogWnd other(&s.log);
  ASSERT_TRUE(other.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 250, 10, 100, 100, s.top.m_hWnd, nullptr));
  QelTest::MouseMove(s.child.m_hWnd, 5, 5);
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE | TME_HOVER, s.child.m_hWnd, 200};
  ASSERT_TRUE(TrackMouseEvent(&t));
  s.log.clear();
  // The hover time asked for is 200 ms. Advancing the test clock by 250 passes it once.
  QelTestClock::Advance(250);  // the mouse rests: one hover
  QelTest::MouseMove(other.m_hWnd, 5, 5);  // and leaves
  QelTest::Pump();
  EXPECT_EQ(MessagesOf(s.log, s.child.m_hWnd, {WM_MOUSEHOVER, WM_MOUSELEAVE}),
            (std::vector<UINT>{WM_MOUSEHOVER, WM_MOUSELEAVE}));
  // Asked for while the mouse is elsewhere, the leave comes at once.
  s.log.clear();
  // The earlier leave ended the tracking, so it has to be requested again; the mouse is now over
  // the other window.
  ASSERT_TRUE(TrackMouseEvent(&t));
  QelTest::Pump();
  EXPECT_EQ(MessagesOf(s.log, s.child.m_hWnd, {WM_MOUSELEAVE}).size(), 1u);
  other.DestroyWindow();
}

// Makes an icon with an opaque left half and a transparent right half and draws it on a white
// window.
TEST_F(WndTest, IconsFromPicturesDrawWithTheirTransparency) {
  CPainted w;
  w.color = RGB(255, 255, 255);
  ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
  QelTest::Pump();
  QImage pic(16, 16, QImage::Format_ARGB32);
  pic.fill(Qt::transparent);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 16; ++j) pic.setPixel(i, j, qRgba(255, 0, 0, 255));
  HICON icon = QelCreateIcon(pic);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(QelIconImage(icon).size(), QSize(16, 16));
  {
    CClientDC dc(&w);
    EXPECT_TRUE(DrawIcon(dc.m_hDC, 10, 10, icon));
  }
  QImage img = QelTest::RenderWindow(w.m_hWnd);
  // The icon stands at (10, 10), so (12, 12) is its pixel (2, 2) in the red columns 0 to 7, and
  // (22, 12) is pixel (12, 2) in the transparent ones.
  EXPECT_EQ(Pixel(img, 12, 12), 0xFF0000u);  // the opaque half
  EXPECT_EQ(Pixel(img, 22, 12), 0xFFFFFFu);  // the transparent half shows the window
  EXPECT_TRUE(DestroyIcon(icon));
  // A destroyed icon's handle must be refused, not drawn.
  EXPECT_FALSE(DrawIcon(GetDC(nullptr), 0, 0, icon));
  EXPECT_NE(LoadIcon(nullptr, IDI_WARNING), nullptr);
  w.DestroyWindow();
}

// ---- Cursors.
TEST_F(WndTest, CursorsStandardFromFilesAndSetCursor) {
  HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  ASSERT_NE(hand, nullptr);
  // Loading a standard cursor again gives the same handle, so it can be compared by handle.
  EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), hand);
  EXPECT_NE(LoadCursor(nullptr, IDC_CROSS), hand);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  HCURSOR before = SetCursor(hand);
  // SetCursor returns the cursor it replaces, so the second call gets the hand back and restores
  // the first one.
  EXPECT_EQ(SetCursor(before), hand);
  EXPECT_EQ(GetCursor(), before);

  // A .cur file: 2x2 pixels of 32 bits, hot spot (1, 0).
  QByteArray cur;
  // Numbers in the file are little-endian. Writing them byte by byte makes this independent of the
  // machine's own order.
  auto u16 = [&](int v) { cur.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  // The file header: a zero, type 2 for cursors, and one picture.
  u16(0); u16(2); u16(1);
  cur.append(char(2)).append(char(2)).append(char(0)).append(char(0));
  // The hot spot, then the size of the data, 40 for the header + 16 for four pixels + 8 for the
  // mask = 64, and its offset, 6 + 16 = 22.
  u16(1); u16(0); u32(40 + 16 + 8); u32(22);
  // The height is given as 4 for a picture 2 pixels high, since the format counts the colour rows
  // and the mask rows together.
  u32(40); u32(2); u32(4); u16(1); u16(32); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
  for (int i = 0; i < 4; ++i) u32(0xFF102030u);
  // Mask rows are padded to 4 bytes, so two rows of 2 pixels take 8 bytes.
  for (int i = 0; i < 2; ++i) u32(0);
  QTemporaryDir dir;
  QString path = dir.path() + "/a.cur";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cur);
  // Closed before loading, so that the buffered bytes are in the file.
  f.close();
  HCURSOR own = LoadCursorFromFile(path.toUtf8().constData());
  EXPECT_NE(own, nullptr);
  EXPECT_TRUE(DestroyCursor(own));
  EXPECT_EQ(LoadCursorFromFile((dir.path() + "/missing.cur").toUtf8().constData()), nullptr);
}

}  // namespace

// An owned window stays above its owner: raising or showing the owner brings what it owns (and
// what that owns) over it again, while another window raised later covers them all.
TEST_F(WndTest, OwnedWindowsStayAboveTheirOwner) {
  CWnd owner, owned, ownedOfOwned, other;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, owner.m_hWnd, nullptr));
  ASSERT_TRUE(ownedOfOwned.CreateEx(0, nullptr, "owned2", WS_POPUP | WS_VISIBLE, 110, 110, 10, 10,
                                    owned.m_hWnd, nullptr));
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, 90, 90, 40, 40, nullptr, nullptr));
  // inOwned lies in the owned window but outside the other two small ones. inBoth lies in all the
  // windows. inOther lies in the unrelated window and the owner, outside the owned ones.
  const POINT inOwned{140, 140}, inBoth{112, 112}, inOther{95, 95};
  EXPECT_EQ(WindowFromPoint(inOther), other.m_hWnd);
  // Changes the stacking alone: the flags make the call ignore the zero position and size and
  // leave the activation as it is.
  auto top = [](CWnd& w) { SetWindowPos(w.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); };
  top(owner);
  EXPECT_EQ(WindowFromPoint(inOwned), owned.m_hWnd);
  EXPECT_EQ(WindowFromPoint(inBoth), ownedOfOwned.m_hWnd);
  // The owner itself has come above the unrelated window as well, not just the windows it owns.
  EXPECT_EQ(WindowFromPoint(inOther), owner.m_hWnd);
  top(other);
  EXPECT_EQ(WindowFromPoint(inBoth), other.m_hWnd);
  // The unrelated window ends at (130, 130), so at this point the owned window still shows.
  EXPECT_EQ(WindowFromPoint(inOwned), owned.m_hWnd);
  // Activating must raise the whole group just as HWND_TOP did, although the unrelated window was
  // on top.
  owner.SetActiveWindow();
  EXPECT_EQ(WindowFromPoint(inOwned), owned.m_hWnd);
  EXPECT_EQ(WindowFromPoint(inBoth), ownedOfOwned.m_hWnd);
  other.DestroyWindow();
  // From the innermost owned window outwards, because destroying an owner takes its owned windows
  // with it.
  ownedOfOwned.DestroyWindow();
  owned.DestroyWindow();
  owner.DestroyWindow();
}
