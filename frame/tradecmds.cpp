// The trading commands of the internal URLs: the broker terminal's command texts ("VORBJY_"),
// quotes beside trading ("hqjy"), the login window's outside-account sign-in ("thirdlogin_"),
// "jy/" and "jylogin/" (open trading, or run the page's trading function of the trading host once
// its account is logged in), the trading layout ("flatjy") and the broker-run module's switches.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/imcommand.h"
#include "app/qsedition.h"
#include "app/util/appmsgbox.h"
#include "extlibs/jelk/jelkrecords.h"
#include "frame/innercmds.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/openers/urlopen.h"
#include "login/accountkinds.h"
#include "login/logodlg.h"
#include "login/logodlgunified.h"
#include "login/unifiedaccount.h"
#include "trade/modulehost.h"

int g_nJyRequestedKind = 0;
QsRunEntries g_QsRun;

namespace {

constexpr UINT kCmdOpenTrading = 33029;
constexpr UINT kCmdQuoteGrid = 33039;
constexpr UINT kCmdFuturesTrading = 33001;
constexpr UINT kCmdBindAccount = 33051;
constexpr int kTradeTreePage = 2;

CWnd* Main() { return g_pMainFrame && g_pMainFrame->GetSafeHwnd() ? g_pMainFrame : nullptr; }

bool StartsNoCase(const char* s, const char* prefix) {
  return strncasecmp(s, prefix, std::strlen(prefix)) == 0;
}

// The order fields after "BUY_" or "SELL_": market, code, name, price, quantity at "|", each
// at most 255 bytes.
std::string OrderText(const char* type, const char* fields) {
  char parts[5][256] = {};
  const char* p = fields;
  for (int i = 0; i < 5 && *p; ++i) {
    const char* bar = std::strchr(p, '|');
    const size_t len = bar ? static_cast<size_t>(bar - p) : std::strlen(p);
    std::snprintf(parts[i], sizeof parts[i], "%.*s", static_cast<int>(len < 255 ? len : 255), p);
    if (!bar) break;
    p = bar + 1;
  }
  const int market = std::atoi(parts[0]);
  const float price = static_cast<float>(std::atof(parts[3]));
  const long volume = std::atol(parts[4]);
  char text[1024];
  std::snprintf(text, sizeof text,
                "COMM=COMM_QUERY_ENTRUST|TYPE=%s|EXCHANGETYPE=%d|STOCKCODE=%s|STOCKNAME=%s|PRICE=%.3f|VOLUME=%ld",
                type, 2 - market, parts[1], parts[2], static_cast<double>(price), volume);
  return text;
}

bool IsOrderCommand(const char* command) {
  return StartsNoCase(command, "COMM=COMM_QUERY_ENTRUST|TYPE=BUY|") ||
         StartsNoCase(command, "COMM=COMM_QUERY_ENTRUST|TYPE=SELL|");
}

}  // namespace

BOOL HostTerminalCommand(const char* command, BOOL showError) {
  const ModuleEntryPointers& e = g_ModuleEntry;
  if (!command || !e.pJelk_DoBrannokGN || !e.pJelk_GetJyStatus) return FALSE;
  CWnd* main = Main();
  if (!(e.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN)) {
    if (main) main->PostMessage(WM_COMMAND, kCmdOpenTrading, 0);
    return FALSE;
  }
  char text[kJelkTerminalCommandSize] = {};
  std::snprintf(text, sizeof text, "%s", command);
  char answer[256] = {};
  int answerLen = sizeof answer;
  const int r = e.pJelk_DoBrannokGN(kJelkFnTerminalCommand, text, static_cast<int>(std::strlen(text)) + 1, answer,
                                    &answerLen, 0);
  if (r == 1) return TRUE;
  // The ticket shows its own outcome; a command the host does not offer is said here.
  if (showError && answerLen > 0 && !IsOrderCommand(command))
    AppMessageBox(main ? main->GetSafeHwnd() : nullptr, answer, MB_ICONINFORMATION);
  return FALSE;
}

namespace {
const bool g_hostCommandHooked = (g_pHostTerminalCommand = HostTerminalCommand, true);
}  // namespace

std::string TerminalCommandText(const char* sub) {
  const std::string text = sub ? sub : "";
  const char* s = text.c_str();
  if (text == "ADDUSER") return "COMM=COMM_ADDUSER";
  if (StartsNoCase(s, "CHANGEUSER_")) return "COMM=COMM_CHANGEUSER|VALUE=" + text.substr(11);
  if (StartsNoCase(s, "DELETEUSER_")) return "COMM=COMM_DELETEUSER|VALUE=" + text.substr(11);
  // The character after the type is a separator; a bare type has no fields.
  if (StartsNoCase(s, "BUY")) return OrderText("BUY", text.size() > 4 ? s + 4 : "");
  if (StartsNoCase(s, "SELL")) return OrderText("SELL", text.size() > 5 ? s + 5 : "");
  for (const char* word : {"TRADECANCEL", "STKASSET", "XJGJ", "FUNDBUY", "FUNDSELL", "XGSG", "THB1", "THB2"})
    if (text == word) return "COMM=COMM_QUERY_ENTRUST|TYPE=" + text;
  return "COMM=COMM_SUBFUNC|TYPE=" + text;
}

