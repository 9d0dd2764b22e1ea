// The frame's window procedure and keys: the security a companion program names by number, the
// outside close that counts only once the frame runs, the blocked function keys and the Ctrl+Tab
// window switcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>
#include "platform/wnd/wndtest.h"
#include "app/util/tradstr.h"
#include "platform/ctl/shell.h"

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "formula/hostcallbacks.h"
#include "frame/frameclose.h"
#include "frame/framewndproc.h"
#include "frame/mainframe.h"
#include "sectors/dialogs/batchopdlg.h"
#include "frame/viewswitcher.h"
#include "platform/wnd/wndimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "trade/modulehost.h"
#include "units/comview2.h"
#include "tests/datastore/datastore_fixture.h"

namespace {

class FrameWndProcTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    RegisterProgramMessages(g_ProgramDir);
  }
  // The resource library as the resource handle (its dialogs); the handle it replaces.
  static HINSTANCE UseResourceLibrary() {
    static HINSTANCE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    const HINSTANCE previous = AfxGetResourceHandle();
    if (lib) AfxSetResourceHandle(lib);
    return previous;
  }
  void TearDown() override {
    g_bMainFrameCreated = 0;
    g_bForceClose = 0;
    DataStoreTest::TearDown();
  }
};

TEST_F(FrameWndProcTest, AStockNumberNamesItsMarketByItsFirstDigit) {
  LoadStore(MakeRows(0, 5), MakeRows(1, 5));
  const CHqDataMgr* s = g_pHqDataMgr;
  struct Case {
    WPARAM number;
    const char* code;   // null: ignored
    int market;
  } cases[] = {{6000001, "000001", 0}, {7600000, "600000", 1}, {7600004, "600004", 1},
               {8000001, nullptr, 0},  {5999999, nullptr, 0},  {6600000, nullptr, 0},
               {7000001, nullptr, 0},  {6999999, nullptr, 0},  {8000000, nullptr, 0}};
  for (const Case& c : cases) {
    const int i = DecodeOutsideStock(c.number);
    if (!c.code) {
      EXPECT_EQ(-1, i) << c.number;
      continue;
    }
    const StockInfo* info = s->GetStockByIndex(i);
    ASSERT_NE(nullptr, info) << c.number;
    EXPECT_EQ(std::string(c.code), std::string(info->Code, 6)) << c.number;
    EXPECT_EQ(c.market, info->nMarket) << c.number;
  }
}

TEST_F(FrameWndProcTest, AnOutsideCloseBeforeTheFrameRunsIsIgnored) {
  ASSERT_NE(0u, g_uCloseClientMsg);
  CMainFrame frame;
  LRESULT result = 1;
  g_bMainFrameCreated = 0;
  EXPECT_TRUE(frame.HandleFrameMessage(g_uCloseClientMsg, 0, 0, &result));
  EXPECT_TRUE(frame.HandleFrameMessage(g_uCloseAllClientMsg, 0, 0, &result));
  EXPECT_EQ(0, g_bForceClose);
  EXPECT_EQ(0, result);
  // 6419 with 3 sets the intraday mode and ends there.
  EXPECT_TRUE(frame.HandleFrameMessage(6419, 3, 0, &result));
  EXPECT_EQ(0, g_nZstDisplayMode);
  EXPECT_TRUE(frame.HandleFrameMessage(6419, 4, 0, &result));
  EXPECT_EQ(2, g_nZstDisplayMode);
}

// The trading host's feedback 5 tells it of the main window again (function 37, the notice
// window handed over); the kinds for the frame alone tell it nothing.
TEST_F(FrameWndProcTest, TheTradingHostsFeedbackFiveNamesTheFrameAgain) {
  const ModuleEntryPointers saved = g_ModuleEntry;
  static std::vector<int> calls;
  static HWND handed = reinterpret_cast<HWND>(1);
  calls.clear();
  g_ModuleEntry.pJelk_DoBrannokGN = [](int fn, const void*, int, void*, int*, int) {
    calls.push_back(fn);
    return 1;
  };
  g_ModuleEntry.pJelk_SetFeedBackMsg = [](HWND wnd, UINT message) {
    handed = wnd;
    calls.push_back(static_cast<int>(message));
  };
  CMainFrame frame;
  LRESULT result = 0;
  for (WPARAM kind : {8, 11}) EXPECT_TRUE(frame.HandleFrameMessage(6752, kind, 0, &result));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(frame.HandleFrameMessage(6752, 5, 0, &result));
  EXPECT_EQ((std::vector<int>{37, 6752}), calls);
  EXPECT_EQ(frame.GetSafeHwnd(), handed);
  g_ModuleEntry = saved;
}

