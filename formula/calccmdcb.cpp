// CalcCmdCallBack: the commands outside modules give the program, each one entry of a table; most
// post to the main frame. Commands whose target window or module is not built yet do nothing and
// answer 0 ("nothing done").
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/applogs.h"
#include "app/appdirs.h"
#include "app/util/gbtext.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/ostrid/ostrid.h"
#include "formula/calcstock.h"
#include "formula/hostcallbacks.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/sys/clock.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "trade/modulehost.h"
#include "trade/strategystore.h"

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

int OpenUrl(const Call& c) {
  std::string url = HasData(c) ? std::string(c.data, strnlen(c.data, static_cast<size_t>(c.len))) : "";
  g_DebugLog.WriteLog("SWITCH_OPENURL,%s", url.c_str());
  // Waits for the main frame: OpenURL with mode 2 (trading logged in, trade-window state 2 or
  // arg 2) or mode 1 (the tree links, or any link while the function tree is not at full height,
  // else the refusal "独立交易方式和交易全屏状态下,不能使用此功能"); without the frame, the login
  // window's "reenter" / "quitall" links.
  return 0;
}

int ShowOrEnsure(const Call& c) {
  // Waits for the quote grid's outside list (kind 6) and its command 33659, which the grid has
  // not yet, and, without data, the local data manager's EnsureLocalDayData.
  return 0;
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
  // Waits for the trading frames: nothing is sent while the independent-trading frame exists.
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

int TreeMaximized(const Call& c) {
  // Waits for the function tree: CTreeBar::IsMaximized.
  return 0;
}

int NotifyHome(const Call& c) {
  // Waits for the home-page views: NotifyHomeViews.
  return 0;
}

int CancelLogin(const Call& c) {
  // Waits for the login window: its cancel command.
  return 0;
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

int ListToView(const Call& c) {
  if (!IsStoreLoaded()) return 1;
  // Waits for the refresh queue and the views: CRefreshQueue::AddRequest with message 4080 to the
  // quote grid (arg 1), the custom layout (7), the chip analysis (8) or the main window.
  return 0;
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
  // Waits for the refresh queue: message 4083 with the list and the code text.
  return 0;
}

int RefreshQuotes(const Call& c) {
  if (!IsStoreLoaded() || !HasData(c)) return 1;
  // Waits for the main window's refresh trigger: command 33303 with the list.
  return 0;
}

int FuncHelp(const Call& c) {
  if (!HasData(c)) return 0;
  // Waits for the help dialog: ShowFuncHelp (name, text) over "ihelp.dat".
  return 0;
}

int EnsureData(const Call& c) {
  if (!FindCalcStock(c.code, c.setcode)) return 0;
  // Waits for the main frame: the extended host's connection, CheckLocalDataReady and
  // RefreshAllQuotesIfDue.
  return 0;
}

int Attention(const Call& c) {
  static DWORD last = 0;
  HWND frame = CalcMainFrame();
  if (!frame || GetForegroundWindow() == frame) return 1;
  DWORD now = GetTickCount();
  if (last != 0 && now - last < 1000) return 1;
  last = now;
  // Waits for the window layer: FlashWindow seven times 100 ms apart; the beep is given.
  MessageBeep(0);
  return 1;
}

int Nothing(const Call&) { return 1; }

int ReloadSectors(const Call& c) {
  LoadBlockCache();
  for (BOOL& f : g_CalcCmdState.changeFlags) f = TRUE;
  return 1;
}

int Sandbox(const Call& c) {
  if (c.value == 9999) {
    // Waits for the K-line chart: the active view's security and the first date of its local
    // day file for the random trading date.
    return g_CalcCmdState.lSandboxDate;
  }
  g_CalcCmdState.lSandboxDate = static_cast<LONG>(c.value);
  g_CalcCmdState.bSandbox = g_CalcCmdState.lSandboxDate >= 1;
  g_CalcCmdState.bSandboxStart = g_CalcCmdState.bSandbox && c.arg >= 1;
  // Waits for the views: the active view made the K-line screen, message 2248 posted to it.
  return g_CalcCmdState.lSandboxDate;
}

int KLineScreen(const Call& c) {
  // Waits for the views: the K-line screen and its message 2239; none is active.
  return 0;
}

int StrategyCommand(const Call& c) {
  g_StrategyStore.Command(static_cast<int>(c.value));
  return Default(c);
}

int BrokerAccount(const Call& c) {
  // Waits for the embedded broker terminal: its account name.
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