BOOL TradeEditionSteps(int edition, int kind) {
  // The binding step: a unified account without a sub-account of the kind asks to bind one.
  if (g_bOneAccountMode && (edition == 19 || edition == 23)) {
    bool bound = false;
    const std::vector<SubAccountRecord>& subs = OneAccountRecords();
    const size_t count = std::min<size_t>(subs.size(), g_OneAccountHead.wCount);
    for (size_t i = 0; i < count && !bound; ++i) bound = subs[i].wHostType == kind;
    if (!bound) {
      CWnd* main = Main();
      if (!main) return TRUE;
      if (edition == 19) {
        if (AppMessageBox(main->GetSafeHwnd(), "您未关联该类型的交易帐号,是否立即关联？",
                          MB_YESNO | MB_ICONQUESTION) == IDYES) {
          main->SendMessage(WM_COMMAND, kCmdBindAccount, 0);
          OpenURL(main->GetSafeHwnd(), "http://www.treeid/py_webzx_webpage@binding", 1, 0, 0);
        }
      } else if (EmbUiSettings.AldroskBindJYLink[0]) {
        OpenURL(main->GetSafeHwnd(), EmbUiSettings.AldroskBindJYLink, 1, 0, 0);
      }
      return TRUE;
    }
  }
  // Edition 19 switches the quote grid to the account kind's trading content.
  if (edition == 19) {
    GridSwitchFlag = 0;
    if (CView* grid = GetOrOpenView("Grid")) {
      if (kind == 5) grid->SendMessage(WM_COMMAND, 9308, 0);
      else grid->SendMessage(2229, 7, 0);
    }
    GridSwitchFlag = 1;
  }
  return FALSE;
}

void CMainFrame::ShowTradeLoginWindow() {
  if (RunUnifiedBindLogin(GetSafeHwnd(), nullptr) != IDOK) return;
  // The account logged in is traded on its page; the tree bar comes to the front.
  ShowTradingPage(g_CTPWTVersion && IsCtpJyLogin() ? 3 : 2);
  if (!m_bTreeBarMade) return;
  if (!m_wndTreeBar.IsWindowVisible()) ShowSideBar(m_wndTreeBar, TRUE);
  m_wndTreeBar.BringWindowToTop();
}

BOOL BrokerRunSwitch(const char* c) {
  if (!g_QsRun.pQS_Trigger || !EmbUiSettings.QSRun || !c) return FALSE;
  static const struct {
    const char* word;
    int code;
  } kSwitches[] = {{"addinwt_on", 2}, {"addinwt_off", 3}, {"lockwt_on", 4}, {"lockwt_off", 5}};
  for (const auto& s : kSwitches)
    if (strcasecmp(c, s.word) == 0) {
      g_QsRun.pQS_Trigger(s.code, 0);
      return TRUE;
    }
  return FALSE;
}

namespace innercmd {

void TerminalCommand(const char* c, size_t n) {
  ImCommand(TerminalCommandText(c + n).c_str(), TRUE);
}

void QuoteAndTrade(const char*, size_t) {
  CWnd* main = Main();
  if (!main) return;
  main->PostMessage(WM_COMMAND, kCmdQuoteGrid, 0);
  if (!g_ModuleEntry.pJelk_GetJyStatus) return;
  if (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN)
    g_pMainFrame->ShowFuncTreePage(kTradeTreePage);
  else
    main->PostMessage(WM_COMMAND, kCmdOpenTrading, 0);
}

void ThirdLogin(const char* c, size_t n) {
  if (!g_pCurLoginWnd || !::IsWindow(g_pCurLoginWnd->GetSafeHwnd())) return;
  g_pCurLoginWnd->PostMessage(UM_LOGIN_OUTSIDE_SIGNIN, static_cast<WPARAM>(std::atoi(c + n)), 0);
}

void FlatTrade(const char*, size_t) {
  CWnd* main = Main();
  if (!main || !g_ModuleEntry.pJelk_GetJyStatus) return;
  if (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN)
    Layout("padcode_JY1_ZQJY", 8);
  else
    main->PostMessage(WM_COMMAND, kCmdOpenTrading, 0);
}

void Trade(const char* c, size_t) {
  // 1. The requested trade account kind: 0 for "jy/", the digit after "jylogin/".
  const bool login = strncasecmp(c, "jylogin/", 8) == 0;
  g_nJyRequestedKind = login && std::isdigit(static_cast<unsigned char>(c[8])) ? c[8] - '0' : 0;
  // 2-3. The binding step and the grid switch of the broker editions that have them.
  if (TradeEditionSteps(GetQsEditionNumber(), g_nJyRequestedKind)) return;
  CWnd* main = Main();
  if (!main) return;
  // 5. The futures order module.
  if (g_nJyRequestedKind == 5 && g_CTPWTVersion) {
    if (g_bOneAccountMode && !IsCtpJyLogin()) g_pMainFrame->ShowTradeLoginWindow();
    else main->SendMessage(WM_COMMAND, kCmdFuturesTrading, 0);
    return;
  }
  // 6. The trading host.
  const ModuleEntryPointers& e = g_ModuleEntry;
  if (!e.pJelk_GetJyStatus) return;
  const int status = e.pJelk_GetJyStatus(nullptr, nullptr, 0);
  if (!(status & JELK_STATUS_LOGGED_IN)) {
    if (strncasecmp(c, "jy/closejy", 10) != 0) main->PostMessage(WM_COMMAND, kCmdOpenTrading, 0);
    return;
  }
  g_pMainFrame->ShowAssistBarPage(2);
  if (status & 0x02) return;   // the trading window is already in front
  if (!e.pJelk_DoBrannokGN) return;
  char command[kJelkPageCommandSize] = {};
  std::snprintf(command, sizeof command, "%s%.255s", kJelkPagePrefix, c);
  char answer[kJelkPageCommandSize] = {};
  int answerLen = 0;   // the answer is not read
  e.pJelk_DoBrannokGN(kJelkFnPageFunction, command, sizeof command, answer, &answerLen, 0);
}

}  // namespace innercmd
