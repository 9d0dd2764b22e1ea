// CHqProtocol's login: the login requests with their proof, the login answer with its signature
// check, and the post-login answers (login information, user verification, remote messages,
// notice, session information, host statistics).
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "comm/hostnotice.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/globalobjects.h"
#include "comm/autoupflag.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/wire/wirecodes.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "platform/sys/files.h"

int g_bClockSkew = 0;
std::string g_strHostNotice;
// g_bL2Server and g_bL2Relay are defined with the predicates that read them (app/features).
int g_bOneMinuteData = 0;
int g_bHostQuoteTime = 0;
int g_bFundFlowPage = 0;
int g_bSiteAuthorised = 0;
int g_bMorningRefresh = 0;
int g_bDeepBookGrant = 0;
BYTE g_byL2OfferFlags = 0;
int g_bTickStatCapable = 0;
int g_bHostStatOffered = 0;
char g_szHqServerName[50];
char g_szHqServerName2[50];
BYTE g_bySessionBytes[2];
char g_szHiddenFinanceCodes[101];

namespace {

LONG LocalDateNow() {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  return (t.tm_year + 1900) * 10000L + (t.tm_mon + 1) * 100 + t.tm_mday;
}

bool AllZero(const BYTE* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i]) return false;
  }
  return true;
}

void CopyText(char* out, size_t size, const char* text) {
  if (out && size) std::snprintf(out, size, "%s", text ? text : "");
}

static_assert(wire::kOptionShortLowerBar == kLoginOptionShortLowerBar, "one option bit");

// The rights of a login answer into the rights record; a refused login grants none and clears
// those of an earlier login.
void KeepLoginRights(const wire::LoginAnswer& a) {
  const bool ok = a.result == 1;
  UserRightState& r = g_UserRight;
  auto bit = [&](BYTE mask) { return ok && (a.rights & mask) ? 1 : 0; };
  r.bStatusRollRight = bit(wire::kRightStatusRoll);
  r.bTopicRight = bit(wire::kRightTopic);
  r.bSignalFeature = bit(wire::kRightSignal);
  r.bExtendedStats = bit(wire::kRightExtStats);
  r.bHkConnectRight = bit(wire::kRightHkConnect);
  r.bFundFlowDays = bit(wire::kRightFundFlowDays);
  r.nLoginOptions = ok ? a.options : 0;
  r.bFuturesAccount = ok ? a.futuresAccount : 0;
  r.bOptionAccount = ok ? a.optionAccount : 0;
  r.bMarginAccount = ok ? a.marginAccount : 0;
}

}  // namespace

BOOL WriteUrgentNotice(const std::string& text) {
  char dir[MAX_PATH * 2], path[MAX_PATH * 2], tmp[MAX_PATH * 2];
  std::snprintf(dir, sizeof dir, "%stmp", g_UserDir);
  std::snprintf(path, sizeof path, "%stmp\\urgent.dat", g_UserDir);
  std::snprintf(tmp, sizeof tmp, "%stmp\\urgent.~dat", g_UserDir);
  if (text.empty()) {
    DeleteFileA(path);
    return TRUE;
  }
  CreateDirectoryA(dir, nullptr);
  return StoreFileReplace(path, tmp, text.data(), text.size()) ? TRUE : FALSE;
}

CHqProtocol::~CHqProtocol() { ForgetLoginKeys(); }

void CHqProtocol::ForgetLoginKeys() {
  std::lock_guard<std::mutex> g(m_KeyLock);
  wire::WipeBytes(&m_LoginKeys, sizeof m_LoginKeys);
  wire::WipeBytes(m_ClientNonce, sizeof m_ClientNonce);
  m_bLoginPending = FALSE;
  m_bSessionKeys = FALSE;
  m_bSessionSigned = FALSE;
}

BOOL CHqProtocol::SendQuote() { return SendToHost(kQuoteHost, m_ReqBuf.size()); }