// The trading host's feedback 9 and 10 pin and unpin the left bar: a change while the bar is not
// at full size returns it to its default size; the same state again, or full size, keeps it.
TEST_F(FrameWndProcTest, TheTradingHostPinsTheLeftBar) {
  CMainFrame frame;
  CTreeBar& bar = frame.GetTreeBar();
  LRESULT result = 0;
  const struct {
    WPARAM kind;
    BOOL fullSize, pinned, resized;
  } steps[] = {{9, FALSE, TRUE, TRUE}, {9, FALSE, TRUE, FALSE}, {10, TRUE, FALSE, FALSE},
               {9, TRUE, TRUE, FALSE}, {10, FALSE, FALSE, TRUE}};
  for (const auto& s : steps) {
    bar.m_bFullSize = s.fullSize;
    bar.m_szVert.cx = 500;
    EXPECT_TRUE(frame.HandleFrameMessage(6752, s.kind, 0, &result));
    EXPECT_EQ(s.pinned, bar.m_bAltHeight) << s.kind;
    EXPECT_EQ(s.resized, bar.GetDockedWidth() != 500) << s.kind << " full " << s.fullSize;
  }
}

// A stop signal before the frame runs has no frame to close in order: the program ends at once.
TEST_F(FrameWndProcTest, AStopRequestBeforeTheFrameRunsEndsTheProgram) {
  g_bMainFrameCreated = 0;
  pid_t child = ::fork();
  if (child == 0) {
    RequestCloseFromOutside();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST_F(FrameWndProcTest, BlockedFunctionKeysAreSwallowed) {
  CMainFrame frame;
  g_bFuncKeysBlocked = 1;
  for (UINT vk : {VK_F1, VK_F2, VK_F3, VK_F4}) EXPECT_TRUE(frame.RouteFrameKey(vk)) << vk;
  g_bFuncKeysBlocked = 0;
  EXPECT_FALSE(frame.RouteFrameKey('A'));
}

TEST_F(FrameWndProcTest, TheSwitcherListsTheActiveViewFirstAndStartsOnThePreviousOne) {
  CComView2 a, b, c;
  CViewSwitcher s;
  s.Fill({&a, &b, &c}, {"a", "b", "c"}, &b);
  ASSERT_EQ(3, s.GetCount());
  EXPECT_EQ(&a, s.Selected());
  s.Next();
  EXPECT_EQ(&c, s.Selected());
  s.Next();
  EXPECT_EQ(&b, s.Selected());   // wraps to the active view
  s.Prev();
  EXPECT_EQ(&c, s.Selected());
  MSG tab{};
  tab.message = WM_KEYDOWN;
  tab.wParam = VK_TAB;
  EXPECT_TRUE(s.HandleKey(&tab));
  EXPECT_EQ(&b, s.Selected());
  MSG esc = tab;
  esc.wParam = VK_ESCAPE;
  EXPECT_TRUE(s.HandleKey(&esc));
  EXPECT_EQ(0, s.GetCount());
  EXPECT_FALSE(s.HandleKey(&tab));   // closed: the keys are the frame's again
  // Choosing a view that is not open any more activates nothing.
  s.Fill({&a}, {"a"}, nullptr);
  EXPECT_EQ(&a, s.Selected());
  s.Choose();
  EXPECT_EQ(0, s.GetCount());
  // The frame's timer ends the frame's switcher once Ctrl is up, not while it is held.
  CViewSwitcher& frameOne = FrameViewSwitcher();
  frameOne.Fill({&a, &b}, {"a", "b"}, &a);
  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  EndSwitcherWithoutCtrl();
  EXPECT_EQ(2, frameOne.GetCount());
  qelwnd::NoteKeyEvent(VK_CONTROL, false);
  EndSwitcherWithoutCtrl();
  EXPECT_EQ(0, frameOne.GetCount());
}

TEST_F(FrameWndProcTest, AModuleNamesItsSecurityByMarketAndCode) {
  LoadStore(MakeRows(0, 5), MakeRows(1, 5));
  const CHqDataMgr* s = g_pHqDataMgr;
  EXPECT_EQ(s->GetIndexByNumCode(1, 0), ResolveRequestedSecurity("000001", 0));
  EXPECT_EQ(s->GetIndexByNumCode(600002, 1), ResolveRequestedSecurity("600002", 1));
  // An option code is looked up by its name only, never by the number in front.
  EXPECT_EQ(-1, ResolveRequestedSecurity("600002-P-2412", 1));
  EXPECT_EQ(-1, ResolveRequestedSecurity("600002", 0));
  EXPECT_EQ(-1, ResolveRequestedSecurity("", 1));
}

TEST_F(FrameWndProcTest, AModuleListOf9900OrMoreOpensNoSectorChooser) {
  // The sector chooser comes from the resource library.
  static HINSTANCE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  CMainFrame frame;
  int list[2] = {0, 1};
  QelCtlTest::Scope scope;   // a dialog shown is cancelled
  frame.OnModuleCommand(MAKEWPARAM(9, 9900), reinterpret_cast<LPARAM>(list));
  frame.OnModuleCommand(MAKEWPARAM(14, 65535), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog));
  frame.OnModuleCommand(MAKEWPARAM(9, 2), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  // Codes that no row names do nothing.
  for (int code : {0, 1, 99, 1000}) frame.OnModuleCommand(static_cast<WPARAM>(code), 0);
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  AfxSetResourceHandle(previous);
}

// 13 opens the sector chooser for the requested security (none for an unknown one); 52 reads
// RunType again; 51 marks the restart.
TEST_F(FrameWndProcTest, ModuleCodesForTheChooserRunTypeAndRestart) {
  LoadStore(MakeRows(0, 5), MakeRows(1, 5));
  const HINSTANCE previous = UseResourceLibrary();
  ASSERT_NE(nullptr, AfxGetResourceHandle());
  CMainFrame frame;
  {
    QelCtlTest::Scope scope;
    std::snprintf(g_CalcCmdState.acCode, sizeof g_CalcCmdState.acCode, "%s", "600009");
    g_CalcCmdState.nSetcode = 1;
    frame.OnModuleCommand(13, 0);
    EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog));
    std::snprintf(g_CalcCmdState.acCode, sizeof g_CalcCmdState.acCode, "%s", "600002");
    frame.OnModuleCommand(13, 0);
    EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  }
  g_CalcCmdState.acCode[0] = 0;
  AfxSetResourceHandle(previous);
  WriteBytes(UserPath("user.ini"), "[Trans]\r\nRunType=2\r\n");
  UserSettings.RunType = 0;
  frame.OnModuleCommand(52, 0);
  EXPECT_EQ(2, UserSettings.RunType);
  UserSettings.RunType = 0;
  g_bReLogin = 0;
  frame.OnModuleCommand(51, 0);
  EXPECT_EQ(1, g_bReLogin);
  g_bReLogin = 0;
}

