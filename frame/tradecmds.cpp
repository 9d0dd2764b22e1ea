// The trading commands of the internal URLs: "jy/" and "jylogin/" open trading, or run the
// page's trading function of the trading host once its account is logged in.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/editions.h"
#include "extlibs/jelk/jelkrecords.h"
#include "frame/innercmds.h"
#include "frame/mainframe.h"
#include "login/accountkinds.h"
#include "trade/modulehost.h"

int g_nJyRequestedKind = 0;

namespace innercmd {

void Trade(const char* c, size_t) {
  // 1. The requested trade account kind: 0 for "jy/", the digit after "jylogin/".
  const bool login = strncasecmp(c, "jylogin/", 8) == 0;
  g_nJyRequestedKind = login && std::isdigit(static_cast<unsigned char>(c[8])) ? c[8] - '0' : 0;
  // 2-3. The unified-account binding step and the grid switch belong to broker editions 19 and
  // 23 (this edition's broker number is 0).
  CWnd* main = g_pMainFrame && g_pMainFrame->GetSafeHwnd() ? g_pMainFrame : nullptr;
  if (!main) return;
  // 5. The futures order module.
  if (g_nJyRequestedKind == 5 && g_CTPWTVersion) {
    // Waits for the unified-account mode's trade-login window (ShowTradeLoginWindow).
    if (login && !IsCtpJyLogin()) g_pMainFrame->TradeLoginToPage3();
    else main->SendMessage(WM_COMMAND, 33001, 0);
    return;
  }
  // 6. The trading host.
  const ModuleEntryPointers& e = g_ModuleEntry;
  if (!e.pJelk_GetJyStatus) return;
  const int status = e.pJelk_GetJyStatus(nullptr, nullptr, 0);
  if (!(status & JELK_STATUS_LOGGED_IN)) {
    if (strncasecmp(c, "jy/closejy", 10) != 0) main->PostMessage(WM_COMMAND, 33029, 0);
    return;
  }
  g_pMainFrame->ShowAssistBarPage(2);
  if (status & 0x02) return;
  if (!e.pJelk_DoBrannokGN) return;
  char command[kJelkPageCommandSize] = {};
  std::snprintf(command, sizeof command, "%s%.255s", kJelkPagePrefix, c);
  char answer[kJelkPageCommandSize] = {};
  int answerLen = 0;   // the answer is not read
  e.pJelk_DoBrannokGN(kJelkFnPageFunction, command, sizeof command, answer, &answerLen, 0);
}

}  // namespace innercmd