BOOL CHqProtocol::SendLogin(WORD wFunction, const char* edition, const char* user,
                            const char* password, BYTE flags) {
  CHostConnect* c = GetHostConnect(kQuoteHost);
  const wire::HelloBody* hello = c && c->IsConnected() ? c->GetHello() : nullptr;
  if (!hello || !user || !*user || std::strlen(user) > wire::kMaxLoginUser) return FALSE;
  ForgetLoginKeys();
  wire::LoginKeys keys;
  if (!wire::DeriveLoginKeys(hello->realm, user, password, hello->iterations, &keys) ||
      !wire::RandomBytes(m_ClientNonce, sizeof m_ClientNonce)) {
    wire::WipeBytes(&keys, sizeof keys);
    ForgetLoginKeys();
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(m_KeyLock);
    m_LoginKeys = keys;
  }
  wire::WipeBytes(&keys, sizeof keys);
  wire::LoginRequest q;
  q.function = wFunction;
  CopyText(q.edition, sizeof q.edition, edition);
  CopyText(q.user, sizeof q.user, user);
  q.flags = flags;
  std::memcpy(q.clientNonce, m_ClientNonce, sizeof q.clientNonce);
  wire::MakeLoginProof(m_LoginKeys, wFunction, hello->realm, user, hello->nonce, m_ClientNonce,
                       q.proof);
  m_ReqBuf.clear();
  wire::EncodeLoginRequest(q, &m_ReqBuf);
  CopyText(m_szLoginUser, sizeof m_szLoginUser, user);
  CopyText(m_szRealm, sizeof m_szRealm, hello->realm);
  std::memcpy(m_ServerNonce, hello->nonce, sizeof m_ServerNonce);
  m_wLoginFunction = wFunction;
  m_bLoginPending = TRUE;
  BOOL sent = SendQuote();
  wire::WipeBytes(q.proof, sizeof q.proof);
  if (!sent) ForgetLoginKeys();
  return sent;
}

BOOL CHqProtocol::ReqLogin(const char* edition, const char* user, const char* password,
                           BOOL notByTrade) {
  return SendLogin(wire::kFuncLogin, edition, user, password,
                   notByTrade ? wire::kLoginFlagNotByTrade : 0);
}

BOOL CHqProtocol::ReqCheckUser(const char* user, const char* password) {
  return SendLogin(wire::kFuncCheckUser, nullptr, user, password, 0);
}

BOOL CHqProtocol::ReqLoginAlt(const char* user, const char* password) {
  return SendLogin(wire::kFuncLoginAlt, nullptr, user, password, 0);
}

BOOL CHqProtocol::ReqLoginAgain() {
  CHostConnect* c = GetHostConnect(kQuoteHost);
  const wire::HelloBody* hello = c && c->IsConnected() ? c->GetHello() : nullptr;
  if (!hello) return FALSE;
  wire::LoginRequest q;
  {
    std::lock_guard<std::mutex> g(m_KeyLock);
    if (!m_bSessionKeys || std::strcmp(m_szRealm, hello->realm) != 0 ||
        !wire::RandomBytes(m_ClientNonce, sizeof m_ClientNonce))
      return FALSE;
    q.function = wire::kFuncLoginAlt;
    CopyText(q.user, sizeof q.user, m_szLoginUser);
    std::memcpy(q.clientNonce, m_ClientNonce, sizeof q.clientNonce);
    wire::MakeLoginProof(m_LoginKeys, wire::kFuncLoginAlt, hello->realm, m_szLoginUser,
                         hello->nonce, m_ClientNonce, q.proof);
    std::memcpy(m_ServerNonce, hello->nonce, sizeof m_ServerNonce);
  }
  m_ReqBuf.clear();
  wire::EncodeLoginRequest(q, &m_ReqBuf);
  wire::WipeBytes(q.proof, sizeof q.proof);
  m_wLoginFunction = wire::kFuncLoginAlt;
  m_bLoginPending = TRUE;
  if (SendQuote()) return TRUE;
  m_bLoginPending = FALSE;
  return FALSE;
}

