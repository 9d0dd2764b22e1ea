// The internal commands that open page views, show securities and indicators, switch layouts,
// start plug-in functions, add to my-stocks and leave or restart the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "frame/childframe.h"
#include "frame/funcbarexpanddlg.h"
#include "frame/innercmds.h"
#include "frame/innerurl.h"
#include "frame/keyguydlg.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "login/logodlg.h"
#include "login/userrights.h"
#include "sectors/blocks/customblocks.h"
#include "app/rightsrecord.h"
#include "trade/optmodules.h"
#include "trade/strategystore.h"
#include "trade/temodulemgr.h"
#include "units/chartshared.h"
#include "units/frameservices.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

constexpr UINT kMsgRestoreWorkArea = 2128;   // wparam 0 restore, 1 the layout variant

// Null covers both a missing frame object and one whose window does not exist, so callers need
// only this one test before they post.
CWnd* Main() {
  return g_pMainFrame && g_pMainFrame->GetSafeHwnd() ? g_pMainFrame : nullptr;
}

bool PageAllowed(const char* command) { return CheckWebPageRight(Main(), command) != 0; }

void RestoreWorkArea() {
  if (CWnd* m = Main()) m->PostMessage(kMsgRestoreWorkArea, 0, 0);
}

// The view is opened before the work area is restored, and if it cannot be opened nothing else
// happens. The code is posted, so the view handles it after the command has returned; any text for
// it must therefore sit in PendingPages by then.
void PostToView(const char* typeName, WPARAM code, LPARAM l = 0) {
  CView* v = GetOrOpenView(typeName);
  if (!v) return;
  RestoreWorkArea();
  v->PostMessage(kMsgShowFunc, code, l);
}

const StockInfo* CurrentSecurity() {
  const int i = GetCurGpIndex();
  return i >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(i) : nullptr;
}

// A security key: the market, "#" and the code, or a market digit and the code.
const StockInfo* FindByKey(const char* key) {
  return g_pHqDataMgr && key && key[0] ? g_pHqDataMgr->FindStockBySetCode(key) : nullptr;
}

}  // namespace

namespace innercmd {

void Ignore(const char*, size_t) {}

void ExpandBigData(const char*, size_t) {
  if (!g_bBigData) return;
  g_bFuncBarExpanded = g_bFuncBarExpanded ? 0 : 1;
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) g_pMainFrame->ShowBigDataPanel(g_bFuncBarExpanded);
}

// The number in the command is one-based and the message zero-based: 1 posts 0, the plain restore,
// and 2 posts 1, the layout variant.
void HideControl(const char* c, size_t n) {
  if (CWnd* m = Main()) m->PostMessage(kMsgRestoreWorkArea, static_cast<WPARAM>(std::atoi(c + n) - 1), 0);
}

// The 9 is the length of the command word. A command no longer than that names no security, so the
// current one is added; otherwise the text after it is looked up as a key. Nothing is added or
// flagged when neither gives a security.
void AddToZxg(const char* c, size_t) {
  const StockInfo* s = std::strlen(c) <= 9 ? CurrentSecurity() : FindByKey(c + 9);
  if (!Main() || !s) return;
  AddGpToBlock(kZxgBlock, s->Code, s->nMarket, TRUE);
  g_bZxgChanged = 1;
  // Every block is flagged as changed, not just the one that was added to.
  for (auto& flag : g_bBlockChanged) flag = 1;
}

void DataBrowser(const char* c, size_t n) {
  struct Row {
    const char* word;
    const char* view;
  };
  static const Row kRows[] = {{"adv_", "DBAdv"},   {"hkadv_", "HKAdv"}, {"jjadv_", "JJAdv"},
                              {"lcadv_", "LCAdv"}, {"zqadv_", "ZQAdv"}, {"qhadv_", "QHAdv"}};
  if (!PageAllowed(c)) return;
  // Stored before the view gets its message, because the message carries only the code 1 and no
  // page text.
  PendingPages().advPage = c + n;
  for (const Row& r : kRows)
    if (strncasecmp(c, r.word, n) == 0 && std::strlen(r.word) == n) PostToView(r.view, 1);
}

void Cwzb(const char* c, size_t) {
  if (!PageAllowed(c)) return;
  RestoreWorkArea();
  GetOrOpenView("Cwzb");
}

