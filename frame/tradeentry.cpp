// The frame's trading entry: F12 (33029, 30447) and its relatives by edition, stock trading
// through the trading host's page of the assistant bar (33002), the added and outside order
// programs (33003 to 33005), the along-with order program and the information-centre login
// (33026 to 33028), the trading page at creation and the trading login of the "jylogin/" command.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/predicates.h"
#include "app/editions.h"
#include "app/qsedition.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "sectors/dialogs/zxgsync.h"
#include "sectors/blocks/customblocks.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "comm/configreaders.h"
#include "comm/refreshqueue.h"
#include "extlibs/jelk/jelklogin.h"
#include "extlibs/jelk/jelkrecords.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "datastore/hqdatamgr.h"
#include "frame/infocmds.h"
#include "frame/viewhelpers.h"
#include "frame/mainframe.h"
#include "info/openers/urlmacro.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "login/accountcaches.h"
#include "login/accountkinds.h"
#include "login/futureslogin.h"
#include "login/loginfiles.h"
#include "login/logodlgclassic.h"
#include "login/unifiedaccount.h"
#include "login/userrights.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "toolkit/inputdlg.h"
#include "trade/exttradeprog.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "trade/wtprogseldlg.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/padlist.h"
#include "units/padmenus.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

constexpr const char* kTradeOff = "当前版本设置，不支持交易功能!";
constexpr const char* kWtPathCaption = "外部交易委托程序";
constexpr const char* kWtPathPrompt = "请输入外部交易委托程序的路径:";
constexpr int kLowBarHeight = 100;
constexpr int kDockBackMargin = 50;
constexpr size_t kMaxAlongPath = 199;

bool AddedProgramsConfigured() { return g_BrokerPages.addedWt1Path[0] || g_BrokerPages.addedWt2Path[0]; }

// The outside order program chosen in this run (WTPATH1 is 0), -1 before the first choice.
int g_nChosenWtProgram = -1;

// Starts the order program; while it does not start, asks for its path (the last one shown),
// stores the answer under [EXTERN] key and tries again. Cancel ends it.
void RunOrderProgramAsking(CWnd* owner, const char* first, const char* key) {
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", first);
  while (!RunExternProgram(path, nullptr, nullptr, 0)) {
    CInputDlg dlg(owner);
    dlg.m_strCaption = kWtPathCaption;
    dlg.m_strPrompt = kWtPathPrompt;
    dlg.m_strText = path;
    if (dlg.DoModal() != IDOK) return;
    std::snprintf(path, sizeof path, "%s", static_cast<LPCSTR>(dlg.m_strText));
    WritePrivateProfileString("EXTERN", key, path, g_ConnectCfg);
  }
}

}  // namespace

// The trading host is built in; a quotes-only start has it too (its login comes with F12).
bool TradingEnabled() { return IsTradeBuiltIn() != FALSE; }

UINT TradeEntryCommand(int ctpWt, int qhVersion, BOOL addedConfigured, int curAddedWt, BOOL f9Program) {
  if (ctpWt && qhVersion) return 33001;
  if (addedConfigured && curAddedWt > 0) return curAddedWt == 2 ? 33004 : 33003;
  return f9Program ? 33005 : 0;
}

int g_bAlongTakesTradeAccount = 0;

namespace {

// The trading accounts bound to the unified single-account login.
int BoundTradeAccountCount() {
  return static_cast<int>(std::min<size_t>(OneAccountRecords().size(), g_OneAccountHead.wCount));
}

}  // namespace

UINT FlatTradeLayoutCommand() {
  if (!g_HasFlatJY) return 0;
  const int i = LayoutFindByName("JY1_ZQJY", 1);
  return i >= 0 ? kCmdSystemLayoutFirst + static_cast<UINT>(i) : 0;
}

