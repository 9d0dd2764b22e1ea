// The command, information and quote callbacks: the state the command callback keeps, what it
// posts to the main frame, the information types the program answers itself (annotations, bound
// accounts, volatility, the colour scheme), and the tool modules' quote records.
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "comm/refreshqueue.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "info/openers/urlopen.h"
#include "login/accountcaches.h"
#include "formula/calcinfo.h"
#include "formula/hostcallbacks.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/blockcache.h"
#include "store2_fixture.h"
#include "tests/common/testfolders.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "units/viewmanager.h"
#include "platform/docview/view.h"
#include "trade/optmodules.h"
#include "tests/platform_wnd/testapp.h"

namespace {

int Cmd(short cmd, short arg = 0, DWORD value = 0, const std::string& data = "",
        const char* code = "000001", short setcode = 0) {
  char c[32] = {};
  std::strcpy(c, code);
  std::string d = data;
  return CalcCmdCallBack(c, setcode, d.empty() ? nullptr : d.data(), static_cast<int>(d.size()), cmd,
                         arg, value);
}

std::string Key(int market, const char* code) { return std::string(1, static_cast<char>(market)) + code; }

class Callbacks : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f)},
              {Stock("600000", "浦发银行", 1, 10.0f), Stock("600004", "白云机场", 1, 10.0f)});
    g_CalcCmdState = CalcCmdState{};
    ClearAnnotations();
    ClearBoundAccounts();
  }
};

TEST_F(Callbacks, CommandState) {
  // Every call keeps its code and setcode.
  Cmd(58, 0, 0, "", "600000", 1);
  EXPECT_STREQ("600000", g_CalcCmdState.acCode);
  EXPECT_EQ(1, g_CalcCmdState.nSetcode);
  // Change flags: set by 69, read once by 21.
  EXPECT_EQ(1, Cmd(69));
  EXPECT_EQ(1, Cmd(21, 1));
  EXPECT_EQ(0, Cmd(21, 1));
  EXPECT_EQ(1, Cmd(21, 2));
  EXPECT_EQ(0, Cmd(21, 5));
  // The sandbox date.
  EXPECT_EQ(20150105, Cmd(70, 1, 20150105));
  EXPECT_TRUE(g_CalcCmdState.bSandbox && g_CalcCmdState.bSandboxStart);
  EXPECT_EQ(0, Cmd(70, 1, 0));
  EXPECT_FALSE(g_CalcCmdState.bSandbox || g_CalcCmdState.bSandboxStart);
  // Extra watch lists: the right markets only, none found gives 0, no list gives 1.
  EXPECT_EQ(1, Cmd(39, 0, 0, Key(0, "000001") + Key(1, "600004") + Key(31, "00700")));
  EXPECT_EQ(2u, g_CalcCmdState.extraDomestic.size());
  EXPECT_EQ(0, Cmd(39, 0, 0, Key(0, "999999")));
  EXPECT_TRUE(g_CalcCmdState.extraDomestic.empty());
  EXPECT_EQ(1, Cmd(39));
  EXPECT_EQ(0, Cmd(59, 0, 0, Key(0, "000001")));
  // Needs data: 0 without it.
  EXPECT_EQ(0, Cmd(9));
  EXPECT_EQ(0, Cmd(53));
  EXPECT_EQ(1, Cmd(19, 0, 0, "a line for the log"));
  EXPECT_EQ(0, Cmd(31, 0, 0, "", "999999"));
  // Without the main frame nothing is posted.
  EXPECT_EQ(0, Cmd(4321, 0, 7));
}