int CHqProtocol::DecodeLoginAnswer(BYTE* pResult, char* szMessage, size_t nMessage,
                                   BYTE* pAuthFlag) {
  const wire::AnswerHead* h = CurAnswerHead(kQuoteHost);
  if (!h || !m_bLoginPending || h->function != m_wLoginFunction ||
      (h->function != wire::kFuncLogin && h->function != wire::kFuncLoginAlt))
    return 0;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, h->function, &len);
  if (!body) {
    if (h->IsError()) ForgetLoginKeys();   // the host refused the request itself
    return 0;
  }
  wire::LoginAnswer a;
  if (wire::DecodeLoginAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    ForgetLoginKeys();
    DropBadAnswer(kQuoteHost, "login");
    return 0;
  }
  m_bLoginPending = FALSE;
  if (a.result == 1 && !AllZero(a.serverSignature, sizeof a.serverSignature) &&
      !wire::CheckServerSignature(m_LoginKeys.serverKey, m_wLoginFunction, m_szRealm,
                                  m_szLoginUser, m_ServerNonce, m_ClientNonce,
                                  a.serverSignature)) {
    g_DebugLog.WriteLog("host 0: the login answer is not signed with the user's key");
    a.result = 0;
    std::snprintf(a.message, sizeof a.message, "%s", "主站身份验证失败");
  }
  m_HostEntries = a.hosts;
  KeepLoginRights(a);
  NoteServerClock(a.serverDate, a.hostSeconds);
  g_bCodeTableStale = a.codeTableStale ? 1 : 0;
  if (a.result == 1) {
    std::lock_guard<std::mutex> g(m_KeyLock);
    m_bSessionKeys = TRUE;
    m_bSessionSigned = !AllZero(a.serverSignature, sizeof a.serverSignature);
    g_bHostOnline[kQuoteHost] = TRUE;
  } else {
    ForgetLoginKeys();
  }
  if (pResult) *pResult = a.result;
  if (szMessage && nMessage) {
    size_t n = std::strlen(a.message);
    if (n > nMessage - 1) n = nMessage - 1;
    std::memcpy(szMessage, a.message, n);
    szMessage[n] = 0;
  }
  if (pAuthFlag) *pAuthFlag = a.authFlag;
  return 1;
}

int CHqProtocol::GetLoginAns(BYTE* pResult, char* szMessage, BYTE* pAuthFlag) {
  return DecodeLoginAnswer(pResult, szMessage, 50, pAuthFlag);
}

int CHqProtocol::GetLoginAltAns(BYTE* pResult, char* szMessage, BYTE* pAuthFlag) {
  return DecodeLoginAnswer(pResult, szMessage, 49, pAuthFlag);
}

int CHqProtocol::GetCheckUserAns(BYTE* pResult, char* szMessage) {
  if (!m_bLoginPending || m_wLoginFunction != wire::kFuncCheckUser) return 0;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncCheckUser, &len);
  if (!body) return 0;
  wire::CheckUserAnswer a;
  if (wire::DecodeCheckUserAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    ForgetLoginKeys();
    DropBadAnswer(kQuoteHost, "check-user");
    return 0;
  }
  m_bLoginPending = FALSE;
  KeepLoginRights(wire::LoginAnswer());   // this answer carries no rights: the last login's go
  if (a.result == 0 && !AllZero(a.serverSignature, sizeof a.serverSignature) &&
      !wire::CheckServerSignature(m_LoginKeys.serverKey, wire::kFuncCheckUser, m_szRealm,
                                  m_szLoginUser, m_ServerNonce, m_ClientNonce,
                                  a.serverSignature)) {
    a.result = 1;
    std::snprintf(a.message, sizeof a.message, "%s", "主站身份验证失败");
  }
  if (a.result == 0) {
    std::lock_guard<std::mutex> g(m_KeyLock);
    m_bSessionKeys = TRUE;
    m_bSessionSigned = !AllZero(a.serverSignature, sizeof a.serverSignature);
    g_bHostOnline[kQuoteHost] = TRUE;
  } else {
    ForgetLoginKeys();
  }
  if (pResult) *pResult = a.result;
  CopyText(szMessage, 50, a.message);
  return 1;
}

BOOL CHqProtocol::GetSessionKeys(char* user, size_t userSize, wire::LoginKeys* keys, char* realm,
                                 size_t realmSize) const {
  std::lock_guard<std::mutex> g(m_KeyLock);
  if (!m_bSessionKeys) return FALSE;
  CopyText(user, userSize, m_szLoginUser);
  CopyText(realm, realmSize, m_szRealm);
  if (keys) *keys = m_LoginKeys;
  return TRUE;
}

BOOL CHqProtocol::IsUnsignedAsSession(const BYTE* signature) const {
  std::lock_guard<std::mutex> g(m_KeyLock);
  return m_bSessionKeys && !m_bSessionSigned && AllZero(signature, wire::kLoginKeySize);
}

// ---- Post-login requests.

BOOL CHqProtocol::ReqLoginInfo() {
  m_ReqBuf.clear();
  wire::EncodeCodeOnly(wire::kFuncLoginInfo, &m_ReqBuf);
  return SendQuote();
}