const char* StockTradingRefusal(int broker, short accountType, bool userAccountLogin, int* askRelogin,
                                bool oneAccountLogin, int boundAccounts) {
  *askRelogin = 0;
  if (oneAccountLogin && (broker == 4 || broker == 19 || broker == 20)) {
    if (boundAccounts <= 0) {
      if (broker == 19) return "您尚未关联交易帐号，请关联交易帐号后进行交易!";
      if (broker == 4)
        return "如果您尚未关联交易账号，请先关联交易账号后再进行交易.\r\n\r\n如果您已经关联交易账号，请重新登录后再交易.";
      return "您尚未绑定交易帐号，请绑定交易帐号后进行交易!";
    }
  } else if (broker == 20 && accountType == 999) {
    return "请以统一帐号登录，由绑定的交易帐号进行交易!";
  } else if (userAccountLogin) {
    *askRelogin = 1;
    return "非交易用户不能进行交易，是否退出整个程序重新换交易帐号方式来登录？";
  }
  if (g_bNoTrading || accountType == kKindServiceUser) return kTradeOff;
  return nullptr;
}

BOOL CMainFrame::AssistBarShowsPage(int number) const {
  if (number < 0 || number > 8 || m_assistPages[number] < 0) return FALSE;
  if (!m_wndAssistBar.GetSafeHwnd() || !m_wndAssistBar.IsWindowVisible()) return FALSE;
  return m_wndAssistBar.GetCurPage() == m_assistPages[number] ? TRUE : FALSE;
}

int CMainFrame::RunTradeLoginWindow() {
  INT_PTR result = IDCANCEL;
  CLogoDlgClassic dlg(this, 0);
  dlg.Road().m_bReLogin = TRUE;
  CLogoDlg* previous = g_pCurLoginWnd;
  g_pCurLoginWnd = &dlg;
  try {
    result = dlg.DoModal();
  } catch (...) {
    result = IDCANCEL;
  }
  g_pCurLoginWnd = previous;
  if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  return result == IDOK ? 1 : 0;
}

void CMainFrame::ShowTradingPage(int number) {
  if (!m_wndAssistBar.GetSafeHwnd()) return;
  CRect r;
  m_wndAssistBar.GetWindowRect(&r);
  if (r.Height() < kLowBarHeight) m_wndAssistBar.SetMaximized(FALSE);
  ShowAssistBarPage(number);
  if (!UserSettings.bRestShow) m_wndAssistBar.SendMessage(6432, 0, 0);
  if (m_wndAssistBar.IsFloatingBar()) {
    RECT work = {};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (r.top - work.top < kDockBackMargin || work.bottom - r.bottom < kDockBackMargin)
      m_wndAssistBar.PostMessage(WM_COMMAND, kBarCmdFloat, 0);
  }
}

void CMainFrame::ShowTradePageAtCreation() {
  if ((!TradingEnabled() && !g_CTPWTVersion) || !m_wndAssistBar.GetSafeHwnd()) return;
  // The embedded-trade mode of this edition is 0: page 2 with a trading login, else page 3 with a
  // futures login.
  const bool stock = TradingEnabled() && (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN);
  const bool futures = g_CTPWTVersion && IsCtpJyLogin();
  if (m_wndAssistBar.IsMaximized()) m_wndAssistBar.SetMaximized(FALSE);
  const bool show = (stock || futures) && !EmbUiSettings.FirstHideWTFace && !UserSettings.UserHideWTFace;
  if (show) ShowAssistBarPage(stock ? 2 : 3);
  else ShowControlBar(&m_wndAssistBar, FALSE, FALSE);
  UserSettings.bRestShow = show ? 1 : 0;
  if (futures && show) m_wndAssistBar.PostMessage(6432, 0, 0);
}

UINT CMainFrame::AssistBarWantsTradeLogin() const {
  if (!m_wndAssistBar.GetSafeHwnd() || m_wndAssistBar.IsWindowVisible()) return 0;
  const int page = m_wndAssistBar.GetCurPage();
  if (m_assistPages[2] >= 0 && page == m_assistPages[2] && TradingEnabled())
    return (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN) ? 0 : 33002;
  if (m_assistPages[3] >= 0 && page == m_assistPages[3] && g_CTPWTVersion) return IsCtpJyLogin() ? 0 : 33001;
  return 0;
}