// The command word selects the code and the text behind it becomes the page. The length test makes
// the whole word count: topichg2_ with n 9 can match only its own row and posts 12, while topichg_
// with n 8 posts 11. An unknown word leaves the pending topic as it was.
void Topic(const char* c, size_t n) {
  struct Row {
    const char* word;
    int code;
  };
  static const Row kRows[] = {{"topic_", 1},    {"topic2_", 2},    {"topic3_", 3},
                              {"topictp_", 4},  {"topicjj_", 5},   {"topicqh_", 6},
                              {"topiczq_", 7},  {"topichk_", 8},   {"topiclc_", 9},
                              {"topiczx_", 10}, {"topichg_", 11},  {"topichg2_", 12},
                              {"topicfav_", 13}, {"localtopic_", 14}, {"topicadv_", 15}};
  if (!PageAllowed(c)) return;
  for (const Row& r : kRows) {
    if (std::strlen(r.word) != n || strncasecmp(c, r.word, n) != 0) continue;
    PendingPages().topic = c + n;
    PostToView("Topic", static_cast<WPARAM>(r.code));
    return;
  }
}

void Script(const char* c, size_t n) {
  if (!PageAllowed(c)) return;
  const int code = strncasecmp(c, "localpy_", 8) == 0 ? 14 : strncasecmp(c, "pytp_", 5) == 0 ? 4 : 1;
  PendingPages().script = c + n;
  if (CView* v = GetOrOpenView("Py")) v->PostMessage(kMsgShowFunc, static_cast<WPARAM>(code), 0);
}

// Opens the F9 view for the current security, or for a default one when there is none. The word
// after the prefix gives the kind as its place in the table plus one, so hk is 2 and qh is 4; an
// unknown or empty word stays 0, the general case.
void Deep(const char* c, size_t n) {
  if (!PageAllowed(c)) return;
  static const char* const kKinds[] = {"gp", "hk", "jj", "qh", "if", "tf", "sm", "qslc", "zq"};
  int kind = 0;
  for (int i = 0; i < 9; ++i)
    if (strcasecmp(c + n, kKinds[i]) == 0) kind = i + 1;
  int index = GetCurGpIndex();
  if (index < 0 && g_pHqDataMgr) {
    struct Default {
      const char* code;
      short market;
    };
    // Used only when no security is current. The default follows the kind, so that the page opens
    // on a security of its own sort; kinds without an entry of their own, 0 included, fall back to
    // 601398 in market 1.
    const Default d = kind == 2 ? Default{"00001", 31} : kind == 4 ? Default{"CUL9", 30}
                    : kind == 5 ? Default{"IFL9", 47}  : kind == 6 ? Default{"TFL9", 47}
                                                       : Default{"601398", 1};
    index = g_pHqDataMgr->GetIndexByMarketCode(d.code, d.market);
  }
  const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return;
  // Broker edition 1 refuses securities outside markets 0 and 1; this edition's broker-edition
  // number is 0.
  const bool refused = (kind == 0 && !HasTickDetail(s)) || (g_QHVersion && !IsFuturesStock(s, TRUE));
  if (refused) {
    if (Main()) AppMessageBox(Main()->GetSafeHwnd(), "该品种无深度资料功能", MB_ICONWARNING);
    return;
  }
  // A qh request on a market 47 security whose code starts with TF is shown as kind 6, the same as
  // an explicit tf request.
  if (kind == 4 && s->nMarket == 47 && std::strncmp(s->Code, "TF", 2) == 0) kind = 6;
  PendingPages().topic = "deep";
  CView* v = GetOrOpenView("F9");
  if (!v) return;
  RestoreWorkArea();
  // Both messages carry the security's index in lParam. A known kind travels in wParam of its own
  // message; kind 0 uses the general message with code 1.
  if (kind) v->PostMessage(kMsgShowFuncGp, static_cast<WPARAM>(kind), index);
  else v->PostMessage(kMsgShowFunc, 1, index);
}

void Indicator(const char* c, size_t n) {
  // "zb_" 4 (indicator), "speczb_" 5 (special indicator), "exp_" 11 (expert system).
  const int kind = strncasecmp(c, "speczb_", 7) == 0 ? 5 : strncasecmp(c, "exp_", 4) == 0 ? 11 : 4;
  ShowKlineAnalysis(nullptr);
  ExecKeyGuyResult(kind, c + n, 0);
}

