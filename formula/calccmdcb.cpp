// CalcCmdCallBack: the commands outside modules give the program, each one entry of a table; most
// post to the main frame. Commands whose target window or module is not built yet do nothing and
// answer 0 ("nothing done").
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/applogs.h"
#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/funchelp.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "comm/dsconnect.h"
#include "comm/refreshqueue.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/names.h"
#include "records/barrecord.h"
#include "datastore/hisbars.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "extlibs/ostrid/ostrid.h"
#include "extlibs/umbrel/umbrel.h"
#include "info/openers/urlopen.h"
#include "login/logodlg.h"
#include "formula/calcstock.h"
#include "formula/hostcallbacks.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/sys/clock.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/strategystore.h"
#include "trade/tradecheck.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

CalcCmdState g_CalcCmdState{};

HWND CalcMainFrame() {
  CWinApp* app = AfxGetApp();
  CWnd* w = app ? app->m_pMainWnd : nullptr;
  HWND h = w ? w->GetSafeHwnd() : nullptr;
  return h && IsWindow(h) ? h : nullptr;
}

namespace {

constexpr int kMaxListed = 9900;
constexpr int kMaxExtra = 50;
constexpr int kPostedRing = 8;
// The refresh queue's kinds of the lists handed to views (40) and to the trading window (43), and
// the longest code text or caption that travels with them.
constexpr int kListKindKeys = 6, kListKindOne = 7, kListKindNumbered = 8;
constexpr int kTradeSectorsKind = 43;
constexpr size_t kListTextMax = 39;

// The lists of commands 9 and 14 travel by address in a posted message: each post takes the next
// of a few buffers, so that a list stays intact until the frame has handled its message even when
// further calls come first.
int g_PostedBuf[kPostedRing][kMaxListed];
int g_PostedNext = 0;

struct Call {
  const char* code;
  short setcode;
  const char* data;
  int len;
  short cmd;
  short arg;
  DWORD value;
};

bool HasData(const Call& c) { return c.data && c.len >= 1; }

int Default(const Call& c) {
  HWND frame = CalcMainFrame();
  if (!frame) return 0;
  PostMessage(frame, kMsgPluginCommand, static_cast<WPARAM>(static_cast<WORD>(c.cmd)),
              static_cast<LPARAM>(c.value));
  return 1;
}

// 8: a text window through the information library, then as the default command.
int ShowText(const Call& c) {
  // The 366-byte head (+59 the title before the first '|' within 200 bytes, else "详细信息";
  // +362 the text length) and the text.
  const size_t len = HasData(c) ? strnlen(c.data, static_cast<size_t>(c.len)) : 0;
  std::vector<char> rec(366 + len + 1, 0);
  const char* bar = len ? FindGbChar(c.data, std::min<size_t>(len, 200), '|') : nullptr;
  if (bar) std::memcpy(rec.data() + 59, c.data, static_cast<size_t>(bar - c.data));
  else std::memcpy(rec.data() + 59, "详细信息", std::strlen("详细信息"));
  const int32_t textLen = static_cast<int32_t>(len);
  std::memcpy(rec.data() + 362, &textLen, sizeof textLen);
  if (len) std::memcpy(rec.data() + 366, c.data, len);
  INFO_CarryoutFunc(2, rec.data(), static_cast<int>(rec.size()), nullptr, nullptr);
  return Default(c) ? 1 : 0;
}

// 9, 14: the key list as indices, posted by address.
int PostList(const Call& c) {
  if (!IsStoreLoaded() || !HasData(c)) return 0;
  std::vector<int> list = KeysToIndices(c.data, c.len, kMaxListed, false);
  HWND frame = CalcMainFrame();
  if (!frame) return 0;
  int* buf = g_PostedBuf[g_PostedNext];
  g_PostedNext = (g_PostedNext + 1) % kPostedRing;
  std::memcpy(buf, list.data(), list.size() * sizeof(int));
  g_CalcCmdState.posted = list;
  PostMessage(frame, kMsgPluginCommand,
              static_cast<WPARAM>(list.size() * 65536 + static_cast<WORD>(c.cmd)),
              reinterpret_cast<LPARAM>(buf));
  return 1;
}

HWND LoginWindow() {
  HWND h = g_pCurLoginWnd ? g_pCurLoginWnd->GetSafeHwnd() : nullptr;
  return h && IsWindow(h) ? h : nullptr;
}

bool BeginsNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

TreeMaximizedQuery s_treeMaximized = nullptr;

// 15: with the main frame, mode 2 while trading is logged in or arg is 2, else mode 1; without
// it, the login window's "reenter" and "quitall" links close that window.
int OpenUrl(const Call& c) {
  std::string url = HasData(c) ? std::string(c.data, strnlen(c.data, static_cast<size_t>(c.len))) : "";
  g_DebugLog.WriteLog("SWITCH_OPENURL,%s", url.c_str());
  if (HWND frame = CalcMainFrame()) {
    if (IsTradeLoggedIn() || g_nTradeWndState == 2 || c.arg == 2) {
      OpenURL(frame, url.c_str(), 2);
      return 1;
    }
    const bool internal = BeginsNoCase(url, "HTTP://WWW.TREEID/") || BeginsNoCase(url, "HTTP://TREEID/");
    if (!internal && s_treeMaximized && s_treeMaximized()) {
      AppMessageBox(frame, "独立交易方式和交易全屏状态下,不能使用此功能", MB_ICONWARNING);
      return 1;
    }
    OpenURL(frame, url.c_str(), 1);
    return 1;
  }
  HWND login = LoginWindow();
  if (!login) return 1;
  const char* const kTree = "http://www.treeid/";
  if (!BeginsNoCase(url, kTree)) return 1;
  const std::string rest = url.substr(std::strlen(kTree));
  const bool reenter = strcasecmp(rest.c_str(), "reenter") == 0;
  if (reenter || strcasecmp(rest.c_str(), "quitall") == 0) {
    if (reenter) g_bReLogin = 1;
    PostMessage(login, WM_COMMAND, IDCANCEL, 0);
  }
  return 1;
}

// 17: the day files of the listed securities (list kind 6, command 33659 to the main window), or
// without a list the named security's day file completed up to the code-table date.
int ShowOrEnsure(const Call& c) {
  if (HasData(c)) {
    if (!IsStoreLoaded()) return 1;
    std::vector<int> list = KeysToIndices(c.data, c.len, kMaxListed, false);
    if (!list.empty()) RequestDayFilesOfList(list.data(), static_cast<int>(list.size()));
    return 1;
  }
  if (c.code) EnsureLocalDayData(c.setcode, c.code, g_lCodeTableDate);
  return 1;
}

int LogLine(const Call& c) {
  if (HasData(c)) g_DebugLog.WriteLog("%.*s", c.len, c.data);
  return 1;
}

int ReloadMarks(const Call& c) {
  HWND frame = CalcMainFrame();
  if (!IsStoreLoaded()) return 1;
  if (!frame) return 0;
  g_pHqDataMgr->LoadStockMarks();
  g_pHqDataMgr->LoadExtStockMarks();
  LoadBlockCache();
  g_CalcCmdState.changeFlags[0] = TRUE;
  PostMessage(frame, kMsgSectorsChanged, 0, 0);
  return 1;
}

int ReadChangeFlag(const Call& c) {
  if (c.arg < 0 || c.arg > 2) return 0;
  BOOL was = g_CalcCmdState.changeFlags[c.arg];
  g_CalcCmdState.changeFlags[c.arg] = FALSE;
  return was ? 1 : 0;
}

int SendToFrame(const Call& c) {
  // Waits for the independent-trading frame (none is built): nothing is to be sent while it
  // exists.
  HWND frame = CalcMainFrame();
  if (!frame) return 0;
  SendMessage(frame, kMsgPluginCommand, 29, static_cast<LPARAM>(c.value));
  return 1;
}

int IsMyStock(const Call& c) {
  const StockInfo* s = FindCalcStock(c.code, c.setcode);
  return s && IsZxgGp(s) ? 1 : 0;
}

// The quote-only installations of winyyb.cfg keep my-stocks as they are.
bool MyStocksLocked() {
  char yyb[MAX_PATH * 2];
  std::snprintf(yyb, sizeof yyb, "%swinyyb.cfg", g_ProgramDir);
  return GetPrivateProfileInt("YYB", "InitAutoConnectHQ", 0, yyb) != 0 ||
         GetPrivateProfileInt("YYB", "ShareMode", 0, yyb) >= 1;
}

int AddMyStock(const Call& c) {
  if (MyStocksLocked()) return 1;
  if (const StockInfo* s = FindCalcStock(c.code, c.setcode)) {
    std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
    AddGpToBlock(0, code.c_str(), s->nMarket, TRUE);
  }
  for (BOOL& f : g_CalcCmdState.changeFlags) f = TRUE;
  return 1;
}

int TreeMaximized(const Call&) { return s_treeMaximized && s_treeMaximized() ? 1 : 0; }

int NotifyHome(const Call& c) {
  (void)c;
  if (!CalcMainFrame()) return 0;
  NotifyHomeViews();
  return 1;
}

int CancelLogin(const Call& c) {
  if (HWND login = LoginWindow()) PostMessage(login, WM_COMMAND, IDCANCEL, 0);
  return 1;
}

int PostFrame5404(const Call& c) {
  HWND frame = CalcMainFrame();
  if (!frame) return 0;
  PostMessage(frame, WM_COMMAND, 5404, 0);
  return 1;
}

// 39, 59: the extra watch lists of the frame's batch quote requests.
int SetExtraList(const Call& c) {
  if (!IsStoreLoaded() || !HasData(c)) return 1;
  const bool domestic = c.cmd == 39;
  std::vector<int> keep;
  for (int k = 0; k + 7 <= c.len; k += 7) {
    int market = static_cast<unsigned char>(c.data[k]);
    if ((market <= 1) != domestic) continue;
    std::vector<int> one = KeysToIndices(c.data + k, 7, 1, false);
    if (!one.empty() && static_cast<int>(keep.size()) < kMaxExtra) keep.push_back(one[0]);
  }
  (domestic ? g_CalcCmdState.extraDomestic : g_CalcCmdState.extraExt) = keep;
  return keep.empty() ? 0 : 1;
}

// The code text or caption that travels with a list: at most 39 bytes, whole characters.
std::string ListText(const char* text, size_t len) {
  return std::string(text, WholeCharBytes(text, std::min(len, kListTextMax)));
}

std::string CodeText(const Call& c) { return c.code ? ListText(c.code, strnlen(c.code, kListTextMax)) : std::string(); }

// The first open view of the class, null when none is open.
HWND OpenViewOfClass(const char* className) {
  for (CView* v : g_ViewManager.m_views)
    if (IsObjectOfClass(v, className) && v->GetSafeHwnd()) return v->GetSafeHwnd();
  return nullptr;
}

// 40: a list for a view (arg 1 the quote-grid view, 7 the custom-layout view, 8 the chip-analysis
// view, else the main window) through the refresh queue as 4080 with its code text or caption:
// value 1 the named security (list kind 7, mode 2), value 2 the number before the first '|' with
// the text after it as caption (kind 8, mode 0), else the key list (kind 6).
int ListToView(const Call& c) {
  if (!IsStoreLoaded()) return 1;
  HWND target = nullptr;
  if (c.arg == 1) {
    target = OpenViewOfClass("CGridView");
  } else if (c.arg == 7) {
    target = OpenViewOfClass("CComView2");
  } else if (c.arg == 8) {
    // Waits for the chip-analysis module: its view takes the list.
    return 1;
  } else {
    target = CalcMainFrame();
  }
  std::vector<int> list;
  int kind = kListKindKeys, mode = c.arg == 7 ? 0 : 1;
  std::string text = CodeText(c);
  if (c.value == 1) {
    kind = kListKindOne;
    mode = 2;
    const StockInfo* s = FindCalcStock(c.code, c.setcode);
    if (s) list.push_back(g_pHqDataMgr->GetIndexOf(s));
  } else if (c.value == 2) {
    kind = kListKindNumbered;
    mode = 0;
    const std::string data = HasData(c) ? std::string(c.data, strnlen(c.data, static_cast<size_t>(c.len))) : "";
    const char* bar = FindGbChar(data.c_str(), data.size(), '|');
    const size_t at = bar ? static_cast<size_t>(bar - data.c_str()) : data.size();
    if (at > 0) list.push_back(std::atoi(data.substr(0, at).c_str()));
    text = bar ? ListText(bar + 1, data.size() - at - 1) : std::string();
  } else if (HasData(c)) {
    list = KeysToIndices(c.data, c.len, kMaxListed, true);
  }
  if (!target || list.empty() || !g_pRefreshQueue) return 1;
  g_pRefreshQueue->AddRequest(target, kMsgViewList, static_cast<WORD>(c.arg), kind, 0, list.data(),
                              static_cast<int>(list.size()), mode, text.c_str());
  return 1;
}

int HomeShowGN(const Call& c) {
  if (!g_ModuleEntry.pQel_ShowGN) return 0;
  BYTE out[1024] = {};
  return g_ModuleEntry.pQel_ShowGN(c.arg, 0, 0, 0, out, static_cast<int>(c.value)) ? 1 : 0;
}

int TradeSectors(const Call& c) {
  if (!IsStoreLoaded()) return 1;
  std::vector<int> list = HasData(c) ? KeysToIndices(c.data, c.len, kMaxListed, true) : std::vector<int>();
  g_DebugLog.WriteLog("SWITCH_WTBKDATA,nCnt:%d", static_cast<int>(list.size()));
  HWND frame = CalcMainFrame();
  if (list.empty()) {
    if (frame) PostMessage(frame, kMsgTradeSectors, static_cast<WPARAM>(c.arg), static_cast<LPARAM>(c.value));
    return 1;
  }
  if (frame && g_pRefreshQueue) {
    const std::string text = CodeText(c);
    g_pRefreshQueue->AddRequest(frame, kMsgTradeSectors, static_cast<WORD>(c.arg), kTradeSectorsKind, 0,
                                list.data(), static_cast<int>(list.size()), 0, text.c_str());
  }
  return 1;
}

// 50: the main window's refresh command over the list, which lives only during the send.
int RefreshQuotes(const Call& c) {
  if (!IsStoreLoaded() || !HasData(c)) return 1;
  std::vector<int> list = KeysToIndices(c.data, c.len, kMaxListed, false);
  HWND frame = CalcMainFrame();
  if (list.empty() || !frame) return 1;
  g_RefreshList.pIndices = list.data();
  g_RefreshList.nCount = static_cast<int>(list.size());
  SendMessage(frame, WM_COMMAND, kCmdRefreshQuotes, 0);
  g_RefreshList = RefreshList{};
  return 1;
}

// 53: "name|text" or a name alone, at most 99 bytes.
int FuncHelp(const Call& c) {
  if (!HasData(c)) return 0;
  const std::string data(c.data, strnlen(c.data, std::min<size_t>(static_cast<size_t>(c.len), 99)));
  const char* bar = FindGbChar(data.c_str(), data.size(), '|');
  const size_t at = bar ? static_cast<size_t>(bar - data.c_str()) : data.size();
  const std::string name = data.substr(0, at), text = bar ? data.substr(at + 1) : std::string();
  ShowFuncHelp(name.c_str(), text.c_str());
  return 1;
}

// 54: the local data checked before a calculation on the security, then a quote refresh.
int EnsureData(const Call& c) {
  const StockInfo* s = FindCalcStock(c.code, c.setcode);
  if (!s) return 0;
  const BOOL ext = s->nMarket > 1 || c.value != 0;
  if (ext && !g_bHostOnline[1]) ConnectDsHost(1, nullptr, 0);
  const std::string name(s->Name, strnlen(s->Name, sizeof s->Name));
  if (!CheckLocalDataReady(CalcMainFrame(), ext, c.arg, FALSE, name.c_str())) return 0;
  RefreshAllQuotesIfDue(300, g_bHostOnline[1].load());
  return 1;
}

int Attention(const Call& c) {
  static DWORD last = 0;
  HWND frame = CalcMainFrame();
  if (!frame || GetForegroundWindow() == frame) return 1;
  DWORD now = GetTickCount();
  if (last != 0 && now - last < 1000) return 1;
  last = now;
  FLASHWINFO flash{sizeof(FLASHWINFO), frame, FLASHW_ALL, 7, 100};
  FlashWindowEx(&flash);
  MessageBeep(0);
  return 1;
}

int Nothing(const Call&) { return 1; }

int ReloadSectors(const Call& c) {
  LoadBlockCache();
  for (BOOL& f : g_CalcCmdState.changeFlags) f = TRUE;
  return 1;
}

KlineScreenHook s_klineScreen = nullptr;

// The first date of the security's local day file (32-byte bars, the date first); 0 when none.
LONG FirstLocalDayDate(const StockInfo* s) {
  char path[MAX_PATH * 2];
  if (!s || !GetLocalBarFilePath(s, hisperiod::kDay, path, sizeof path)) return 0;
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  BarRecord bar{};
  const bool got = std::fread(&bar, sizeof bar, 1, f) == 1;
  std::fclose(f);
  return got ? +bar.lDate : 0;
}

// 70: the sandbox date; 9999 picks a random trading date from the first date of the active
// view's day file up to before the code-table date.
int Sandbox(const Call& c) {
  LONG date = static_cast<LONG>(c.value);
  if (c.value == 9999) {
    const int index = GetComViewCurGp();
    const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    static std::mt19937 random{std::random_device{}()};
    date = PickSandboxDate(FirstLocalDayDate(s), g_lCodeTableDate, random);
    if (date == 0) return 1;
  }
  g_CalcCmdState.lSandboxDate = date;
  g_CalcCmdState.lSandboxSeconds = 0;
  g_CalcCmdState.bSandbox = g_CalcCmdState.lSandboxDate >= 1;
  g_CalcCmdState.bSandboxStart = g_CalcCmdState.bSandbox && c.arg >= 1;
  if (HWND view = s_klineScreen ? s_klineScreen() : nullptr) PostMessage(view, kUmLockDates, 0, 0);
  return g_CalcCmdState.lSandboxDate;
}

int KLineScreen(const Call& c) {
  HWND view = s_klineScreen ? s_klineScreen() : nullptr;
  if (!view) return 0;
  SendMessage(view, kUmBroadcast2239, 0, 0);
  return g_CalcCmdState.lSandboxDate;
}

int StrategyCommand(const Call& c) {
  g_StrategyStore.Command(static_cast<int>(c.value));
  return Default(c);
}

int BrokerAccount(const Call& c) {
  // Waits for the embedded broker terminal module (Elvask): its account name.
  return 0;
}

int AddToSector(const Call& c) {
  const int n = c.code ? FindCustomBlock(c.code) : -1;
  if (n < 0 || !HasData(c)) return 0;
  bool added = false;
  for (int index : KeysToIndices(c.data, c.len, kMaxListed, false)) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
    if (AddGpToBlock(n + 2, code.c_str(), s->nMarket, FALSE)) added = true;
  }
  if (added) {
    LoadBlockCache();
    for (BOOL& f : g_CalcCmdState.changeFlags) f = TRUE;
    if (HWND frame = CalcMainFrame()) PostMessage(frame, kMsgSectorsChanged, 0, 0);
  }
  return 0;
}

