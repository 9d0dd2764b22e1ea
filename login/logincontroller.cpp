// The login road: connect, the login request, the post-login requests in their order with the
// download steps of the synchronisation, the three login timers, the host walk and the end.
#include "login/logincontroller.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "info/openers/urlmacro.h"
#include "comm/sync/postlogin.h"
#include "login/accountkinds.h"
#include "login/futureslogin.h"
#include "login/l2account.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/usercomm.h"
#include "login/userrights.h"
#include "login/verifycache.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/win/winuser.h"
#include "trade/modulehost.h"

namespace {

// Drives a login to the quote host as a chain of events. ConnectQuoteHost begins the connect,
// OnConnectResult sends the first request, and OnHostAnswer passes each answer to a handler that
// sends the next one, up to FinishLogin. m_pSync takes the file and code table downloads in
// between, and HandleSyncResult turns its results into the next step. Three timers cover
// connecting, the first answer and later silence; when one runs out, the connection is closed and
// TryNextQuoteHost may request another login. ResetLoginState builds m_pSync, so it has to run
// before the downloads.
constexpr float kClientVersion = 5.891f;
// The same version as the number above: the text goes to VerifyUser, the number to ReqUserVerify,
// so both change together.
const char kClientVersionText[] = "5.891";
const char kInitialisingText[] = "行情正在初始化,请稍候再连接!";
const char kTimeoutText[] = "连接超时!请检查网络或通讯设置中更换主站";

CHostConnect* QuoteConn() { return GetHostConnect(kQuoteHost); }

CHqProtocol* Proto() { return g_pHqProtocol; }

int ConnectTimeoutSeconds() {
  // The setting is in seconds; 0 or a negative value means 8, which the callers turn into 8000 ms.
  return g_LoginCfg.nLogoTimeOut >= 1 ? g_LoginCfg.nLogoTimeOut : 8;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The level-2 product name handed to the user-communication module.
const char* ProductName() { return g_HKVersion ? "HKQuote" : "Level2"; }

}  // namespace

// Answer kinds not listed here go to m_pSync in OnHostAnswer, so a new step of the login itself
// needs its row.
const CLoginController::AnswerRoute CLoginController::kAnswerRoutes[] = {
    {wire::kKindCheckUser, &CLoginController::OnCheckUserAns},
    {wire::kKindLogin, &CLoginController::OnLoginAns},
    {wire::kKindLoginInfo, &CLoginController::OnLoginInfoAns},
    {wire::kKindUserVerify, &CLoginController::OnUserVerifyAns},
    {wire::kKindNotice, &CLoginController::OnNoticeAns},
    {wire::kKindSessionInfo, &CLoginController::OnSessionInfoAns},
};

CLoginController::CLoginController(CLoginHost* host, BOOL mainWindow)
    : m_bMainWindow(mainWindow ? 1 : 0), m_pHost(host) {}

CLoginController::~CLoginController() = default;

BOOL CLoginController::CodeTablesDirty() const { return m_bDirty; }

// ---- Initialisation and the state of an attempt.

void CLoginController::InitLogin(int withExtraKinds) {
  // Must come first: the lines below already read g_LoginCfg.
  ReadLoginConfig();
  if (m_bMainWindow && g_LoginCfg.bAlongOpenHXInfo)
    DeleteFileA(UserFilePath("jyverify.dat").c_str());
  BuildAccountTypeList(withExtraKinds);
  if (g_bLevel2) {
    int type = 0;
    GetL2Account(m_strL2User, m_strL2Pass, type);
    m_nL2Type = type;
  }
  // Waits for the embedded broker terminal module (its account names matched against
  // Embed_LastZhInfo).
  if (g_CTPWTVersion) LoadCtpBrokerLists();
}

void CLoginController::ResetLoginState() {
  // A new object for each attempt, so no download state is carried over. Its status callback uses
  // this controller and m_pHost, so the host must outlive the attempt.
  m_pSync.reset(new CPostLoginSync(Proto(), &m_wRequester, kLoginViewKind));
  m_pSync->onStatus = [this](const char* text) { m_pHost->SetStatusText(text); };
  std::memset(m_Stamps, 0, sizeof m_Stamps);
  // Still set here means that an earlier attempt wrote code tables but never reached FinishLogin.
  // Both are invalidated so that such tables do not pass as current.
  if (m_bDirty) {
    InvalidateTnf(0);
    InvalidateTnf(1);
    m_bDirty = FALSE;
  }
}

void CLoginController::SetQuoteHost(const char* address, const char* name, int port) {
  CHostConnect* c = QuoteConn();
  if (!c) return;
  c->SetHost(address, port);
  std::snprintf(c->m_szHostName, sizeof c->m_szHostName, "%s", name ? name : "");
}

// ---- The user check.

int CLoginController::RefuseEmptyUser() {
  m_pHost->SetStatusText("请输入用户名!");
  m_pHost->ShowMessage("请输入用户名!", MB_ICONINFORMATION);
  return 0;
}

// Returns whether the module was asked; *result has a meaning only then. The password is emptied
// on every path, so the caller must have handed it to SetHqLoginAccount before.
BOOL CLoginController::CallUserVerify(const CString& user, CString& password, int mode,
                                      int* result) {
  m_pHost->SetStatusText("开始进行用户验证...");
  BOOL called = FALSE;
  if (g_pUserComm) {
    char rights[64] = {};
    g_pUserComm->SetProduct(ProductName(), g_bLevel2Adv, g_HKVersion);
    called = g_pUserComm->VerifyUser(user, password, kClientVersionText, result, rights,
                                     sizeof rights, mode, g_LoginCfg.nWtUserVerifyStyle);
  }
  std::string wipe = password.Str();
  WipeText(wipe);
  password.Empty();
  return called;
}

// Decides before connecting whether the login may go on: 1 to continue, 0 to stop. Outside the
// advanced-quote mode of the level-2 engine, the account comes from the window and is checked by
// the URL, by the user module or not at all. In that mode it comes from the level-2 settings or
// the trade account, and the user module must accept it.
int CLoginController::VerifyLoginUser() {
  CString user, password;
  int result = 0;
  if (!g_bLevel2 || !g_bL2LoginMode) {
    m_pHost->GetLoginUser(user, password);
    int kind = m_nL2Type;
    if (kind == 0) {
      user = "GUEST";
      password.Empty();
    }
    std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", user.GetString());
    // Stored before any check, since CallUserVerify empties the password and OnConnectResult later
    // fetches the account from there.
    SetHqLoginAccount(user, password);
    g_nLoginKind = kind;
    if (kind == 0) return 1;
    if (kind != 1) return 0;
    if (g_LoginCfg.szCheckUserURL[0]) {
      if (user.IsEmpty()) return RefuseEmptyUser();
      // The macros are replaced in copies, so the configured addresses keep them for the next
      // login.
      std::string checkUrl = g_LoginCfg.szCheckUserURL, quitUrl = g_LoginCfg.szQuitCheckUserURL;
      ReplaceURLMacro(checkUrl, nullptr);
      ReplaceURLMacro(quitUrl, nullptr);
      char message[253];
      std::string ini = UserFilePath("user.ini");
      // A flag of 1 in user.ini records a successful check with no quit sent since. The quit goes
      // out first and its result is ignored; the flag is cleared before the new check.
      if (g_LoginCfg.szQuitCheckUserURL[0] &&
          GetPrivateProfileIntA("Other", "CheckUserFlag", 0, ini.c_str()) == 1) {
        CheckUserViaUrl(quitUrl.c_str(), message, sizeof message, 0);
        WritePrivateProfileStringA("Other", "CheckUserFlag", "0", ini.c_str());
      }
      if (!CheckUserViaUrl(checkUrl.c_str(), message, sizeof message, 1)) {
        m_pHost->SetStatusText(message);
        m_pHost->ShowMessage(message, MB_ICONWARNING);
        return 0;
      }
      // Written only after success, so that the next login knows a quit is due.
      WritePrivateProfileStringA("Other", "CheckUserFlag", "1", ini.c_str());
      return 1;
    }
    // Reached only without a check URL: the URL check and the user module are alternatives, never
    // both.
    if (!g_bL2LoginMode) return 1;
    if (user.IsEmpty()) return RefuseEmptyUser();
    BOOL called = CallUserVerify(user, password, 0, &result);
    if (!called || result != 1) {
      m_pHost->SetStatusText(g_pUserComm ? g_pUserComm->GetLastErrorText() : "");
      return 0;
    }
    return 1;
  }

  // The level-2 engine in the advanced-quote login mode.
  int kind = m_nL2Type;
  if (kind == 0) {
    // The advanced-quote account is the trade account: the broker name and the account; the
    // host verifies it with the (empty) password like any other, granting nothing unproven.
    user.Format("%s%s", g_szBrokerName, g_szCurAccount);
    password.Empty();
  } else {
    user = m_strL2User;
    password = m_strL2Pass;
  }
  std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", user.GetString());
  SetHqLoginAccount(user, password);
  g_nLoginKind = kind;
  const char* label;
  const char* family;
  if (g_QSUserHost) {
    label = "[高级行情帐号]";
    family = "QSUserHost";
  } else if (g_HKVersion) {
    label = "[实时港股帐号]";
    family = "HK";
  } else {
    label = "[金融终端帐号]";
    family = "";
  }
  // Only a typed account can lack its name through the user's omission, so the hint to open the
  // settings is for kind 1.
  if (kind == 1 && user.IsEmpty()) {
    if (g_QSUserHost) {
      m_pHost->SetStatusText("高级行情用户名不能为空!");
      m_pHost->ShowMessage("高级行情用户名不能为空!\r\n\r\n请点击[高级行情设置]输入正确的用户名和密码!",
                           MB_ICONWARNING);
    } else if (g_HKVersion) {
      m_pHost->SetStatusText("实时港股用户名不能为空!");
      m_pHost->ShowMessage("实时港股用户名不能为空!\r\n\r\n请点击[实时港股设置]输入正确的用户名和密码!",
                           MB_ICONWARNING);
    } else {
      m_pHost->SetStatusText("Qel金融终端的用户名不能为空!");
      m_pHost->ShowMessage(
          "Qel金融终端的用户名不能为空!\r\n\r\n请点击[高级行情设置]输入正确的Qel金融终端用户名和密码!",
          MB_ICONWARNING);
    }
    return 0;
  }
  BOOL called = CallUserVerify(user, password, kind == 0 ? 1 : 0, &result);
  if (called && result == 1) return 1;
  CString error = g_pUserComm ? g_pUserComm->GetLastErrorText() : "";
  CString status;
  status.Format("%s%s", label, error.GetString());
  m_pHost->SetStatusText(status);
  // If the module was not asked, the status line is enough: the boxes below explain a refused
  // account, which did not happen.
  if (!called) return 0;
  CString box;
  if (kind == 1) {
    if (family[0] == 'Q') {
      box.Format("[高级行情帐号]%s\r\n\r\n请确保您的高级行情帐号和密码信息是否正确!在[高级行情帐号]中进行设置",
                 error.GetString());
      // The advice to choose another type is left out when typed is forced, since GetL2Account
      // would ignore the choice.
      if (!g_MustQelLevel2)
        box += "\r\n\r\n如果您确实无高级行情帐号,请在[高级行情帐号]中选择[使用传统行情数据]登录类型.";
    } else if (family[0] == 'H') {
      box.Format("[实时港股帐号]%s\r\n\r\n请确保您的实时港股帐号和密码信息是否正确!在[实时港股设置]中进行设置",
                 error.GetString());
      if (!g_MustQelLevel2)
        box += "\r\n\r\n如果您确实无实时港股帐号,请在[实时港股设置]中选择[默认显示延时行情]登录类型.";
    } else {
      box.Format("[金融终端帐号]%s\r\n\r\n请确保您的Qel金融终端帐号和密码信息是否正确!在[高级行情设置]中进行设置",
                 error.GetString());
      if (!g_MustQelLevel2)
        box += "\r\n\r\n如果您确实无金融终端帐号或没有绑定金融终端帐号,请在[高级行情设置]中选择[使用传统行情数据]登录类型.";
    }
  } else {
    box = "当前资金帐号尚未在Qel用户库中注册，高级行情用户校验失败,\r\n请联系证券公司相关部门处理!";
  }
  m_pHost->ShowMessage(box, MB_ICONWARNING);
  return 0;
}

// ---- Connecting.

bool CLoginController::IsPreOpenWindow() const { return IsPreOpenTime() != 0; }

void CLoginController::ShowPreOpenText() {
  std::string text = kInitialisingText;
  // The trading hint needs a loaded trade module, trading not switched off, and a current account
  // or an existing trade login.
  if (g_ModuleEntry.hTc && !EmbUiSettings.NoJY && (g_szCurAccount[0] || IsJyLogin()))
    text += "您仍可以使用交易委托.";
  m_pHost->SetStatusText(text.c_str());
}

// TRUE means only that the connect has begun; its outcome arrives in OnConnectResult or through
// the timer. FALSE means it failed at once, and then either another login was requested or the
// inputs are enabled again.
BOOL CLoginController::ConnectQuoteHost() {
  CHostConnect* c = QuoteConn();
  if (!c) return FALSE;
  UINT ms = (UINT)ConnectTimeoutSeconds() * 1000;
  c->SetConnectTimeout(ms);
  m_pHost->StartTimer(kTimerConnect, ms);
  // Timers left from an earlier attempt are stopped, so that a late tick does not close the new
  // connection.
  m_pHost->StopTimer(kTimerFirstAnswer);
  m_pHost->StopTimer(kTimerStep);
  if (c->Connect()) return TRUE;
  CloseUserComm();
  // If this connect was started from inside TryNextQuoteHost, the guard is still set and would
  // turn away the call below.
  m_bRetryGuard = 0;
  m_pHost->StopTimer(kTimerConnect);
  // In the pre-open window no other host is tried; the text asks the user to wait instead.
  if (IsPreOpenWindow()) {
    ShowPreOpenText();
  } else {
    char text[128];
    std::snprintf(text, sizeof text, "不能连接!请检查网络或通讯设置中更换主站(Err:%d)",
                  c->GetLastSocketError());
    m_pHost->SetStatusText(text);
    // No inputs are enabled on this return, because another login has already been requested.
    if (TryNextQuoteHost()) return FALSE;
  }
  m_pHost->EnableLoginInputs(TRUE);
  m_pHost->FocusOk();
  return FALSE;
}

void CLoginController::OnConnectResult(int code, int nConnect) {
  if (nConnect != kQuoteHost) return;
  CHostConnect* c = QuoteConn();
  if (!c) return;
  if (code > 10) return;   // a proxy handshake goes on: the final code comes later
  // Stopped only for a final code, so a proxy handshake stays under the connect time-out.
  m_pHost->StopTimer(kTimerConnect);
  // The request thread is started only after ConnectHostKind accepts the code; if either fails,
  // the connection is closed below.
  if (ConnectHostKind(kQuoteHost, code) && c->StartReqThread()) {
    g_lLoginDate = GetTodayDate();
    g_lLoginTime = GetNowHHMMSS();
    m_pHost->StartTimer(kTimerFirstAnswer, (UINT)ConnectTimeoutSeconds() * 1000);
    m_bAwaitingFirst = 1;
    g_bLoginInProgress = 1;
    char user[64], password[64];
    // Fetched before the stored account is cleared; from here on the password is in this local
    // buffer, which is wiped after the request.
    GetHqLoginUser(user, sizeof user, password, sizeof password, FALSE);
    ClearHqLoginAccount();
    CHqProtocol* p = Proto();
    // One of three opening requests: the cloud login, the short user check after a trade login, or
    // the ordinary login. m_wLoginFunction remembers which, because OnLoginAns must read the
    // answer with the matching method.
    if (g_SupportCloudHQ) {
      m_wLoginFunction = wire::kFuncLogin;
      SendRequest(wire::kKindLogin);
      if (p) p->ReqLogin(g_CloudQSID, user, password, g_bJyLoggedIn ? FALSE : TRUE);
    } else if (g_bJyLoggedIn) {
      m_wLoginFunction = wire::kFuncCheckUser;
      SendRequest(wire::kKindCheckUser);
      if (p) p->ReqCheckUser(user, password);
    } else {
      m_wLoginFunction = wire::kFuncLoginAlt;
      SendRequest(wire::kKindLogin);
      if (p) p->ReqLoginAlt(user, password);
    }
    WipeBuffer(password, sizeof password);
    return;
  }
  // Copied before Close, so that closing cannot change the reason shown.
  std::string status = c->GetStatusText();
  CloseUserComm();
  c->Close();
  if (IsPreOpenWindow()) {
    ShowPreOpenText();
  } else {
    m_pHost->SetStatusText(status.c_str());
    if (TryNextQuoteHost()) return;
  }
  m_pHost->EnableLoginInputs(TRUE);
  m_pHost->FocusOk();
}

void CLoginController::OnConnectFailed() {
  // Unlike the other failures of a connect, this one does not walk to another host.
  m_pHost->SetStatusText("连接失败!");
  CloseUserComm();
  if (CHostConnect* c = QuoteConn()) c->Close();
  m_pHost->EnableLoginInputs(TRUE);
}

// ---- The host walk.

int CLoginController::ListInEffect() const {
  return QuoteHostListKind(UsesAdvancedList(), g_LoginCfg.nVipLevel, g_LoginCfg.bNormalHosts);
}

BOOL CLoginController::UsesAdvancedList() const {
  const UserRightState& r = g_UserRight;
  // Besides one of the rights, the list must hold a host, so that rights alone do not lead the
  // walk into an empty list.
  return g_bLevel2 && g_bL2LoginMode &&
         (r.bL2RightA || r.bL2RightB || r.nFeature[1] || r.bFeatureI) &&
         g_HostLists[kListL2].nCount > 0;
}

// Returns 1 when another login was requested; the callers then leave the inputs as they are. On 0
// the walk is over and they must enable them again.
int CLoginController::TryNextQuoteHost() {
  // The question below runs a message loop, in which a timer may fire and come here again; the
  // guard turns that second call away.
  if (m_bRetryGuard) return 0;
  m_bRetryGuard = 1;
  // Clears the flag on every return path, so a declined question does not block later walks.
  struct Guard {
    int& flag;
    ~Guard() { flag = 0; }
  } guard{m_bRetryGuard};
  HostList* list = &g_HostLists[ListInEffect()];
  // Kept because NextLoginHost moves the list's current host; if the user declines, the old choice
  // is put back.
  short before = list->nCurrent;
  int areas = g_pExtraDataLists ? g_pExtraDataLists->GetAreaCount() : 0;
  int step = NextLoginHost(list, &m_walk, g_LoginCfg.nReConnectNum, areas, UserSettings.CurArea);
  if (step == kHostWalkEnd) return 0;
  // A retry requests the login again without a question or a refresh of the host choice.
  if (step == kHostWalkRetry) {
    m_pHost->RequestLoginAgain();
    return 1;
  }
  if (g_LoginCfg.bHintSwitch && !g_LoginCfg.bNLB) {
    std::string question = "是否尝试连接另一行情主站:\n";
    question += list->Hosts[list->nCurrent].Name;
    if (m_pHost->ShowMessage(question.c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      list->nCurrent = before;
      return 0;
    }
  }
  m_pHost->RefreshHostChoice();
  m_pHost->RequestLoginAgain();
  return 1;
}

// ---- The answers.

void CLoginController::SendRequest(WORD kind) {
  // Called before each request, so that the requester id and the expected answer kind are set when
  // the request is sent.
  NextRequesterId(&m_wRequester, kLoginViewKind);
  g_CurRequest.answerKind = kind;
}

void CLoginController::CloseUserComm() {
  if (g_bL2LoginMode && g_pUserComm) g_pUserComm->Close();
}

// The end for a host that did answer but refused or sent something unusable: no other host is
// tried. Only the step timer is stopped, since OnHostAnswer has already stopped the first-answer
// timer.
void CLoginController::CloseFail(const char* status) {
  CloseUserComm();
  if (CHostConnect* c = QuoteConn()) c->Close();
  m_pHost->StopTimer(kTimerStep);
  m_pHost->SetStatusText(status);
  m_pHost->EnableLoginInputs(TRUE);
}

void CLoginController::OnHostAnswer(int nConnect) {
  if (nConnect != kQuoteHost) return;
  CHostConnect* c = QuoteConn();
  const wire::AnswerHead* head = c ? c->CurAnswerHead() : nullptr;
  if (!head) return;
  // The first answer of a connection replaces the single time-out by the repeating step timer,
  // which watches for silence from then on.
  if (m_bAwaitingFirst) {
    m_pHost->StopTimer(kTimerFirstAnswer);
    m_bAwaitingFirst = 0;
    m_pHost->StartTimer(kTimerStep, m_nStepTickMs);
  }
  // Any answer restarts the count of silent ticks, whichever handler takes it.
  m_nSilence.exchange(0);
  for (const AnswerRoute& r : kAnswerRoutes) {
    if (r.kind == head->answerKind) {
      (this->*r.handler)();
      return;
    }
  }
  // Everything else belongs to the downloads; without m_pSync it is dropped.
  if (m_pSync) HandleSyncResult(m_pSync->OnAnswer(*head));
}

void CLoginController::OnCheckUserAns() {
  // Starts as a refusal: here 0 means accepted, the reverse of the login answer below.
  BYTE result = 1;
  char message[128] = {};
  CHqProtocol* p = Proto();
  if (p && p->GetCheckUserAns(&result, message) && result == 0) {
    FirstDataRequest();
  } else {
    CloseFail("请求被拒绝!");
  }
}

void CLoginController::OnLoginAns() {
  BYTE result = 0, auth = 0;
  char message[128] = {};
  CHqProtocol* p = Proto();
  int ok = 0;
  if (p) {
    ok = m_wLoginFunction == wire::kFuncLogin ? p->GetLoginAns(&result, message, &auth)
                                              : p->GetLoginAltAns(&result, message, &auth);
  }
  // Here 0 is the refusal, so an answer that sets no result counts as refused. The host's own
  // message is preferred for the status.
  if (!ok || result == 0) {
    CloseFail(message[0] ? message : "连接失败!");
    return;
  }
  // auth 1 means the host wants a trade verification. A trade-only login, the special edition or a
  // valid verification cache satisfies it; otherwise the connection is closed although the login
  // itself was accepted.
  if (auth == 1 && !m_bTradeOnly && !g_bSpecialEdition && !CheckJyVerifyCache()) {
    CloseFail("连接被拒绝,行情主站需要进行身份验证!");
    m_pHost->ShowMessage("连接被拒绝,行情主站需要进行身份验证!\n\n请使用[交易验证]方式登录客户端.",
                         MB_ICONWARNING);
    return;
  }
  FirstDataRequest();
}

// Both opening roads meet here, after the user check and after the login, so the requests that
// follow are the same for each.
void CLoginController::FirstDataRequest() {
  m_pHost->SetStatusText("初始化数据...");
  SendRequest(wire::kKindLoginInfo);
  if (CHqProtocol* p = Proto()) p->ReqLoginInfo();
  g_bLoginInProgress = 0;
  g_DebugLog.WriteLog("开始第一个数据请求...");
}

void CLoginController::OnLoginInfoAns() {
  BOOL refused = FALSE;
  CHqProtocol* p = Proto();
  // Stamps 0 and 1 belong to code table 0, stamps 2 and 3 to table 1; OnSessionInfoAns hands them
  // on to the download.
  if (!p || !p->GetLoginInfoAns(&m_Stamps[0], &m_Stamps[1], &m_Stamps[2], &m_Stamps[3], &refused)) {
    // Closed before the message box, so that neither the connection nor the step timer runs on
    // while the user reads it.
    CloseFail("连接失败!");
    if (refused)
      m_pHost->ShowMessage(
          "主站拒绝提供服务!可能原因:\n1.您用的版本与服务器不匹配 \n2.服务器端太忙 \n3.网络其它原因,请检查通讯设置.",
          MB_ICONWARNING);
    return;
  }
  m_pHost->SetStatusText("提取通行证信息...");
  SendRequest(wire::kKindUserVerify);
  p->ReqUserVerify(kClientVersion);
}

void CLoginController::OnUserVerifyAns() {
  char message[128] = {};
  CHqProtocol* p = Proto();
  BOOL noAutoUpdate = g_bNoAutoup || (g_bLevel2 && g_AutoupFromLevel1);
  if (!p || !p->GetUserVerifyAns(message, noAutoUpdate)) {
    CloseFail(message[0] ? message : "连接失败!");
    if (message[0]) m_pHost->ShowMessage(message, MB_ICONWARNING);
    return;
  }
  // StartFiles may already give a final result, so it goes through the same handling as a later
  // answer. Without m_pSync the login ends as failed.
  HandleSyncResult(m_pSync ? m_pSync->StartFiles() : (int)CPostLoginSync::kSyncFailed);
}

void CLoginController::OnNoticeAns() {
  // The result is not looked at: a login goes on even when the notice cannot be read.
  if (CHqProtocol* p = Proto()) p->GetNoticeAns();
  m_pHost->SetStatusText("提取通告...");
  SendRequest(wire::kKindSessionInfo);
  if (CHqProtocol* p = Proto()) p->ReqSessionInfo();
}

void CLoginController::OnSessionInfoAns() {
  if (CHqProtocol* p = Proto()) p->GetSessionInfoAns();
  CHostConnect* c = QuoteConn();
  bool stale = c && (IsTnfCurrent(0, c->GetAddress(), c->GetPort(), m_Stamps[0], m_Stamps[1]) ||
                     IsTnfCurrent(1, c->GetAddress(), c->GetPort(), m_Stamps[2], m_Stamps[3]));
  if (stale) {
    g_DebugLog.WriteLog("传输初始化数据...");
    m_pHost->SetStatusText("传输深圳初始化数据");
  }
  HandleSyncResult(m_pSync ? m_pSync->StartCodeTables(m_Stamps[0], m_Stamps[1], m_Stamps[2],
                                                      m_Stamps[3])
                           : (int)CPostLoginSync::kSyncFailed);
}

// Maps a download result to the next step. Finished files lead to the notice, then the session
// info, whose handler starts the code tables; finished tables end the login. Any other result is a
// failure.
void CLoginController::HandleSyncResult(int result) {
  // Noted before the result is judged, so tables written by a step that then fails are still
  // invalidated by ResetLoginState or OnCancel.
  if (m_pSync && m_pSync->TablesWritten()) m_bDirty = TRUE;
  switch (result) {
    case CPostLoginSync::kSyncPending:
      return;
    case CPostLoginSync::kSyncFilesDone:
      SendRequest(wire::kKindNotice);
      if (CHqProtocol* p = Proto()) p->ReqNotice();
      return;
    case CPostLoginSync::kSyncFinished:
      FinishLogin();
      return;
    default:
      break;
  }
  std::string text = m_pSync ? m_pSync->FailText() : std::string("连接失败!");
  // Matched by the beginning of the text, so these words must stay the same as in CPostLoginSync;
  // otherwise the failure would only re-enable the inputs instead of cancelling the window.
  if (StartsWith(text, "INF数据有问题") || StartsWith(text, "数据存盘失败")) {
    // The code tables could not be taken: the window is cancelled.
    CloseUserComm();
    if (CHostConnect* c = QuoteConn()) c->Close();
    m_pHost->StopTimer(kTimerStep);
    m_pHost->SetStatusText(text.c_str());
    m_pHost->ShowMessage(text.c_str(), MB_ICONERROR);
    m_pHost->LoginCancelled();
    return;
  }
  CloseFail(text.empty() ? "连接失败!" : text.c_str());
}

// ---- Timers.

BOOL CLoginController::OnLoginTimer(UINT id) {
  // Either time-out means that the host never answered, so the next host may be tried at once.
  if (id == kTimerConnect || id == kTimerFirstAnswer) {
    CloseUserComm();
    m_pHost->StopTimer(id);
    m_bAwaitingFirst = 0;
    // A connect still under way is given up too, so that its late result starts nothing.
    if (CHostConnect* c = QuoteConn()) c->Close();
    m_pHost->SetStatusText(kTimeoutText);
    if (!TryNextQuoteHost()) {
      m_pHost->EnableLoginInputs(TRUE);
      m_pHost->FocusOk();
    }
    return TRUE;
  }
  if (id == kTimerStep) {
    // fetch_add gives the old count, so 1 is added for this tick. With a limit of 3, two silent
    // ticks are let pass and the third ends the connection; an answer in between starts the count
    // at 0 again.
    if (m_nSilence.fetch_add(1) + 1 < kSilentTicks) return TRUE;
    CloseUserComm();
    m_pHost->StopTimer(kTimerStep);
    if (CHostConnect* c = QuoteConn()) c->Close();
    g_bDataReqTimedOut = 1;
    m_pHost->SetStatusText("数据请求超时!");
    if (!TryNextQuoteHost()) {
      m_pHost->EnableLoginInputs(TRUE);
      m_pHost->FocusOk();
    }
    return TRUE;
  }
  // Not a login timer: the caller has to handle it.
  return FALSE;
}

// ---- The ends.

void CLoginController::CloseLoginConnections() {
  CloseUserComm();
  if (CHostConnect* c = QuoteConn()) c->Close();
  m_pHost->EnableLoginInputs(TRUE);
}

void CLoginController::FinishLogin() {
  m_pHost->StopTimer(kTimerStep);
  // Cleared before the host is told of the success, so that a later cancel or reset does not
  // invalidate tables that are now complete. The connection stays open.
  m_bDirty = FALSE;
  SaveLoginHostSettings();
  if (m_bMainWindow) {
    // Both conditions must hold to leave guest status: a kind other than 0 and a name other than
    // GUEST. Otherwise the name is set to GUEST and g_bGuest is left alone. A login outside the
    // main window changes neither.
    if (g_nLoginKind != 0 && std::strcmp(g_szLoginUser, "GUEST") != 0) {
      g_bGuest = 0;
    } else {
      std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", "GUEST");
    }
  }
  g_bOfflineLogin = 0;
  m_pHost->LoginSucceeded();
}

// Reports success to the host without any request; the login name and the guest flag are not
// touched.
void CLoginController::FinishLoginOffline() {
  g_bOfflineLogin = 1;
  SaveLoginHostSettings();
  m_pHost->SetStatusText("正在装入数据,请稍等...");
  m_pHost->LoginSucceeded();
}

void CLoginController::LoginSucceededBase() {
  // Waits for the trading-platform engine: its check of platform accounts (CheckTPLogin of Wunsa
  // checks only the outside-account sign-in here) and the package list of the application core
  // (LoadPackageList).
  m_pHost->SetStatusText("登录成功...");
  if (m_bTradeOnly) g_bTradeOnlyRun = 1;
  g_bLoggedInOnce = 1;
}

void CLoginController::OnCancel() {
  // Tables from an unfinished download are invalidated before the window goes, so the next start
  // does not take them as current.
  if (m_bDirty) {
    InvalidateTnf(0);
    InvalidateTnf(1);
    m_bDirty = FALSE;
  }
  CloseUserComm();
  if (CHostConnect* c = QuoteConn()) c->Close();
  // A cancel can come in any phase, so all three timers are stopped rather than just the one
  // expected.
  m_pHost->StopTimer(kTimerConnect);
  m_pHost->StopTimer(kTimerFirstAnswer);
  m_pHost->StopTimer(kTimerStep);
  SaveLoginHostSettings();
  // Comes last, after the connection is closed, the timers stopped and the settings saved, since
  // the host may end the window here.
  m_pHost->LoginCancelled();
}