void Selection(const char* c, size_t n) {
  PendingPages().selection = c + n;
  // Sent, not posted: the handler must read the selection text before the next line clears it.
  // Clearing keeps the text from leaking into a later 33030 that comes from elsewhere.
  if (CWnd* m = Main()) m->SendMessage(WM_COMMAND, 33030, 0);
  PendingPages().selection.clear();
}

void BreedIndicator(const char* c, size_t n) {
  const char* text = c + n;
  // The last # separates the indicator, since the key in front may contain one itself.
  // 0#000001#MACD gives market 0, code 000001 and indicator MACD; 1600000#MACD gives market 1 and
  // code 600000.
  const char* hash = std::strrchr(text, '#');
  if (!hash || hash == text || !g_pHqDataMgr) return;
  const std::string key(text, static_cast<size_t>(hash - text));
  int market = 0;
  std::string code;
  const size_t inner = key.find('#');
  if (inner != std::string::npos) {
    market = std::atoi(key.substr(0, inner).c_str());
    code = key.substr(inner + 1);
  } else if (!key.empty()) {
    // This short form has room for one market digit, so markets from 10 up need the form with #.
    market = key[0] - '0';
    code = key.substr(1);
  }
  code = code.substr(0, 8);
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code.c_str(), static_cast<short>(market));
  if (!s) return;
  ShowGpInCurView(s->Code, s->nMarket, 0, 0);
  ShowKlineAnalysis(nullptr);
  ExecKeyGuyResult(4, hash + 1, 0);
}