InnerLinkDispatcher s_innerLink = nullptr;

int InnerLink(const Call& c) {
  if (!HasData(c) || !s_innerLink) return 0;
  const std::string url = UrlDecode(std::string(c.data, strnlen(c.data, static_cast<size_t>(c.len))));
  return s_innerLink(url.c_str());
}

}  // namespace

void SetInnerLinkDispatcher(InnerLinkDispatcher dispatch) { s_innerLink = dispatch; }
void SetKlineScreenHook(KlineScreenHook hook) { s_klineScreen = hook; }
void SetTreeMaximizedQuery(TreeMaximizedQuery query) { s_treeMaximized = query; }

LONG PickSandboxDate(LONG first, LONG last, std::mt19937& random) {
  const LONG span = first > 0 ? SubLongTime(last, first) : 0;
  if (span < 1) return 0;
  LONG date;
  do {
    date = AddLongTime_ExceptWeekend(first, static_cast<int>(random() % static_cast<unsigned>(span)));
  } while (date >= last);
  return date;
}

namespace {

struct CommandEntry {
  short cmd;
  int (*run)(const Call&);
};

const CommandEntry kCommands[] = {
    {8, ShowText},        {9, PostList},        {14, PostList},       {15, OpenUrl},
    {17, ShowOrEnsure},   {19, LogLine},        {20, ReloadMarks},    {21, ReadChangeFlag},
    {29, SendToFrame},    {31, IsMyStock},      {32, AddMyStock},     {35, TreeMaximized},
    {36, NotifyHome},     {37, CancelLogin},    {38, PostFrame5404},  {39, SetExtraList},
    {40, ListToView},     {42, HomeShowGN},     {43, TradeSectors},   {50, RefreshQuotes},
    {53, FuncHelp},       {54, EnsureData},     {56, Attention},      {57, Default},
    {58, Nothing},        {59, SetExtraList},   {69, ReloadSectors},  {70, Sandbox},
    {71, KLineScreen},    {82, StrategyCommand}, {87, BrokerAccount}, {88, AddToSector},
    {89, InnerLink},
};

}  // namespace

int CalcCmdCallBack(char* code, short setcode, char* data, int len, short cmd, short arg,
                    DWORD value) {
  // The platform has no per-module state: the call runs in the program's own.
  CalcCmdState& st = g_CalcCmdState;
  std::memset(st.acCode, 0, sizeof st.acCode);
  if (code) std::strncpy(st.acCode, code, sizeof st.acCode - 1);
  st.nSetcode = setcode;
  st.posted.clear();
  Call c{code, setcode, data, len, cmd, arg, value};
  for (const CommandEntry& e : kCommands)
    if (e.cmd == cmd) return e.run(c);
  return Default(c);
}