// Commands 31, 32 and 88: my-stocks asked and added (kept in its file for the next start), and
// securities added to a custom sector by its name.
TEST_F(Callbacks, MyStocksAndCustomSectors) {
  UserSettings.AddBlockPrompt = 0;
  UserSettings.BlockToHead = 0;
  std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
  std::strcpy(g_BlockCfg[0].Name, "板块A");
  std::strcpy(g_BlockCfg[0].Stem, "BKA");
  g_nBlockNum = 1;
  LoadBlockCache();
  EXPECT_EQ(0, Cmd(31, 0, 0, "", "600000", 1));
  EXPECT_EQ(1, Cmd(32, 0, 0, "", "600000", 1));
  EXPECT_EQ(ReadBytes(UserPath("blocknew\\ZXG.blk")), "\r\n1600000");
  for (short k = 0; k < 3; ++k) EXPECT_EQ(1, Cmd(21, k));
  LoadBlockCache();   // as the next start reads it
  EXPECT_EQ(1, Cmd(31, 0, 0, "", "600000", 1));
  EXPECT_EQ(0, Cmd(31, 0, 0, "", "600004", 1));

  EXPECT_EQ(0, Cmd(88, 0, 0, Key(0, "000001") + Key(1, "600004"), "板块a"));
  EXPECT_EQ(ReadBytes(UserPath("blocknew\\BKA.blk")), "\r\n0000001\r\n1600004");
  for (short k = 0; k < 3; ++k) EXPECT_EQ(1, Cmd(21, k));
  EXPECT_EQ(0, Cmd(88, 0, 0, Key(0, "000001"), "nothing"));

  // A quote-only installation leaves my-stocks alone.
  WriteBytes(m_root + "winyyb.cfg", "[YYB]\r\nInitAutoConnectHQ=1\r\n");
  EXPECT_EQ(1, Cmd(32, 0, 0, "", "600004", 1));
  EXPECT_EQ(ReadBytes(UserPath("blocknew\\ZXG.blk")), "\r\n1600000");
  EXPECT_EQ(0, Cmd(21, 1));
  g_nBlockNum = 0;
}

// The application's main window, logging what it receives, for the callbacks to reach.
struct LoggedMainFrame {
  LoggedMainFrame() : frame(&log) {
    created = frame.CreateEx(0, "AfxWnd42", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr) != FALSE;
    app.m_pMainWnd = &frame;
  }
  ~LoggedMainFrame() {
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
  }
  bool qapp = (EnsureQApp(), true);
  CWinApp app;
  std::vector<LoggedMsg> log;
  CLogWnd frame;
  bool created = false;
};

TEST_F(Callbacks, CommandsReachTheMainFrame) {
  LoggedMainFrame main;
  ASSERT_TRUE(main.created);
  CLogWnd& frame = main.frame;
  std::vector<LoggedMsg>& log = main.log;
  EXPECT_EQ(1, Cmd(4321, 0, 77));
  EXPECT_EQ(1, Cmd(9, 0, 0, Key(1, "600000") + Key(0, "000001")));
  EXPECT_EQ(1, Cmd(58));  // a later call leaves the posted list alone
  QelTest::Pump();
  std::vector<LoggedMsg> got;
  for (const auto& m : log)
    if (m.msg == kMsgPluginCommand) got.push_back(m);
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(4321u, LOWORD(got[0].wParam));
  EXPECT_EQ(77, got[0].lParam);
  EXPECT_EQ(9u, LOWORD(got[1].wParam));
  EXPECT_EQ(2u, HIWORD(got[1].wParam));
  const int* list = reinterpret_cast<const int*>(got[1].lParam);
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("600000", 1)), list[0]);
  EXPECT_EQ(0, list[1]);
  EXPECT_EQ(CalcMainFrame(), frame.GetSafeHwnd());
  EXPECT_EQ(1, Cmd(36)) << "the home-page views told, with the main frame up";
  main.app.m_pMainWnd = nullptr;
  EXPECT_EQ(0, Cmd(36));
}

// The refresh command (50), the day files of a list (17), the links (15) and the K-line screen
// of the sandbox (70, 71): what reaches the main window, the view and the link handler.
class CommandWnd : public CLogWnd {
 public:
  using CLogWnd::CLogWnd;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND && LOWORD(w) == kCmdRefreshQuotes)
      refreshed.assign(g_RefreshList.pIndices, g_RefreshList.pIndices + g_RefreshList.nCount);
    if (m == WM_COMMAND && LOWORD(w) == kCmdDownloadDayFiles)
      downloads.assign(g_DayFileRequest.nIndex, g_DayFileRequest.nIndex + g_DayFileRequest.nCount);
    return CLogWnd::WindowProc(m, w, l);
  }
  std::vector<int> refreshed, downloads;
};

HWND g_klineView = nullptr;

