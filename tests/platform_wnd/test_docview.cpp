// A small sample frame with two MDI views: the messages each view receives and their order,
// children that stay maximised, activation and focus, command routing and update-UI, bars laid
// out by RecalcLayout, timers, posts from worker threads, destroyed windows, the frame's modal
// state, AfxWinMain, and the stop signal turned into a call on the window thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/docview.h"
#include "tests/platform_wnd/testapp.h"

namespace {

std::vector<LoggedMsg> g_log;
std::vector<std::string> g_calls;
BOOL g_viewEnablesCmd = TRUE;

constexpr UINT kIdTemplate = 300;
constexpr UINT kCmdView = 33001;    // handled by the views
constexpr UINT kCmdFrame = 33002;   // handled by the main frame
constexpr UINT kCmdApp = 33003;     // handled by the application
constexpr UINT kCmdNobody = 33004;

class CSampleDoc : public CDocument {
  DECLARE_DYNCREATE(CSampleDoc)
};
IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)

class CSampleView : public CView {
  DECLARE_DYNCREATE(CSampleView)
public:
  int initialUpdates = 0;
  int ticks = 0;
  std::vector<std::pair<WPARAM, LPARAM>> posted;
  void OnDraw(CDC* dc) override {
    RECT rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(0, 128, 0));
  }
  void OnInitialUpdate() override {
    ++initialUpdates;
    g_log.push_back(LoggedMsg{m_hWnd, WM_INITIALUPDATE, 0, 0});
    CView::OnInitialUpdate();
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (!IsNoise(m) && m != WM_INITIALUPDATE) g_log.push_back(LoggedMsg{m_hWnd, m, w, l});
    if (m == WM_USER + 1) {
      posted.push_back({w, l});
      return 0;
    }
    return CView::WindowProc(m, w, l);
  }
  afx_msg void OnCmdView() { g_calls.push_back("view"); }
  afx_msg void OnUpdateCmdView(CCmdUI* ui) { ui->Enable(g_viewEnablesCmd); }
  afx_msg void OnTimer(UINT_PTR) { ++ticks; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSampleView, CView)
BEGIN_MESSAGE_MAP(CSampleView, CView)
  ON_COMMAND(kCmdView, OnCmdView)
  ON_UPDATE_COMMAND_UI(kCmdView, OnUpdateCmdView)
  ON_WM_TIMER()
END_MESSAGE_MAP()

// The child frame stays maximised: restore and minimise are refused.
class CSampleChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CSampleChild)
public:
  afx_msg void OnSysCommand(UINT nID, LPARAM l) {
    UINT c = nID & 0xFFF0;
    if (c == SC_RESTORE || c == SC_MINIMIZE) return;
    CMDIChildWnd::OnSysCommand(nID, l);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSampleChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CSampleChild, CMDIChildWnd)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

// A bar of a fixed thickness along its edge.
class CSampleBar : public CControlBar {
public:
  explicit CSampleBar(int thickness) : m_thick(thickness) {}
  int updates = 0;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
    return bHorz ? CSize(bStretch ? 32767 : 100, m_thick) : CSize(m_thick, bStretch ? 32767 : 100);
  }
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disable) override {
    ++updates;
    CCmdUI ui;
    ui.m_nID = kCmdNobody;
    ui.DoUpdate(target, disable);
    lastNobodyEnabled = ui.m_bEnabled;
    CCmdUI view;
    view.m_nID = kCmdView;
    view.DoUpdate(target, disable);
    lastViewEnabled = view.m_bEnabled;
  }
  BOOL lastNobodyEnabled = TRUE, lastViewEnabled = FALSE;
  int m_thick;
};

class CSampleFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CSampleFrame)
public:
  CSampleBar top{24};
  CSampleBar bottom{20};
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!top.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_TOOLBAR)) return -1;
    top.SetBarStyle(CBRS_TOP);
    if (!bottom.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_STATUS_BAR)) return -1;
    bottom.SetBarStyle(CBRS_BOTTOM);
    RecalcLayout();
    return 0;
  }
  afx_msg void OnCmdFrame() { g_calls.push_back("frame"); }
  afx_msg void OnCmdView() { g_calls.push_back("frame-view"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSampleFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CSampleFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(kCmdFrame, OnCmdFrame)
  ON_COMMAND(kCmdView, OnCmdView)
END_MESSAGE_MAP()

class CSampleApp : public CWinApp {
public:
  CSampleApp() : CWinApp("Sample") {}
  BOOL m_swallowF2 = FALSE;
  afx_msg void OnCmdApp() { g_calls.push_back("app"); }
  BOOL PreTranslateMessage(MSG* m) override {
    if (m_swallowF2 && m->message == WM_KEYDOWN && m->wParam == VK_F2) return TRUE;
    return CWinApp::PreTranslateMessage(m);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
  ON_COMMAND(kCmdApp, OnCmdApp)
END_MESSAGE_MAP()

class DocViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQApp();
    QelTestClock::Enable();
    g_log.clear();
    g_calls.clear();
    g_viewEnablesCmd = TRUE;
    app = std::make_unique<CSampleApp>();
    tmpl = new CMultiDocTemplate(kIdTemplate, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CSampleChild),
                                 RUNTIME_CLASS(CSampleView));
    tmpl->m_strDocStrings = "\nSample\nSample";
    app->AddDocTemplate(tmpl);
    frame = new CSampleFrame;
    ASSERT_TRUE(frame->LoadFrame(kIdTemplate + 1, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app->m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    if (frame && IsWindow(hFrame())) frame->DestroyWindow();
    QelTest::Pump();
    app.reset();
    QelSetQuitting(FALSE);
    int code;
    while (QelQuitPending(&code)) {
      MSG m;
      PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    QelTestClock::Disable();
  }
  HWND hFrame() const { return frame->m_hWnd; }
  CSampleView* Open() {
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    if (!doc) return nullptr;
    POSITION p = doc->GetFirstViewPosition();
    return static_cast<CSampleView*>(doc->GetNextView(p));
  }
  std::unique_ptr<CSampleApp> app;
  CMultiDocTemplate* tmpl = nullptr;
  CSampleFrame* frame = nullptr;
};

TEST_F(DocViewTest, EachViewGetsCreateSizeInitialUpdatePaintAndFocusInOrder) {
  CSampleView* v1 = Open();
  ASSERT_NE(v1, nullptr);
  QelTest::Pump();
  std::vector<UINT> seq = MessagesOf(g_log, v1->m_hWnd, {WM_CREATE, WM_SIZE, WM_INITIALUPDATE, WM_SETFOCUS, WM_PAINT});
  // The view is made inside its hidden child frame, sized by the frame's layout, told its
  // initial update, activated (focus) when the frame shows, and painted once shown.
  ASSERT_GE(seq.size(), 5u);
  EXPECT_EQ(seq.front(), static_cast<UINT>(WM_CREATE));
  auto pos = [&](UINT m) { return std::find(seq.begin(), seq.end(), m) - seq.begin(); };
  EXPECT_LT(pos(WM_CREATE), pos(WM_SIZE));
  EXPECT_LT(pos(WM_SIZE), pos(WM_INITIALUPDATE));
  EXPECT_LT(pos(WM_INITIALUPDATE), pos(WM_SETFOCUS));
  EXPECT_LT(pos(WM_SETFOCUS), pos(WM_PAINT));
  EXPECT_EQ(std::count(seq.begin(), seq.end(), static_cast<UINT>(WM_INITIALUPDATE)), 1);
  EXPECT_EQ(v1->initialUpdates, 1);
  EXPECT_EQ(CWnd::GetFocus(), v1);
  EXPECT_EQ(frame->MDIGetActive(), v1->GetParentFrame());
  EXPECT_EQ(v1->GetParentFrame()->GetActiveView(), v1);
  EXPECT_EQ(v1->GetDocument()->GetTitle(), CString("Sample1"));
}

TEST_F(DocViewTest, TwoChildrenStayMaximisedAndSwitchFocusWithKillBeforeSet) {
  CSampleView* v1 = Open();
  ASSERT_NE(v1, nullptr);
  CMDIChildWnd* c1 = static_cast<CMDIChildWnd*>(v1->GetParentFrame());
  c1->MDIMaximize();
  CSampleView* v2 = Open();
  ASSERT_NE(v2, nullptr);
  CMDIChildWnd* c2 = static_cast<CMDIChildWnd*>(v2->GetParentFrame());
  QelTest::Pump();
  BOOL maximized = FALSE;
  EXPECT_EQ(frame->MDIGetActive(&maximized), c2);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(c1->IsZoomed());
  EXPECT_TRUE(c2->IsZoomed());
  // A maximised child's client area fills the MDI client; the view sits in it with its edge.
  RECT client, childClient, view;
  ::GetClientRect(frame->m_hWndMDIClient, &client);
  c2->GetClientRect(&childClient);
  EXPECT_EQ(childClient.right, client.right);
  EXPECT_EQ(childClient.bottom, client.bottom);
  v2->GetClientRect(&view);
  EXPECT_EQ(view.right, client.right - 4);
  EXPECT_EQ(view.bottom, client.bottom - 4);
  // Restore is refused by the child frame.
  c2->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(c2->IsZoomed());

  // The view under the active maximised child is not painted until it comes up.
  v1->Invalidate();
  g_log.clear();
  QelTest::Pump();
  EXPECT_TRUE(MessagesOf(g_log, v1->m_hWnd, {WM_PAINT}).empty());

  g_log.clear();
  frame->MDIActivate(c1);
  std::vector<std::pair<HWND, UINT>> focus;
  for (const LoggedMsg& m : g_log)
    if (m.msg == WM_SETFOCUS || m.msg == WM_KILLFOCUS) focus.push_back({m.hwnd, m.msg});
  EXPECT_EQ(focus, (std::vector<std::pair<HWND, UINT>>{{v2->m_hWnd, WM_KILLFOCUS}, {v1->m_hWnd, WM_SETFOCUS}}));
  EXPECT_EQ(frame->MDIGetActive(&maximized), c1);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(c1->IsZoomed());
  QelTest::Pump();
  EXPECT_EQ(MessagesOf(g_log, v1->m_hWnd, {WM_PAINT}).size(), 1u);

  // A click in the other view activates its child frame.
  g_log.clear();
  QelTest::Click(v2->m_hWnd, 30, 30);
  EXPECT_EQ(frame->MDIGetActive(), c2);
  EXPECT_EQ(CWnd::GetFocus(), v2);
  std::vector<UINT> mouse = MessagesOf(g_log, v2->m_hWnd, {WM_MOUSEACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN, WM_LBUTTONUP});
  EXPECT_EQ(mouse, (std::vector<UINT>{WM_MOUSEACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // Views' class asks for double clicks.
  g_log.clear();
  QelTest::DoubleClick(v2->m_hWnd, 30, 30);
  EXPECT_EQ(MessagesOf(g_log, v2->m_hWnd, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

  // The frame and MDI client grow: the maximised children follow.
  frame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE);
  ::GetClientRect(frame->m_hWndMDIClient, &client);
  c1->GetClientRect(&childClient);
  EXPECT_EQ(childClient.right, client.right);
  EXPECT_EQ(childClient.bottom, client.bottom);
}

// An MDI child's caption: dragged it moves the child within the client, its buttons minimise,
// maximise and close it (a press let go elsewhere does nothing).
TEST_F(DocViewTest, MdiChildCaptionsMoveAndTheirButtonsAct) {
  CSampleView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* child = static_cast<CMDIChildWnd*>(v->GetParentFrame());
  child->MDIRestore();
  child->SetWindowPos(nullptr, 20, 10, 300, 200, SWP_NOZORDER);
  RECT before;
  ::GetWindowRect(child->m_hWnd, &before);
  // Caption: 4 pixels of frame, then 19 of caption above the client area.
  QelTest::MouseDown(child->m_hWnd, 60, -12);
  QelTest::MouseMove(child->m_hWnd, 90, 8, Qt::LeftButton);
  QelTest::MouseUp(child->m_hWnd, 60, -12);
  RECT after;
  ::GetWindowRect(child->m_hWnd, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  // The buttons at the caption's right end (client x): close, then maximise 18 to its left.
  const int y = -12, right = 300 - 8;
  QelTest::Click(child->m_hWnd, right - 2 - 8 - 18 - 2, y);   // maximise
  EXPECT_TRUE(child->IsZoomed());
  child->MDIRestore();
  QelTest::MouseDown(child->m_hWnd, right - 2 - 8, y);   // close pressed, let go elsewhere
  QelTest::MouseMove(child->m_hWnd, 40, y, Qt::LeftButton);
  QelTest::MouseUp(child->m_hWnd, 40, y);
  EXPECT_TRUE(::IsWindow(child->m_hWnd));
  HWND h = child->m_hWnd;
  QelTest::Click(h, right - 2 - 8, y);
  QelTest::Pump();
  EXPECT_FALSE(::IsWindow(h));
}

TEST_F(DocViewTest, BarsTakeTheirEdgesAndTheMdiClientGetsTheRest) {
  RECT fc, bar, rest;
  frame->GetClientRect(&fc);
  ::GetWindowRect(frame->top.m_hWnd, &bar);
  frame->ScreenToClient(&bar);
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(bar.bottom, 24);
  EXPECT_EQ(bar.right - bar.left, fc.right);
  ::GetWindowRect(frame->bottom.m_hWnd, &bar);
  frame->ScreenToClient(&bar);
  EXPECT_EQ(bar.bottom, fc.bottom);
  EXPECT_EQ(bar.top, fc.bottom - 20);
  ::GetWindowRect(frame->m_hWndMDIClient, &rest);
  frame->ScreenToClient(&rest);
  EXPECT_EQ(rest.top, 24);
  EXPECT_EQ(rest.bottom, fc.bottom - 20);
  // Hiding a bar gives its strip back.
  frame->ShowControlBar(&frame->top, FALSE, FALSE);
  ::GetWindowRect(frame->m_hWndMDIClient, &rest);
  frame->ScreenToClient(&rest);
  EXPECT_EQ(rest.top, 0);
  EXPECT_EQ(frame->GetControlBar(AFX_IDW_STATUS_BAR), &frame->bottom);
}

TEST_F(DocViewTest, CommandsGoToTheActiveViewThenTheFramesThenTheApplication) {
  frame->SendMessage(WM_COMMAND, kCmdView, 0);  // no view yet: the main frame's own handler
  CSampleView* v = Open();
  ASSERT_NE(v, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdView, 0);
  frame->SendMessage(WM_COMMAND, kCmdFrame, 0);
  frame->SendMessage(WM_COMMAND, kCmdApp, 0);
  frame->SendMessage(WM_COMMAND, kCmdNobody, 0);
  g_viewEnablesCmd = FALSE;
  frame->SendMessage(WM_COMMAND, kCmdView, 0);  // disabled by the view's update handler: dropped
  EXPECT_EQ(g_calls, (std::vector<std::string>{"frame-view", "view", "frame", "app"}));

  // Idle time updates the bars through the same routing.
  g_viewEnablesCmd = TRUE;
  int before = frame->bottom.updates;
  EXPECT_TRUE(app->OnIdle(0));
  EXPECT_FALSE(app->OnIdle(1));
  EXPECT_GT(frame->bottom.updates, before);
  EXPECT_FALSE(frame->bottom.lastNobodyEnabled);
  EXPECT_TRUE(frame->bottom.lastViewEnabled);
  g_viewEnablesCmd = FALSE;
  app->OnIdle(0);
  EXPECT_FALSE(frame->bottom.lastViewEnabled);
}

TEST_F(DocViewTest, KeysReachTheActiveViewKeyDownBeforeCharAndTheAppCanTakeThemFirst) {
  CSampleView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(CWnd::GetFocus(), v);
  g_log.clear();
  QelTest::KeyPress(v->m_hWnd, 'B');
  EXPECT_EQ(MessagesOf(g_log, v->m_hWnd, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  app->m_swallowF2 = TRUE;
  g_log.clear();
  QelTest::KeyPress(v->m_hWnd, VK_F2);
  QelTest::KeyPress(v->m_hWnd, VK_F3);
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const LoggedMsg& m : g_log)
    if (m.hwnd == v->m_hWnd && m.msg == WM_KEYDOWN) keys.push_back({m.msg, m.wParam});
  EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_F3}}));
}

TEST_F(DocViewTest, ViewTimersFireAtTheirPeriods) {
  CSampleView* v = Open();
  ASSERT_NE(v, nullptr);
  v->SetTimer(4370, 500);
  QelTestClock::Advance(2600);
  EXPECT_EQ(v->ticks, 5);
  v->KillTimer(4370);
  QelTestClock::Advance(1000);
  EXPECT_EQ(v->ticks, 5);
}

TEST_F(DocViewTest, PostsFromTenWorkersArriveCompleteAndInOrderAndAClosedViewRefusesMessages) {
  CSampleView* v = Open();
  ASSERT_NE(v, nullptr);
  HWND hv = v->m_hWnd;
  std::vector<std::thread> threads;
  for (int i = 0; i < 10; ++i)
    threads.emplace_back([hv, i] {
      for (int n = 0; n < 300; ++n) PostMessage(hv, WM_USER + 1, static_cast<WPARAM>(i), n);
    });
  for (auto& t : threads) t.join();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (v->posted.size() < 3000 && std::chrono::steady_clock::now() < end) QelTest::Pump();
  ASSERT_EQ(v->posted.size(), 3000u);
  std::vector<LPARAM> next(10, 0);
  for (auto [tid, seq] : v->posted) {
    EXPECT_EQ(seq, next[tid]);
    next[tid] = seq + 1;
  }
  // Closing the child frame destroys the view, its document goes with it.
  CFrameWnd* child = v->GetParentFrame();
  child->SendMessage(WM_CLOSE);
  QelTest::Pump();
  EXPECT_FALSE(IsWindow(hv));
  EXPECT_EQ(SendMessage(hv, WM_USER + 1, 0, 0), 0);
  EXPECT_FALSE(PostMessage(hv, WM_USER + 1, 0, 0));
  EXPECT_EQ(tmpl->GetFirstDocPosition(), nullptr);
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

TEST_F(DocViewTest, TheFramePictureShowsTheViewsPaintAndTheDefaultViewMakesTheFirstPaint) {
  CSampleView* v = Open();
  ASSERT_NE(v, nullptr);
  v->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
  QImage img = QelTest::RenderWindow(hFrame());
  ASSERT_FALSE(img.isNull());
  RECT r;
  ::GetWindowRect(v->m_hWnd, &r);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  frame->ScreenToClient(&centre);
  EXPECT_EQ(img.pixel(centre.x, centre.y) & 0xFFFFFF, 0x008000u);
}

TEST_F(DocViewTest, ClosingTheMainFrameEndsTheLoop) {
  Open();
  HWND h = hFrame();
  frame->SendMessage(WM_CLOSE);  // the frame deletes itself
  frame = nullptr;
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  int code = -1;
  EXPECT_TRUE(QelQuitPending(&code));
  EXPECT_EQ(code, 0);
}

// A child that records the modal states the frame tells it of.
class CStateChild : public CWnd {
public:
  std::vector<std::string> states;
  void BeginModalState() override { states.push_back("begin"); }
  void EndModalState() override { states.push_back("end"); }
};

TEST(FrameModalStateTest, DisablesTheFramesWindowsUntilTheLastStateEnds) {
  EnsureQApp();
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Main"));
  HWND main = frame->GetSafeHwnd();
  CWnd owned, disabled, stranger;
  ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main, nullptr));
  ASSERT_TRUE(disabled.CreateEx(0, nullptr, "off", WS_POPUP | WS_DISABLED, 0, 0, 50, 50, main, nullptr));
  ASSERT_TRUE(stranger.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  CStateChild child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, main, nullptr));

  frame->BeginModalState();
  EXPECT_TRUE(frame->InModalState());
  EXPECT_FALSE(::IsWindowEnabled(main));
  EXPECT_FALSE(::IsWindowEnabled(owned.m_hWnd));
  EXPECT_TRUE(::IsWindowEnabled(stranger.m_hWnd));   // not the frame's
  frame->BeginModalState();                          // nested: nothing more
  frame->EndModalState();
  EXPECT_FALSE(::IsWindowEnabled(main));
  EXPECT_FALSE(::IsWindowEnabled(owned.m_hWnd));
  frame->EndModalState();
  EXPECT_FALSE(frame->InModalState());
  EXPECT_TRUE(::IsWindowEnabled(main));
  EXPECT_TRUE(::IsWindowEnabled(owned.m_hWnd));
  EXPECT_FALSE(::IsWindowEnabled(disabled.m_hWnd));  // disabled before: stays so
  EXPECT_EQ(child.states, (std::vector<std::string>{"begin", "end"}));
  frame->EndModalState();                            // no state: nothing
  EXPECT_TRUE(::IsWindowEnabled(main));

  child.DestroyWindow();
  owned.DestroyWindow();
  disabled.DestroyWindow();
  stranger.DestroyWindow();
  frame->DestroyWindow();
}

TEST(RuntimeClassTest, ClassesAreKnownByNameKindAndCreatableByRecord) {
  CRuntimeClass* view = CRuntimeClass::FromName("CSampleView");
  ASSERT_EQ(view, RUNTIME_CLASS(CSampleView));
  EXPECT_TRUE(view->IsDerivedFrom(RUNTIME_CLASS(CView)));
  EXPECT_TRUE(view->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(view->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
  CObject* obj = view->CreateObject();
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_EQ(DYNAMIC_DOWNCAST(CFrameWnd, obj), nullptr);
  EXPECT_EQ(obj->GetRuntimeClass(), view);
  delete obj;
  // Only DECLARE_DYNCREATE classes can be made from their record.
  EXPECT_EQ(RUNTIME_CLASS(CView)->CreateObject(), nullptr);
  CObject* doc = CRuntimeClass::CreateObject("CSampleDoc");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CDocument)));
  delete doc;
}

// ---- AfxWinMain.
void CloseSoon(HWND h, UINT, UINT_PTR id, DWORD) {
  KillTimer(h, id);
  PostMessage(h, WM_CLOSE, 0, 0);
}

class CMainApp : public CWinApp {
public:
  BOOL initResult = TRUE;
  int exitCode = 0;
  std::string cmdLine;
  bool idled = false;
  BOOL InitInstance() override {
    cmdLine = m_lpCmdLine;
    if (!initResult) return FALSE;
    auto* f = new CFrameWnd;
    if (!f->Create(nullptr, "Main")) return FALSE;
    m_pMainWnd = f;
    f->ShowWindow(SW_SHOW);
    // A little later (the loop waits and idles meanwhile) the main window closes, which ends it.
    f->SetTimer(1, 30, &CloseSoon);
    return TRUE;
  }
  BOOL OnIdle(LONG n) override {
    idled = true;
    return CWinApp::OnIdle(n);
  }
  int ExitInstance() override {
    CWinApp::ExitInstance();
    return exitCode;
  }
};

TEST(AfxWinMainTest, RunsInitInstanceThenTheLoopAndReturnsExitInstancesCode) {
  EnsureQApp();
  QelTestClock::Disable();
  char a0[] = "/opt/QelW/QelW", a1[] = "connect", a2[] = "two words", a3[] = "/hq";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  {
    CMainApp app;
    app.exitCode = 7;
    EXPECT_EQ(AfxWinMain(4, argv), 7);
    EXPECT_EQ(app.cmdLine, "connect \"two words\" /hq");
    EXPECT_STREQ(app.m_pszExeName, "QelW");
    EXPECT_NE(app.m_hInstance, nullptr);
    EXPECT_TRUE(app.idled);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, CString("connect"));
  }
  QelSetQuitting(FALSE);
  {
    CMainApp app;
    app.initResult = FALSE;
    app.exitCode = 3;
    EXPECT_EQ(AfxWinMain(1, argv), 3);
    EXPECT_EQ(app.cmdLine, "");
  }
  QelSetQuitting(FALSE);
}

}  // namespace

namespace {

// A worker that posts to the main window (as the store's start-up reload does) reads its handle
// as the UI thread publishes it, never the application's pointer the UI thread writes: it finds
// nothing before the main window exists, the window once it does, and nothing after it went.
TEST(MainWindowHandle, AWorkerPostsToTheMainWindowTheUiThreadSets) {
  EnsureQApp();
  CWinApp app;
  constexpr UINT kNotice = WM_APP + 58;
  std::atomic<bool> stop{false};
  std::atomic<int> posts{0};
  std::thread worker([&] {
    while (!stop.load()) {
      if (HWND h = QelMainWindowHandle()) {
        if (PostMessage(h, kNotice, 0, 0)) posts.fetch_add(1);
      }
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(nullptr, QelMainWindowHandle());
  std::vector<LoggedMsg> log;
  auto* main = new CLogWnd(&log);
  ASSERT_TRUE(main->CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 50, 50, nullptr,
                             nullptr));
  app.m_pMainWnd = main;
  EXPECT_EQ(main->GetSafeHwnd(), QelMainWindowHandle());
  // Generous: only a hang runs it out.
  for (int i = 0; i < 60000 && MessagesOf(log, main->GetSafeHwnd(), {kNotice}).empty(); ++i) {
    QelPumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(MessagesOf(log, main->GetSafeHwnd(), {kNotice}).empty());
  app.m_pMainWnd = nullptr;
  EXPECT_EQ(nullptr, QelMainWindowHandle());
  stop = true;
  worker.join();
  main->DestroyWindow();
  delete main;
  QelPumpMessages();
}

// A stop signal, from this process or from a worker, is only a call of the handler on the window
// thread, from its loop (a signal handler may not touch windows); two signals before the loop
// runs may give one call. Without a handler the default ends the program.
int g_stopCalls = 0;
std::thread::id g_stopThread;
void CountStop() {
  ++g_stopCalls;
  g_stopThread = std::this_thread::get_id();
}

TEST(StopRequest, TheSignalCallsTheHandlerOnTheWindowThreadAndNullRestoresTheDefault) {
  EnsureQApp();
  QelSetStopRequestHandler(&CountStop);
  std::raise(SIGTERM);
  EXPECT_EQ(g_stopCalls, 0);   // not from the signal handler itself
  std::thread([] { ::kill(::getpid(), SIGTERM); }).join();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_stopCalls == 0 && std::chrono::steady_clock::now() < until) {
    QelPumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(g_stopCalls, 1);
  EXPECT_LE(g_stopCalls, 2);
  EXPECT_EQ(g_stopThread, std::this_thread::get_id());
  QelSetStopRequestHandler(nullptr);
  // The default again: a child that inherits it dies of the signal.
  pid_t child = ::fork();
  if (child == 0) {
    std::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// A stop request while a menu is tracked closes the menu, and the handler runs after the tracking
// call has returned (the code that opened the menu may still use the windows the handler closes).
bool g_stopInsideMenu = false;
void StopDuringMenu() {
  ++g_stopCalls;
  if (QelTrackingMenu(nullptr)) {
    g_stopInsideMenu = true;
    EndMenu();
  }
}

TEST(StopRequest, AMenuBeingTrackedClosesBeforeTheHandlerRuns) {
  EnsureQApp();
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 601, "Item");
  g_stopCalls = 0;
  g_stopInsideMenu = false;
  QelSetStopRequestHandler(&StopDuringMenu);
  QelMenuTest::Answer([](const QelMenuTrackInfo&) -> UINT {
    std::thread([] { ::kill(::getpid(), SIGTERM); }).join();
    return kQelMenuTakeInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 20, 20, frame), 0);   // closed as cancelled
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_stopCalls == 0 && std::chrono::steady_clock::now() < until) {
    QelPumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(g_stopCalls, 1);
  EXPECT_FALSE(g_stopInsideMenu);
  QelSetStopRequestHandler(nullptr);
  QelMenuTest::Reset();
  frame->DestroyWindow();
}

}  // namespace