TEST_F(FrameWndProcTest, TheChangeCodeBlockNamesItsCodeAfterCodeList) {
  auto block = [](const std::string& tail, size_t pad = 0) {
    std::string b = "1234567Command=ChangeCode;" + tail;
    b.resize(std::max(b.size(), pad), ' ');
    return b;
  };
  struct Case {
    std::string bytes;
    int isCommand;
    const char* code;
  } cases[] = {
      {block("Market=1;CodeList=600000;", 60), 1, "600000"},
      {block("CodeList=#600000;", 60), 1, "600000"},
      {block("CodeList=6000001", 60), 1, "600000"},
      {block("Nothing here", 60), 1, ""},
      {block("CodeList="), 0, ""},                       // 35 bytes: not a command
      {block("", 41).substr(0, 40), 0, ""},              // exactly 40 bytes
      {std::string(120, 'x'), 0, ""},
      {block(std::string(80, ' ') + "CodeList=600000"), 1, ""},   // beyond byte 97
      {block(std::string(63, ' ') + "CodeList="), 1, ""},          // "CodeList=" at the end
  };
  for (const Case& c : cases) {
    char code[7] = "xxxxxx";
    EXPECT_EQ(c.isCommand, ParseChangeCodeBlock(c.bytes.data(), c.bytes.size(), code)) << c.bytes;
    if (c.isCommand) EXPECT_STREQ(c.code, code) << c.bytes;
  }
  char none[7];
  EXPECT_EQ(0, ParseChangeCodeBlock(nullptr, 100, none));
}

// Puts the text (GB, shown as the clipboard holds it) on the clipboard.
void CopyText(const char* gb) {
  const std::string shown = gb[0] ? ToTradStr(gb) : "";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, shown.size() + 1);
  std::memcpy(GlobalLock(h), shown.c_str(), shown.size() + 1);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