TEST_F(Callbacks, RefreshDayFilesLinksAndTheKlineScreen) {
  EnsureQApp();
  CWinApp app;
  std::vector<LoggedMsg> log;
  CommandWnd frame(&log);
  ASSERT_TRUE(frame.CreateEx(0, "AfxWnd42", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
  app.m_pMainWnd = &frame;
  const int a = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("600004", 1));
  const int b = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("000001", 0));
  // 50: the list is there during the send and gone after it; a list of unknown keys sends nothing.
  EXPECT_EQ(1, Cmd(50, 0, 0, Key(1, "600004") + Key(0, "999999") + Key(0, "000001")));
  EXPECT_EQ((std::vector<int>{a, b}), frame.refreshed);
  EXPECT_EQ(0, g_RefreshList.nCount);
  frame.refreshed.clear();
  EXPECT_EQ(1, Cmd(50, 0, 0, Key(0, "999999")));
  EXPECT_TRUE(frame.refreshed.empty());
  // 17 with a list: the day files of the list (kind 6) while local data and the host are on.
  const int localData = UserSettings.LocalData;
  UserSettings.LocalData = 1;
  g_bHostOnline[0] = TRUE;
  EXPECT_EQ(1, Cmd(17, 0, 0, Key(0, "000001") + Key(1, "600004")));
  EXPECT_EQ(6, g_DayFileRequest.nKind);
  EXPECT_EQ((std::vector<int>{b, a}), frame.downloads);
  g_bHostOnline[0] = FALSE;
  UserSettings.LocalData = localData;
  // 15: the link opens through the link opener; an internal link reaches its handler.
  std::string inner;
  SetInnerUrlHandler([&](const std::string& command) { inner = command; });
  const std::string link = "http://www.treeid/findstock_600000";
  EXPECT_EQ(1, Cmd(15, 0, 0, link));
  EXPECT_EQ("findstock_600000", inner);
  SetInnerUrlHandler(nullptr);
  // 70 and 71: no K-line screen, nothing reached; with one, 2248 posted and 2239 sent to it.
  EXPECT_EQ(0, Cmd(71));
  std::vector<LoggedMsg> viewLog;
  CLogWnd view(&viewLog);
  ASSERT_TRUE(view.CreateEx(0, "AfxWnd42", "view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr));
  g_klineView = view.GetSafeHwnd();
  SetKlineScreenHook([] { return g_klineView; });
  EXPECT_EQ(20150105, Cmd(70, 0, 20150105));
  QelTest::Pump();
  EXPECT_EQ(20150105, Cmd(71));
  EXPECT_EQ((std::vector<UINT>{2248, 2239}), MessagesOf(viewLog, g_klineView, {2248, 2239}));
  // 9999 without an active composite view: no date to pick, the date stays.
  EXPECT_EQ(1, Cmd(70, 0, 9999));
  EXPECT_EQ(20150105, g_CalcCmdState.lSandboxDate);
  SetKlineScreenHook(nullptr);
  view.DestroyWindow();
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

// A stand-in of the quote-grid view: the callback finds the view by its class name.
class CGridView : public CView {
  DECLARE_DYNAMIC(CGridView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNAMIC(CGridView, CView)

// 40 and 43: the lists go through the refresh queue to the chosen window with their kind, mode
// and text; 15 opens in the pop-up while the frame's trade-window state is 2.
TEST_F(Callbacks, ListsThroughTheRefreshQueueAndTheTradeWindowLinks) {
  LoggedMainFrame main;
  ASSERT_TRUE(main.created);
  CLogWnd& frame = main.frame;
  CGridView& grid = *new CGridView;   // a view deletes itself when its window goes
  ASSERT_TRUE(grid.CreateEx(0, "AfxWnd42", "grid", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  CRefreshQueue queue(frame.GetSafeHwnd());
  g_pRefreshQueue = &queue;
  g_bHostOnline[kQuoteHost] = TRUE;
  const int a = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("600004", 1));
  const int b = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("000001", 0));
  struct Want {
    HWND wnd;
    UINT msg;
    WORD requester;
    int kind, mode;
    std::vector<int> list;
    std::string text;
  };
  auto expect = [&](int result, const Want& w, const char* what) {
    EXPECT_EQ(1, result) << what;
    const CRefreshQueue::Request* r = queue.GetRunning();
    ASSERT_TRUE(r) << what;
    EXPECT_EQ(w.wnd, r->hWnd) << what;
    EXPECT_EQ(w.msg, r->uMsg) << what;
    EXPECT_EQ(w.requester, r->wRequester) << what;
    EXPECT_EQ(w.kind, r->nKind) << what;
    EXPECT_EQ(w.mode, r->nFlag) << what;
    EXPECT_EQ(w.list, r->indices) << what;
    EXPECT_EQ(w.text, r->file) << what;
    queue.Clear();
  };
  const std::string keys = Key(1, "600004") + Key(0, "999999") + Key(0, "000001");
  // 43: the trading window's sector data to the main frame with the code text.
  expect(Cmd(43, 5, 9, keys, "BK0001"), {frame.GetSafeHwnd(), 4083, 5, 43, 0, {a, b}, "BK0001"}, "43");
  // 40 to the main window: the key list (mode 1), the named security (kind 7, mode 2), the number
  // before the bar with its caption (kind 8, mode 0).
  expect(Cmd(40, 0, 0, keys, "BK0001"), {frame.GetSafeHwnd(), 4080, 0, 6, 1, {a, b}, "BK0001"}, "keys");
  expect(Cmd(40, 0, 1, "", "600004", 1), {frame.GetSafeHwnd(), 4080, 0, 7, 2, {a}, "600004"}, "one");
  expect(Cmd(40, 0, 2, "12|我的组合"), {frame.GetSafeHwnd(), 4080, 0, 8, 0, {12}, "我的组合"}, "numbered");
  // 40 with arg 1 goes to the open quote-grid view; none open, nothing is queued.
  EXPECT_EQ(1, Cmd(40, 1, 0, keys));
  EXPECT_EQ(nullptr, queue.GetRunning());
  g_ViewManager.AddView("行情表", &grid);
  expect(Cmd(40, 1, 0, keys), {grid.GetSafeHwnd(), 4080, 1, 6, 1, {a, b}, "000001"}, "grid");
  g_ViewManager.RemoveView(&grid);
  // No key found: 43 posts 4083 itself and 40 queues nothing.
  EXPECT_EQ(1, Cmd(43, 3, 4, Key(0, "999999")));
  EXPECT_EQ(1, Cmd(40, 0, 0, Key(0, "999999")));
  EXPECT_EQ(nullptr, queue.GetRunning());
  QelTest::Pump();
  EXPECT_EQ((std::vector<UINT>{4083}), MessagesOf(main.log, frame.GetSafeHwnd(), {4083, 4080}));
  g_bHostOnline[kQuoteHost] = FALSE;
  g_pRefreshQueue = nullptr;

  // 15: mode 1 (the browser view) until the trade-window state is 2, then mode 2 (the pop-up).
  std::vector<int> modes;
  SetBrowserOpeners([&](HWND, const std::string&) { modes.push_back(1); return true; },
                    [&](HWND, const std::string&, const std::string&, int, int) { modes.push_back(2); return true; });
  EXPECT_EQ(1, Cmd(15, 0, 0, "http://example.test/a"));
  g_nTradeWndState = 2;
  EXPECT_EQ(1, Cmd(15, 0, 0, "http://example.test/a"));
  g_nTradeWndState = 0;
  SetBrowserOpeners(nullptr, nullptr);
  EXPECT_EQ((std::vector<int>{1, 2}), modes);
  grid.DestroyWindow();
}

// The random sandbox date lies from the first date up to before the last and is a weekday; a
// span under a day gives none.
TEST(SandboxDate, WeekdaysFromTheFirstDateBeforeTheLast) {
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    const LONG d = PickSandboxDate(20240102, 20240116, random);   // Tuesday to Tuesday
    EXPECT_GE(d, 20240102);
    EXPECT_LT(d, 20240116);
    EXPECT_NE(d, 20240106);   // Saturday
    EXPECT_NE(d, 20240107);   // Sunday
    EXPECT_NE(d, 20240113);
    EXPECT_NE(d, 20240114);
  }
  EXPECT_EQ(20240105, PickSandboxDate(20240105, 20240106, random));
  EXPECT_EQ(0, PickSandboxDate(20240105, 20240105, random));
  EXPECT_EQ(0, PickSandboxDate(0, 20240105, random));
}

TEST_F(Callbacks, InformationTypes) {
  int outLen = 16;
  BYTE out[16];
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(0, CalcInfoCallBack(999, nullptr, 0, out, outLen, 0));  // not a type: out untouched
  for (BYTE b : out) EXPECT_EQ(0x5A, b);
  // The current colour scheme again changes nothing.
  int current = g_nCurrentScheme;
  EXPECT_EQ(1, CalcInfoCallBack(33, &current, 4, nullptr, outLen, 0));
  EXPECT_EQ(current, g_nCurrentScheme);
  // An identifier is refused only by an area list.
  char id[] = "a|b|c";
  EXPECT_EQ(1, CalcInfoCallBack(13, id, sizeof id, nullptr, outLen, 0));
  // Trading functions without a logged-in account: 0 with the answer zeroed.
  BYTE req[139] = {}, ans[132];
  std::memset(ans, 0x5A, sizeof ans);
  EXPECT_EQ(0, CalcInfoCallBack(80, req, sizeof req, ans, outLen, 0));
  for (BYTE b : ans) EXPECT_EQ(0, b);
}

// Type 13: the area list's entry of the three trimmed fields is refused when the loaded
// signed-contract list lacks its code.
TEST_F(Callbacks, IdentifierAgainstTheAreaListAndTheSignedContracts) {
  CExtraDataLists lists;
  CExtraDataLists* const saved = g_pExtraDataLists;
  g_pExtraDataLists = &lists;
  WebLinkEntry e{};
  std::strcpy(e.Key, "7001");
  std::strcpy(e.Url, "http://x");
  std::strcpy(e.Text2, "B");
  std::strcpy(e.Text3, "C");
  lists.AddLink(e);
  const int savedCount = g_nZxCount;
  int outLen = 0;
  auto check = [&](const char* text) {
    char in[255] = {};
    std::strcpy(in, text);
    return CalcInfoCallBack(13, in, static_cast<int>(std::strlen(in)), nullptr, outLen, 0);
  };
  g_nZxCount = 0;
  EXPECT_EQ(1, check("http://x|B|C"));  // no signed-contract list loaded
  g_nZxCount = 1;
  g_ZxEntries[0].lContractNo = 7002;
  EXPECT_EQ(0, check(" http://x | B |C "));
  EXPECT_EQ(1, check("http://x|B|other"));  // no such entry
  g_ZxEntries[0].lContractNo = 7001;
  EXPECT_EQ(1, check("http://x|B|C"));
  g_nZxCount = savedCount;
  g_pExtraDataLists = saved;
}

BYTE* Item(BYTE* it, int market, const char* code, int key, int op) {
  std::memset(it, 0, kAnnotationItemSize);
  std::strcpy(reinterpret_cast<char*>(it), code);
  it[33] = static_cast<BYTE>(market);
  it[34] = it[76] = 1;
  std::memcpy(it + 35, &key, 4);
  it[39] = static_cast<BYTE>(op);
  int positive = 5;
  std::memcpy(it + 85, &positive, 4);
  return it;
}

TEST(KeyGuyServices, SearchAnswersWhatFitsAndExecuteCutsTheCode) {
  BYTE in[27] = {};
  std::memcpy(in, "6", 1);
  in[21] = 1;   // full mode
  in[22] = 1;   // all markets
  const int32_t max = 500;
  std::memcpy(in + 23, &max, 4);
  BYTE out[276];
  int outLen = sizeof out;
  SetKeyGuyServices(KeyGuyServices{});
  EXPECT_EQ(0, CalcInfoCallBack(20, in, sizeof in, out, outLen, 0));   // no wizard installed
  static int s_max = 0;
  static std::string s_text, s_code;
  static int s_kind = 0;
  KeyGuyServices svc;
  svc.search = [](char* text, int full, int kind, int m, int* codes) {
    s_text = text;
    s_max = m;
    for (int i = 0; i < 100; ++i) codes[i] = 1000 + i;
    return full == 1 && kind == 1 ? 100 : 0;
  };
  svc.execute = [](int kind, const char* code) {
    s_kind = kind;
    s_code = code;
    return 0;
  };
  SetKeyGuyServices(svc);
  ASSERT_EQ(1, CalcInfoCallBack(20, in, sizeof in, out, outLen, 0));
  EXPECT_EQ("6", s_text);
  EXPECT_EQ(500, s_max);
  // 100 codes found; the 276 bytes hold the count and 68 of them, and the count says 68.
  int32_t count = 0, last = 0;
  std::memcpy(&count, out, 4);
  std::memcpy(&last, out + 4 + 67 * 4, 4);
  EXPECT_EQ(68, count);
  EXPECT_EQ(1067, last);
  // A row kind and a code of more than 18 bytes.
  BYTE row[40] = {};
  const int16_t kind = 7;
  std::memcpy(row, &kind, 2);
  std::memcpy(row + 2, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
  EXPECT_EQ(1, CalcInfoCallBack(22, row, sizeof row, nullptr, outLen, 0));
  EXPECT_EQ(7, s_kind);
  EXPECT_EQ("ABCDEFGHIJKLMNOPQR", s_code);
  SetKeyGuyServices(KeyGuyServices{});
}

TEST_F(Callbacks, Annotations) {
  BYTE it[kAnnotationItemSize];
  int len = 0;
  for (int k = 0; k < 50; ++k)
    ASSERT_EQ(1, CalcInfoCallBack(60, Item(it, 0, "000001", k, 0), kAnnotationItemSize, nullptr, len, 0));
  EXPECT_EQ(0, CalcInfoCallBack(60, Item(it, 0, "000001", 50, 0), kAnnotationItemSize, nullptr, len, 0));
  EXPECT_EQ(50, GetAnnotationCount(0, "000001"));
  EXPECT_EQ(1, CalcInfoCallBack(60, Item(it, 0, "000001", 3, 2), kAnnotationItemSize, nullptr, len, 0));
  EXPECT_EQ(49, GetAnnotationCount(0, "000001"));
  EXPECT_EQ(0, CalcInfoCallBack(60, Item(it, 0, "000001", 3, 3), kAnnotationItemSize, nullptr, len, 0));
  EXPECT_EQ(1, CalcInfoCallBack(60, Item(it, 0, "000001", 4, 1), kAnnotationItemSize, nullptr, len, 0));
  // Refusals: the flags, and a security the store does not know.
  Item(it, 0, "000001", 60, 0)[75] = 3;
  EXPECT_EQ(0, CalcInfoCallBack(60, it, kAnnotationItemSize, nullptr, len, 0));
  Item(it, 0, "000001", 60, 0)[34] = 0;
  EXPECT_EQ(0, CalcInfoCallBack(60, it, kAnnotationItemSize, nullptr, len, 0));
  EXPECT_EQ(0, CalcInfoCallBack(60, Item(it, 0, "999999", 1, 0), kAnnotationItemSize, nullptr, len, 0));
}

TEST(BoundAccounts, BindUnbindAndOnePassword) {
  ClearBoundAccounts();
  EXPECT_TRUE(BindTradingAccount(2, R"({"Password":"s3cret"})"));
  EXPECT_TRUE(BindTradingAccount(0, R"({"szYYBID":"0123456","nYYB_HostType":0,"nSCType":1,"szZhInfo":"A1"})"));
  EXPECT_TRUE(BindTradingAccount(0, R"({"szYYBID":"9","nYYB_HostType":1,"nSCType":1,"szZhInfo":"A2"})"));
  ASSERT_EQ(2, GetBoundAccountCount());
  BoundAccount a;
  ASSERT_TRUE(GetBoundAccount(0, &a));
  EXPECT_STREQ("01234", a.acBranch);  // at most five characters
  ASSERT_TRUE(GetBoundAccount(1, &a));
  EXPECT_STREQ("1001", a.acBranch);   // host type 1
  char pw[64];
  ASSERT_TRUE(GetBoundAccountPassword(pw, sizeof pw));
  EXPECT_STREQ("s3cret", pw);
  EXPECT_TRUE(BindTradingAccount(2, R"({"Password":"other"})"));
  ASSERT_TRUE(GetBoundAccountPassword(pw, sizeof pw));
  EXPECT_STREQ("other", pw);
  EXPECT_TRUE(BindTradingAccount(1, R"({"nYYB_HostType":0,"nSCType":1,"szZhInfo":"A1"})"));
  EXPECT_FALSE(BindTradingAccount(1, R"({"nYYB_HostType":0,"nSCType":1,"szZhInfo":"A1"})"));
  EXPECT_EQ(1, GetBoundAccountCount());
  EXPECT_FALSE(BindTradingAccount(0, "not json"));
  for (int i = 0; i < 120; ++i) BindTradingAccount(0, R"({"szZhInfo":"X"})");
  EXPECT_EQ(100, GetBoundAccountCount());
  ClearBoundAccounts();
}

// A bind that changed the table is told to the messaging module when it is loaded.
TEST(BoundAccounts, TheMessagingModuleHearsOfAChange) {
  const std::string dir = MakeTestRoot("boundim") + "/";
  std::filesystem::copy_file(OPTIONAL_FULL_PATH, dir + "Ruvek.dll");
  SetModuleHostDirs(dir.c_str(), dir.c_str());
  ASSERT_TRUE(StartOptModule(kOptIm, 0));
  auto log = reinterpret_cast<const char* (*)()>(OptModuleEntry(kOptIm, "OptionalFull_Log"));
  ASSERT_NE(nullptr, log);
  ClearBoundAccounts();
  EXPECT_TRUE(BindTradingAccount(0, R"({"szYYBID":"1","nYYB_HostType":0,"nSCType":1,"szZhInfo":"A1"})"));
  EXPECT_EQ("url [URLMSG]\r\nmsgtype=ChangeAccount\r\nnewaccount=\r\nloginmode=4\r\n 0;", std::string(log()));
  ClearBoundAccounts();
  FreeOptModule(kOptIm);
  SetModuleHostDirs(nullptr, nullptr);
}

TEST(Volatility, HistoricalFromCloses) {
  const float closes[5] = {10, 10.5f, 10.2f, 10.8f, 10.6f};
  double r[4];
  double mean = 0;
  for (int i = 0; i < 4; ++i) mean += r[i] = std::log(static_cast<double>(closes[i + 1]) / closes[i]);
  mean /= 4;
  double var = 0;
  for (double x : r) var += (x - mean) * (x - mean);
  EXPECT_NEAR(std::sqrt(var / 4) * std::sqrt(250.0), HistoricalVolatility(closes, 5), 1e-12);
  EXPECT_EQ(0, HistoricalVolatility(closes, 1));
  const float withZero[3] = {10, 0, 11};
  EXPECT_EQ(0, HistoricalVolatility(withZero, 3));  // both returns count as 0
}

TEST_F(Callbacks, QuoteCallbacks) {
  CurrQuote q{};
  q.fPrevClose = 10;
  q.fNow = 10.5f;
  q.dwVolume = 1234;
  g_pHqDataMgr->SetCurrQuote(1, 0, &q, nullptr);
  char code[] = "600000";
  float last = 0, prev = 0;
  EXPECT_EQ(1, StockPriceCallBack(code, 1, nullptr, &last, &prev));
  EXPECT_EQ(10.5f, last);
  EXPECT_EQ(10.0f, prev);
  char name[64];
  EXPECT_EQ(1, StockPriceCallBack(code, 1, name, nullptr, nullptr));
  EXPECT_EQ(Trad("浦发银行"), name);
  char unknown[] = "699999";
  EXPECT_EQ(1, StockPriceCallBack(unknown, 1, name, nullptr, nullptr));
  EXPECT_STREQ("699999", name);

  BYTE rec[22];
  EXPECT_EQ(1, StockTickerCallBack(code, 1, rec));
  float v;
  std::memcpy(&v, rec + 2, 4);
  EXPECT_EQ(10.5f, v);
  std::memcpy(&v, rec + 10, 4);
  EXPECT_EQ(1234.0f, v);
  std::memcpy(&v, rec + 18, 4);
  EXPECT_EQ(0.0f, v);  // the market has not opened: no volume ratio
  EXPECT_EQ(1, StockTickerCallBack(unknown, 1, rec));
  for (BYTE b : rec) EXPECT_EQ(0, b);
}

}  // namespace