BOOL CHqProtocol::ReqRemoteMsgCfg() {
  m_ReqBuf.clear();
  wire::EncodeCodeOnly(wire::kFuncRemoteMsgCfg, &m_ReqBuf);
  return SendQuote();
}

BOOL CHqProtocol::ReqNotice() {
  m_ReqBuf.clear();
  wire::EncodeCodeOnly(wire::kFuncNotice, &m_ReqBuf);
  return SendQuote();
}

BOOL CHqProtocol::ReqSessionInfo() {
  m_ReqBuf.clear();
  wire::EncodeCodeOnly(wire::kFuncSessionInfo, &m_ReqBuf);
  return SendQuote();
}

BOOL CHqProtocol::ReqHostStat() {
  m_ReqBuf.clear();
  wire::EncodeCodeOnly(wire::kFuncHostStat, &m_ReqBuf);
  return SendQuote();
}

BOOL CHqProtocol::ReqUserVerify(float fClientVersion) {
  m_ReqBuf.clear();
  wire::EncodeUserVerifyRequest(fClientVersion, &m_ReqBuf);
  return SendQuote();
}

int CHqProtocol::GetLoginInfoAns(LONG* pSzDate, LONG* pSzTime, LONG* pShDate, LONG* pShTime,
                                 BOOL* pRefused) {
  if (pRefused) *pRefused = FALSE;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncLoginInfo, &len);
  if (!body) return 0;
  wire::LoginInfoAnswer a;
  if (wire::DecodeLoginInfoAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "login information");
    return 0;
  }
  if (!a.served) {
    if (pRefused) *pRefused = TRUE;
    return 0;
  }
  NoteServerClock(a.serverDate, a.serverTime / 10000 * 3600 + a.serverTime / 100 % 100 * 60 +
                                   a.serverTime % 100);
  LONG days = SubLongTime(a.serverDate, LocalDateNow());
  g_bClockSkew = days > 5 || days < -5 ? 1 : 0;
  SessionTable* tables[2] = {&g_SzSessions, &g_ShSessions};
  for (int m = 0; m < 2; ++m) {
    for (size_t k = 0; k < wire::kSessionPairs; ++k) {
      tables[m]->sTime[k][0] = a.sessions[m][k].open;
      tables[m]->sTime[k][1] = a.sessions[m][k].close;
    }
  }
  g_bClosedDay = a.closedDay;
  g_bSnapshotTime = a.snapshotTime == 0 ? 1 : 0;
  const BYTE* f = a.features;
  g_bL2Server = (f[1] & wire::kFeat1Level2) ? 1 : 0;
  // Level-2 quotes are in effect for this login when the host offers them (this edition has no
  // product list and no edition that demands the level-2 mode).
  g_PredInputs.bHasL2Quote = g_bL2Server ? 1 : 0;
  if (!g_bL2LoginMode) g_bL2Relay = (f[2] & wire::kFeat2L2Relay) ? 1 : 0;
  g_bOneMinuteData = (f[2] & wire::kFeat2OneMinute) ? 1 : 0;
  g_bHostQuoteTime = (f[3] & wire::kFeat3QuoteTime) ? 1 : 0;
  g_bSiteAuthorised = (f[3] & wire::kFeat3SiteAuthorised) ? 1 : 0;
  g_bMorningRefresh = (f[3] & wire::kFeat3MorningRefresh) ? 1 : 0;
  g_bDeepBookGrant = (f[3] & wire::kFeat3DeepBook) ? 1 : 0;
  g_bTickStatCapable =
      (f[3] & wire::kFeat3TickStatA) && (f[3] & wire::kFeat3TickStatB) ? 1 : 0;
  g_bHostStatOffered = (f[3] & wire::kFeat3HostStat) ? 1 : 0;
  g_byL2OfferFlags = f[4];
  // Outside the level-2 login (whose rights come from the user's right letters) the host grants
  // the per-trade and per-order rights of either market in the offer flags.
  if (!g_bL2LoginMode) {
    constexpr BYTE kOfferSh = 0x01, kOfferSz = 0x02;
    g_PredInputs.bShL2Right = (f[4] & kOfferSh) ? 1 : 0;
    g_PredInputs.bSzL2Right = (f[4] & kOfferSz) ? 1 : 0;
  }
  // The Hong Kong and futures editions are the extended-market editions.
  g_bFundFlowPage = (f[0] & wire::kFeat0FundFlowA) && (f[0] & wire::kFeat0FundFlowB) &&
                            g_bL2Server && !g_HKVersion && !g_QHVersion
                        ? 1
                        : 0;
  if (pSzDate) *pSzDate = a.codeDate[0];
  if (pSzTime) *pSzTime = a.codeTime[0];
  if (pShDate) *pShDate = a.codeDate[1];
  if (pShTime) *pShTime = a.codeTime[1];
  return 1;
}