// ---- 33026 to 33028 --------------------------------------------------------------------------------

std::string AlongProgramPath(const char* configured) {
  std::string path = configured ? configured : "";
  ReplaceURLMacro(path, nullptr);
  // A path cut short would start another program.
  return path.size() > kMaxAlongPath ? std::string() : path;
}

void CMainFrame::OnAlongProgram() {
  char along[MAX_PATH] = {};
  GetPrivateProfileString("EXTERN", "AlongPathFile", "", along, sizeof along, g_ConnectCfg);
  m_strAlongProgram = AlongProgramPath(along);
  if (m_strAlongProgram.empty()) return;
  if (g_bAlongTakesTradeAccount) {
    PostMessage(WM_COMMAND, 33028, 0);
    return;
  }
  if (GetQsEditionNumber() == 23 && BoundTradeAccountCount() == 0) return;
  RunExternProgram(m_strAlongProgram.c_str(), nullptr, nullptr, 0);
}

void CMainFrame::OnInfoCentreLogin() {
  const std::string program = std::string(g_ProgramDir) + "infocenter\\Kaldrin.exe";
  char handle[24];
  std::snprintf(handle, sizeof handle, "%X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_hWnd)));
  RunExternProgram(program.c_str(), nullptr, handle, 0);
}

void CMainFrame::OnAlongProgramWithAccount() {
  if (m_strAlongProgram.empty() || !IsTradeLoggedIn()) return;
  // The account alone goes over: no secret on a command line.
  char account[kJelkUserTextSize + 1] = {};
  if (GetTradeAccountId(account, sizeof account) <= 0) return;
  RunExternProgram(m_strAlongProgram.c_str(), nullptr, account, 0);
}

// ---- 33029, 30447 ----------------------------------------------------------------------------------

void CMainFrame::OnTradeEntry() {
  const UINT cmd = TradeEntryCommand(g_CTPWTVersion, g_QHVersion, AddedProgramsConfigured() ? TRUE : FALSE,
                                     UserSettings.CurAddedWT, g_bF9OrderProgram);
  if (cmd == 33001) SendMessage(WM_COMMAND, cmd, 0);
  else if (cmd) PostMessage(WM_COMMAND, cmd, 0);
  else GeneralTradeEntry();
}

void CMainFrame::GeneralTradeEntry() {
  if (g_QSWTVersion) {
    // Waits for the embedded broker terminal module (its login answer, page 4 and
    // "COMM_ACTIVETRADE"): not present in this installation.
    AppMessageBox(m_hWnd, "内嵌交易终端不存在!", MB_ICONWARNING);
    return;
  }
  if (TradingEnabled()) {
    SendMessage(WM_COMMAND, 33002, 0);
    return;
  }
  if (g_CTPWTVersion) {
    SendMessage(WM_COMMAND, 33001, 0);
    return;
  }
  // A running outside trade program of the bulk-commodity edition is told the current security.
  if (g_DZVerType == 1 && g_pHqDataMgr) {
    const int index = GetCurGpIndex();
    const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (TellRunningExtTradeProg(kExtTradeSecurity, s)) return;
  }
  RunOutsideOrderProgram();
}

void CMainFrame::RunOutsideOrderProgram() {
  char path[MAX_PATH] = {};
  GetPrivateProfileString("EXTERN", "WTPATH", "", path, sizeof path, g_ConnectCfg);
  BOOL chose = FALSE;
  if (g_nWtPrograms > 0) {
    if (g_nChosenWtProgram < 0) {
      CWtProgSelDlg dlg(this);
      for (int i = 0; i < g_nWtPrograms && dlg.m_nCount < kWtProgMax; ++i)
        std::snprintf(dlg.m_szNames[dlg.m_nCount++], kWtProgNameSize, "%.49s", g_WtPrograms[i].name);
      if (dlg.DoModal() != IDOK) return;
      g_nChosenWtProgram = dlg.m_nCurrent;
    }
    chose = TRUE;
    if (g_nChosenWtProgram < g_nWtPrograms)
      std::snprintf(path, sizeof path, "%s", g_WtPrograms[g_nChosenWtProgram].path);
  }
  if (chose) RunExternProgram(path, nullptr, nullptr, 0);
  else RunOrderProgramAsking(this, path, "WTPATH");
}

// ---- 33003, 33004, 33005 ---------------------------------------------------------------------------

void CMainFrame::OnAddedOrderProgram(UINT id) {
  const char* path = id == 33004 ? g_BrokerPages.addedWt2Path : g_BrokerPages.addedWt1Path;
  if (!path[0]) return;
  if (std::strncmp(path, "http", 4) == 0) OpenURL(m_hWnd, path);
  else RunExternProgram(path, nullptr, nullptr, 0);
}

void CMainFrame::OnF9OrderProgram() {
  char path[MAX_PATH] = {};
  GetPrivateProfileString("EXTERN", "F9WTPATH", "", path, sizeof path, g_ConnectCfg);
  if (!path[0]) {
    GeneralTradeEntry();
    return;
  }
  RunOrderProgramAsking(this, path, "F9WTPATH");
}

// ---- 33002 -----------------------------------------------------------------------------------------

void CMainFrame::OnStockTrading() {
  if (!TradingEnabled()) return;
  // 1-2. The account checks.
  int askRelogin = 0;
  if (const char* refusal = StockTradingRefusal(GetQsEditionNumber(), GetCurAccountType(), IsUserAccountLogin(),
                                                &askRelogin, g_bOneAccountMode != 0, BoundTradeAccountCount())) {
    if (!askRelogin) {
      AppMessageBox(m_hWnd, refusal, MB_ICONWARNING);
      return;
    }
    if (AppMessageBox(m_hWnd, refusal, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      g_bReLogin = 1;
      g_bForceClose = 1;
      CloseModalPopups();
      PostMessage(WM_CLOSE, 0, 0);
    }
    return;
  }
  // 3. A second F12 hides the page.
  if (AssistBarShowsPage(2)) {
    if (g_ModuleEntry.pJelk_BeforeHideWT) g_ModuleEntry.pJelk_BeforeHideWT();
    ShowSideBar(m_wndAssistBar, FALSE);
    SetFocus();
    return;
  }
  // 4. The trading login.
  bool futuresLogin = false;
  if (!(g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN)) {
    // The owed upload of the per-account my-stocks before the login.
    if (EmbUiSettings.ZXGUseZjzh && UserSettings.AutoCloud && g_bZxgChanged) {
      SyncZxgCloud(this, kZxgUpload, 0, 1, 0);
      g_bZxgChanged = 0;
    }
    g_bCtpReLoggedIn = 0;
    if (!RunTradeLoginWindow()) return;
    // The window logged the futures account in: its page is shown.
    futuresLogin = g_bCtpReLoggedIn != 0;
    g_bCtpReLoggedIn = 0;
    if (UserSettings.AutoCloud) SyncZxgCloud(this, kZxgDownload, 0, 0, kMsgZxgSyncDone);
    // Waits for the trading-platform engine (CheckTPLogin with the account only), the home page
    // after the trading login and the per-account my-stocks.
    RefreshViewsAfterConnect(0);
    char along[MAX_PATH] = {};
    GetPrivateProfileString("EXTERN", "AlongPathFile", "", along, sizeof along, g_ConnectCfg);
    if (GetPrivateProfileInt("EXTERN", "AlongJy", 0, g_ConnectCfg) && along[0]) PostMessage(WM_COMMAND, 33026, 0);
    NotifyTradeHostFrame();
    if (const UINT layout = FlatTradeLayoutCommand()) {
      PostMessage(WM_COMMAND, layout, 0);
      return;
    }
  }
  // 5.
  ShowTradingPage(futuresLogin ? 3 : 2);
}

// ---- 33001 -----------------------------------------------------------------------------------------

void CMainFrame::OnFuturesTrading() {
  if (!g_CTPWTVersion) return;
  // 1. Trading off for the version, or a service user's login.
  if (g_bNoTrading || GetCurAccountType() == kKindServiceUser) {
    AppMessageBox(m_hWnd, kTradeOff, MB_ICONWARNING);
    return;
  }
  // 2. A second time hides the page, unless the bar fills the frame.
  if (AssistBarShowsPage(3)) {
    if (m_wndAssistBar.IsMaximized()) return;
    CtpArrangeWnd(2);
    ShowSideBar(m_wndAssistBar, FALSE);
    SetFocus();
    return;
  }
  // 3. The futures login.
  if (!IsCtpJyLogin()) {
    if (AssistBarShowsPage(2)) {
      if (g_ModuleEntry.pJelk_BeforeHideWT) g_ModuleEntry.pJelk_BeforeHideWT();
      ShowSideBar(m_wndAssistBar, FALSE);
    }
    // Waits for the instant-messaging module: the futures account of its selected account (kind 5).
    if (!CtpLogin(m_hWnd, "")) return;
    std::string account, name;
    if (GetCtpJyInfo(&account, &name)) std::snprintf(g_szCtpAccountName, sizeof g_szCtpAccountName, "%s", name.c_str());
    // Waits for the edition's broker seat types ("不被支持的经纪席位类型!").
    ConnectDsHost(1, nullptr, 0);
    // Waits for the home-page views: the pending start page.
    if (g_HasCL) PostMessage(kMsgResumeStrategies, 0, 0);
  }
  // 4.
  ShowTradingPage(3);
}

// ---- 372 -------------------------------------------------------------------------------------------

void CMainFrame::OnBackToQuotes() {
  if (TradingEnabled() && m_wndAssistBar.GetSafeHwnd() && m_wndAssistBar.IsWindowVisible() &&
      g_ModuleEntry.pJelk_BeforeHideWT)
    g_ModuleEntry.pJelk_BeforeHideWT();
  // Waits for the information trees: their hide (6434 with 25) while a news view (CCjzxView) is
  // active.
  PostMessage(2128, 2, 0);
  CView* v = g_ViewManager.m_pActiveView;
  if (!v || !(IsObjectOfClass(v, "CGridView") || v->IsKindOf(RUNTIME_CLASS(CComView)))) GetOrOpenView("Grid");
  if (!g_bHostOnline[kQuoteHost]) SendMessage(WM_COMMAND, kCmdConnectQuote, 0);
  SetFocus();
}

// ---- 7170 --------------------------------------------------------------------------------------------

LRESULT CMainFrame::OnSecondLogin(WPARAM, LPARAM) {
  const ModuleEntryPointers& e = g_ModuleEntry;
  if (!e.pJelk_GetJyStatus || (e.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN)) return 0;
  if (!RunTradeLoginWindow()) return 0;
  RefreshViewsAfterConnect(0);
  if (!e.pJelk_DoBrannokGN) return 0;
  char command[kJelkPageCommandSize] = {};
  std::snprintf(command, sizeof command, "%s", "http://www.treeid/jy/closejy");
  char answer[kJelkPageCommandSize] = {};
  int answerLen = sizeof answer;
  e.pJelk_DoBrannokGN(kJelkFnPageFunction, command, sizeof command, answer, &answerLen, 0);
  return 0;
}

// ---- 32929 and 4835 -------------------------------------------------------------------------------

namespace {

// The futures plug-in's dialogs ((1, 0) its trade settings, (2, -1) its lightning order); FALSE
// when it offers no such entry.
BOOL CtpPopDlg(int kind, int arg) {
  using Fn = int (*)(int, int);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_PopDlg"));
  if (!fn) return FALSE;
  fn(kind, arg);
  return TRUE;
}

// The futures trade name followed by the rights text of a missing futures login.
std::string CtpNotLoggedInText() {
  return std::string(g_QHShortName) + GetRightsDenyText(1111);
}

}  // namespace

void CMainFrame::OnUpdateTradeSettings(CCmdUI* pCmdUI) {
  pCmdUI->Enable((TradingEnabled() || g_CTPWTVersion) && !g_QSWTVersion);
}

void CMainFrame::OnTradeSettings() {
  if ((!TradingEnabled() && !g_CTPWTVersion) || g_QSWTVersion) return;
  if (g_bCtpTradePageCurrent && g_CTPWTVersion) {
    if (!IsCtpJyLogin()) AppMessageBox(m_hWnd, CtpNotLoggedInText().c_str(), MB_ICONINFORMATION);
    else CtpPopDlg(1, 0);
    return;
  }
  if (!IsJyLogin()) {
    AppMessageBox(m_hWnd, GetRightsDenyText(1011), MB_ICONINFORMATION);
    return;
  }
  if (g_ModuleEntry.pJelk_GetDlg) g_ModuleEntry.pJelk_GetDlg(2);
}

// 9262: the futures plug-in's option-trade settings (its login function 1).
void CMainFrame::OnOptionTradeSettings() {
  if (!g_CTPWTVersion) return;
  char answer[1024] = {};
  int answerLen = sizeof answer;
  CtpMainProcessLogin(1, nullptr, 0, answer, &answerLen, 0);
}

void CMainFrame::OnLightningOrder() {
  const int index = GetCurGpIndex();
  const StockInfo* s = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  const LightningRoute route =
      s ? LightningOrderRoute(IsCtpTradable(s), TradingEnabled(), s->nMarket) : LightningRoute::kNone;
  if (route == LightningRoute::kNone) {
    AppMessageBox(m_hWnd, "当前品种不能使用此种下单方式", MB_ICONINFORMATION);
    return;
  }
  LightningOrder(route);
}

void CMainFrame::LightningOrder(LightningRoute route) {
  if (route == LightningRoute::kFutures) {
    if (!IsCtpJyLogin()) AppMessageBox(m_hWnd, CtpNotLoggedInText().c_str(), MB_ICONINFORMATION);
    else CtpPopDlg(2, -1);
    return;
  }
  if (route == LightningRoute::kNone) return;
  if (!IsJyLogin()) {
    AppMessageBox(m_hWnd, GetRightsDenyText(1011), MB_ICONINFORMATION);
    return;
  }
  if (!g_ModuleEntry.pJelk_TradeFunc) return;
  // The host's order form is its page of the assistant bar: it comes into view first.
  ShowAssistBarPage(2);
  // Marked while the trading host takes it: the layout playback and the paging wait.
  const TradeCallScope busy;
  g_ModuleEntry.pJelk_TradeFunc(route == LightningRoute::kStockFlagged ? kJelkFnLightningOrderFlagged
                                                                       : kJelkFnLightningOrder,
                                kJelkNoSecurityCode, "", "");
}

// ---- 5403 and the trade-login-changed step ----------------------------------------------------

void CMainFrame::TradeLoginChanged(int login) {
  // Waits for the edition switch of the account information cache: with it a logout deletes
  // info_cache\zjzh.dat and a login reconnects the information library instead of the steps below.
  // Waits for the trade integration's signed-contract data (DownloadJyCacheFile, completion
  // command 5145) and the edition switch that asks for it; without it the state pages refresh.
  PostMessage(6419, 1, 0);
  if (login) {
    // Waits for the instant-messaging module: its start when the companion is enabled.
    NotifyHomeViews();
    PassLoginNameToInfo();
    // Waits for the home-page views: the layout views hosting a script unit close first.
    LoadPadList();
  } else {
    // The cached account information of a login that is no longer valid goes.
    AccountInfoBlock block{};
    if (!ReadClCache(&block)) {
      DeleteFileA(UserFilePath("clcache.dat").c_str());
      LoadAccountCaches();
      NotifyHomeViews();
    }
  }
  // Waits for the broker run module: its start-up entry with 0.
}

void CMainFrame::OnTradeModulesLoaded() {
  if (!TradingEnabled()) return;
  // Waits for the trading host's rights record: no record lays out what Jelk_GetRightInfo writes
  // into it; here it gives the user text only.
  LoadAccountCaches();
  TradeLoginChanged(1);
  if (m_wndTreeBar.GetSafeHwnd()) m_wndTreeBar.Invalidate();
}