// PadList is read as three runs in a row: S entries, then C entries, then the rest. The command
// word picks the run, the name is compared without case, and the first match wins.
void Layout(const char* c, size_t n) {
  const int S = PadSysCount, C = PadCloudCount;
  const int total = static_cast<int>(PadList.size());
  const bool cloudpad = n == 8 && strncasecmp(c, "cloudpad", 8) == 0;
  if (cloudpad) {
    // Waits for the cloud-calculation entries: the first flagged entry's page.
    return;
  }
  const int part = strncasecmp(c, "syspadcode_", 11) == 0 ? 1 : strncasecmp(c, "cloudpadcode_", 13) == 0 ? 2 : 0;
  const int from = part == 1 ? 0 : part == 2 ? S : S + C;
  const int to = part == 1 ? S : part == 2 ? S + C : total;
  int index = -1;
  for (int i = from; i < to && i < total; ++i)
    if (strcasecmp(PadList[static_cast<size_t>(i)].stem, c + n) == 0) {
      index = i;
      break;
    }
  CWnd* m = Main();
  if (index < 0 || !m) return;
  // Each run has its own command base, counted from the start of that run. With S 10 and C 5,
  // index 12 becomes 2702 and index 17 becomes 2102.
  const int command = part == 1 ? 2500 + index : part == 2 ? 2700 + (index - S) : 2100 + (index - S - C);
  m->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// Numbers are one-based: gnplug_view_3 posts 23503. A missing number or 0 is taken as the first
// plug-in.
void GnPlugin(const char* c, size_t n) {
  int k = std::atoi(c + n) - 1;
  if (k < 0) k = 0;
  const bool view = strncasecmp(c, "gnplug_view_", 12) == 0;
  if (CWnd* m = Main()) m->PostMessage(WM_COMMAND, static_cast<WPARAM>((view ? 23501 : 23401) + k), 0);
}

// Posts into the same two command ranges as GnPlugin, but the index found by name is already
// zero-based, so nothing is subtracted.
void PluginByName(const char* c, size_t n) {
  const bool view = strncasecmp(c, "pluginview_", 11) == 0;
  const int i = g_TEModuleMgr.FindPluginModule(c + n, view ? 2 : 1);
  if (i < 0) return;
  if (CWnd* m = Main()) m->PostMessage(WM_COMMAND, static_cast<WPARAM>((view ? 23501 : 23401) + i), 0);
}

void OpenStrategy(const char* c, size_t n) {
  if (g_StrategyStore.IsLoaded()) OpenStrategySlot(c + n, 1);
}

void Pool(const char* c, size_t n) {
  using ProcessPool = int (*)(const char* name, int action);
  auto process = reinterpret_cast<ProcessPool>(OptModuleEntry(kOptStockPool, "Harvol_ProcessPool"));
  if (!g_UserRight.bStockPoolRight || !process) return;
  const char* name = c + n;
  // 2 stands for opening and is the only action that first needs the Pool view; if that view
  // cannot be opened, the module is not called.
  int action = 2;
  if (strncasecmp(c, "stoppool_", 9) == 0) action = -1;
  else if (strncasecmp(c, "pausepool_", 10) == 0) action = 0;
  else if (strncasecmp(c, "runpool_", 8) == 0) action = 1;
  else if (!GetOrOpenView("Pool")) return;   // "openpool_": the pool view first
  process(name, action);
}

void Security(const char* c, size_t n) {
  const char* p = c + n;
  if (!g_pHqDataMgr) return;
  // Accepts null, so a lookup's result can be passed straight in and a security that was not found
  // shows nothing.
  auto show = [](const StockInfo* s, int flag) {
    if (s) ShowGpInCurView(s->Code, s->nMarket, flag, 0);
  };
  if (strncasecmp(c, "code_", 5) == 0) {
    show(g_pHqDataMgr->FindStockByCode(p, TRUE), 0);
  } else if (strncasecmp(c, "breedjj_", 8) == 0) {
    // The markets are tried in this order and the first one that has the code wins.
    for (short m : {33, 34, 56, 57, 58})
      if (const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(p, m)) return show(s, 0);
  } else if (strncasecmp(c, "breed_", 6) == 0) {
    show(FindByKey(p), 0);
  } else if (strncasecmp(c, "tozst_", 6) == 0) {
    show(FindByKey(p), 1);
  } else if (strncasecmp(c, "tloverlap_", 10) == 0) {
    // The keys are split at the first underscore, as in 0#000001_1#600000, so the first key must
    // not contain one. Both must be found before anything is changed.
    const char* us = std::strchr(p, '_');
    if (!us || us == p) return;
    const StockInfo* first = FindByKey(std::string(p, static_cast<size_t>(us - p)).c_str());
    const StockInfo* second = FindByKey(us + 1);
    if (!first || !second) return;
    // The second security is left here before the first is shown, since the show call takes only
    // one. The copy length is bounded by the source array, so a code that fills it without a
    // terminating zero is not read past its end.
    PendingOverlayStock.market = second->nMarket;
    std::snprintf(PendingOverlayStock.code, sizeof PendingOverlayStock.code, "%.*s",
                  static_cast<int>(strnlen(second->Code, sizeof second->Code)), second->Code);
    PendingOverlayStock.set = 1;
    show(first, 0);
  } else if (strncasecmp(c, "block_", 6) == 0) {
    ShowCustomBlockInGrid(p);
  } else if (strncasecmp(c, "dssc_", 5) == 0) {
    GetOrOpenView("Grid");
    if (CWnd* m = Main()) m->PostMessage(WM_COMMAND, static_cast<WPARAM>(9300 + std::atoi(p)), 0);
  } else if (strncasecmp(c, "HQGUI_", 6) == 0) {
    if (CView* v = GetOrOpenView("Grid")) v->PostMessage(6045, static_cast<WPARAM>(std::atoi(p)), 0);
  }
}

void RefreshAllHq(const char*, size_t) { RefreshStockQuotesIfDue(600); }

void CloseMyView(const char*, size_t) {
  CView* v = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
  if (!v) return;
  // The start-up frame is never closed (it refuses only the system menu's close itself).
  CFrameWnd* f = v->GetParentFrame();
  // Only queued here, so GoBack is called before this close message is handled. GoBack also runs
  // when the protected frame stays open.
  if (f && f->GetSafeHwnd() != g_hProtectedChildFrame) f->PostMessage(WM_CLOSE, 0, 0);
  g_ViewManager.GoBack();
}

// Any word other than reenter means a plain exit. Without a main window only the login window is
// cancelled.
void ReenterOrQuit(const char* c, size_t) {
  g_bRestartProgram = strcasecmp(c, "reenter") == 0 ? 1 : 0;
  CWnd* m = Main();
  if (!m) {
    if (g_pCurLoginWnd && g_pCurLoginWnd->GetSafeHwnd()) g_pCurLoginWnd->PostMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  // Set before the close is posted, so that it is already in place when the frame handles
  // WM_CLOSE.
  g_bCloseByCommand = 1;
  if (g_pCurLoginWnd && g_pCurLoginWnd->GetSafeHwnd()) g_pCurLoginWnd->PostMessage(WM_COMMAND, IDCANCEL, 0);
  else CloseModalPopups();
  // Posted last, so that the login window's cancel, queued before it, is handled first.
  m->PostMessage(WM_CLOSE, 0, 0);
}

}  // namespace innercmd