BOOL CHqProtocol::GetUserVerifyAns(char* szMessage, BOOL bNoAutoUpdate) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncUserVerify, &len);
  if (!body) return FALSE;
  wire::UserVerifyAnswer a;
  if (wire::DecodeUserVerifyAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "user verification");
    return FALSE;
  }
  CopyText(szMessage, wire::kVerifyMessageField, a.message);
  if (a.result != 1) return FALSE;
  m_Update = UpdateInfo();
  if (!bNoAutoUpdate) {
    UpdateInfoFromAnswer(a, &m_Update);
    WriteNeedAutoUpFlag(m_Update);
  }
  return TRUE;
}

BOOL CHqProtocol::GetRemoteMsgCfgAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncRemoteMsgCfg, &len);
  if (!body) return FALSE;
  std::vector<std::string> msgs;
  if (wire::DecodeRemoteMsgAnswer(body, (size_t)len, &msgs) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "remote message configuration");
    return FALSE;
  }
  for (int i = 0; i < kRemoteMsgNum; ++i)
    g_strRemoteMsg[i] = i < (int)msgs.size() ? msgs[(size_t)i].c_str() : "";
  return TRUE;
}

BOOL CHqProtocol::GetNoticeAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncNotice, &len);
  if (!body) body = AnswerFor(kQuoteHost, wire::kFuncNoticeOld, &len);
  if (!body) return FALSE;
  wire::NoticeAnswer a;
  if (wire::DecodeNoticeAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "notice");
    return FALSE;
  }
  m_dwNoticeStamp = a.stamp;
  m_bHaveNoticeStamp = TRUE;
  g_strHostNotice = a.text;
  return WriteUrgentNotice(a.text);
}

BOOL CHqProtocol::GetSessionInfoAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncSessionInfo, &len);
  if (!body) return FALSE;
  wire::SessionInfoAnswer a;
  if (wire::DecodeSessionInfoAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "session information");
    return FALSE;
  }
  CopyText(g_szHqServerName, sizeof g_szHqServerName, a.hostName);
  CopyText(g_szHqServerName2, sizeof g_szHqServerName2, a.hostName2);
  std::memcpy(g_bySessionBytes, a.sessionBytes, sizeof g_bySessionBytes);
  CopyText(g_szNoLimitCodes, sizeof g_szNoLimitCodes, a.noLimitCodes.c_str());
  CopyText(g_szHiddenFinanceCodes, sizeof g_szHiddenFinanceCodes, a.hiddenFinanceCodes.c_str());
  return TRUE;
}

BOOL CHqProtocol::GetHostStatAns(HostStatResult* pOut) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncHostStat, &len);
  if (!body || !pOut) return FALSE;
  wire::HostStatAnswer a;
  if (wire::DecodeHostStatAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "host statistics");
    return FALSE;
  }
  *pOut = HostStatResult();
  CopyText(pOut->hostName, sizeof pOut->hostName, a.hostName);
  pOut->usersNow = a.usersNow;
  pOut->usersToday = a.usersToday;
  pOut->loginsTotal = a.loginsTotal;
  pOut->text = a.text;
  BOOL all = TRUE;
  for (size_t l = 0; l < wire::kHostStatLists; ++l) {
    int n = 0;
    for (const wire::HostStatEntry& e : a.lists[l]) {
      const StockInfo* info =
          g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(e.key.code, e.key.market) : nullptr;
      int index = info ? g_pHqDataMgr->GetIndexOf(info) : -1;
      if (index < 0) {
        all = FALSE;
        n = 0;
        break;
      }
      pOut->index[l][n] = index;
      pOut->value[l][n] = e.value;
      ++n;
    }
    pOut->count[l] = n;
  }
  return all;
}