// Records the clipboard viewer's messages.
class CViewerWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_DRAWCLIPBOARD || m == WM_CHANGECBCHAIN) got.push_back(m);
    return CWnd::WindowProc(m, w, l);
  }
  std::vector<UINT> got;
};

TEST_F(FrameWndProcTest, TheClipboardWatchFindsTheSecuritiesACopiedTextNames) {
  LoadStore(MakeRows(0, 5), MakeRows(1, 5));
  static HINSTANCE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  // The securities found open the batch dialog in clipboard mode: every row ticked, the delete
  // button hidden, the window topmost.
  QelCtlTest::Scope scope;
  struct Seen {
    std::string caption;
    int rows = 0, ticked = 0;
    BOOL deleteShown = TRUE, topmost = FALSE;
  };
  std::vector<Seen> seen;
  scope.AnswerDialog(CBatchOperateDlg::IDD, [&](CWnd* d) {
    Seen v;
    CString caption;
    d->GetWindowText(caption);
    v.caption = caption.GetString();
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(CBatchOperateDlg::kList));
    v.rows = list->GetItemCount();
    for (int i = 0; i < v.rows; ++i) v.ticked += list->GetCheck(i) ? 1 : 0;
    v.deleteShown = d->GetDlgItem(CBatchOperateDlg::kDelete)->IsWindowVisible();
    v.topmost = (d->GetExStyle() & WS_EX_TOPMOST) != 0;
    seen.push_back(v);
    static_cast<CDialog*>(d)->EndDialog(IDCANCEL);
  });
  CMainFrame frame;
  frame.OnCmdMsg(33667, CN_COMMAND, nullptr, nullptr);
  ASSERT_TRUE(frame.IsWatchingClipboard());
  auto codes = [&] {
    std::vector<std::string> out;
    for (int i : frame.LastClipSecurities()) out.push_back(g_pHqDataMgr->GetStockByIndex(i)->Code);
    return out;
  };
  struct Case {
    const char* text;
    std::vector<std::string> codes;
  } cases[] = {{"买入 600000 和 000001。", {"600000", "000001"}}, {"没有代码的文字", {}}, {"", {}},
               {"6000001 是七位", {}}};
  LRESULT r = 0;
  for (const Case& c : cases) {
    CopyText(c.text);
    EXPECT_TRUE(frame.HandleFrameMessage(WM_DRAWCLIPBOARD, 0, 0, &r));
    EXPECT_EQ(codes(), c.codes) << c.text;
  }
  ASSERT_EQ(1u, seen.size()) << "only a text naming securities opens the dialog";
  EXPECT_EQ(std::string(ToTradStr("从剪贴板监控到2只品种信息")), seen[0].caption);
  EXPECT_EQ(2, seen[0].rows);
  EXPECT_EQ(2, seen[0].ticked);
  EXPECT_FALSE(seen[0].deleteShown);
  EXPECT_TRUE(seen[0].topmost);
  frame.OnCmdMsg(33667, CN_COMMAND, nullptr, nullptr);
  EXPECT_FALSE(frame.IsWatchingClipboard());
  CopyText("600001");
  frame.HandleFrameMessage(WM_DRAWCLIPBOARD, 0, 0, &r);
  EXPECT_EQ(codes(), std::vector<std::string>{}) << "off: the text is not read";
  AfxSetResourceHandle(previous);
}

TEST_F(FrameWndProcTest, TheClipboardViewerChainPassesChangesOnAndLetsAViewerGo) {
  CViewerWnd first, second;
  ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(SetClipboardViewer(first.m_hWnd), nullptr);
  EXPECT_EQ(SetClipboardViewer(second.m_hWnd), first.m_hWnd) << "the next in the chain";
  CopyText("600000");
  for (int i = 0; i < 50 && second.got.empty(); ++i) QelTest::Pump();
  ASSERT_FALSE(second.got.empty());
  for (UINT m : second.got) EXPECT_EQ(m, static_cast<UINT>(WM_DRAWCLIPBOARD));   // emptied, then set
  EXPECT_TRUE(first.got.empty()) << "the first viewer passes it on, not the clipboard";
  // The first viewer leaving tells the others; the second leaving gives the chain back to its next.
  ChangeClipboardChain(first.m_hWnd, nullptr);
  EXPECT_EQ(second.got.back(), static_cast<UINT>(WM_CHANGECBCHAIN));
  ChangeClipboardChain(second.m_hWnd, nullptr);
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  first.DestroyWindow();
  second.DestroyWindow();
}

}  // namespace
